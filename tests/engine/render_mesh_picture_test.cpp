// On the software output a mesh marked keepAsPicture (a road piece) is drawn into a kept
// picture once its scale and turn hold for two frames, and copied from it. These tests hold
// the copies to the mesh's own triangles, pixel for pixel, while the camera moves in whole
// pixels, and pin when a picture is made, kept, drawn again or let go.

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshPictureCache.h"
#include "engine/render/MeshRenderer.h"
#include "render_fixture.h"

using namespace eng;
using namespace render_test;

static_assert(MeshPictureCache::KEEP_FRAMES == 2, "the steps below let a picture go after two frames without it");

namespace {

class MeshPictureTest : public RenderFixture {
 protected:
  /// A curved strip of six quads (no quad a rectangle of the picture), like a road arc,
  /// textured with opaque texels that all differ.
  MeshRenderer* Arc() {
    std::string pic = MakePicture("texels", 16, 16, [](int x, int y) {
      return 0xFF000000u | (static_cast<uint32_t>(x * 15) << 16) | (static_cast<uint32_t>(y * 15) << 8) | 0x40u;
    });
    auto* go = Scene::Current().CreateObject("Arc");
    auto* m = go->AddComponent<MeshRenderer>();
    EXPECT_TRUE(m->SetTexture(pic));
    std::vector<Vec2> pos, uv;
    std::vector<int> tri;
    for (int i = 0; i <= 6; ++i) {
      float a = -0.6f + 1.2f * static_cast<float>(i) / 6.0f, v = static_cast<float>(i) / 6.0f;
      pos.push_back({5.0f * std::sin(a), 5.0f * std::cos(a) - 4.0f});
      pos.push_back({3.0f * std::sin(a), 3.0f * std::cos(a) - 4.0f});
      uv.push_back({0.0f, v});
      uv.push_back({1.0f, v});
      if (i > 0) {
        int b = 2 * (i - 1);
        tri.insert(tri.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
      }
    }
    m->SetMesh(pos, tri, {}, uv);
    return m;
  }
  std::vector<uint32_t> Frame() {
    backend().DrawFrame();
    ReadBack();
    std::vector<uint32_t> px(static_cast<size_t>(W) * H);
    EXPECT_EQ(SDL_RenderReadPixels(backend().device()->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), W * 4), 0);
    for (uint32_t& p : px) p &= 0xFFFFFFu;
    return px;
  }
  static int Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }
};

TEST_F(MeshPictureTest, KeptPictureLooksAsTheTrianglesWhileTheCameraMovesInWholePixels) {
  MeshRenderer* arc = Arc();
  // Camera positions in world units (20 pixels each): whole-pixel steps, off the origin by
  // a fraction, so the picture's corner is not on a pixel corner.
  const Vec2 at[] = {{0.013f, 0.021f}, {0.013f, 0.021f}, {0.013f, 0.021f}, {0.263f, 0.021f}, {0.263f, -0.479f}};
  std::vector<std::vector<uint32_t>> direct, kept;
  std::vector<int> made, used;
  for (bool keep : {false, true}) {
    arc->keepAsPicture = keep;
    for (const Vec2& p : at) {
      camera->transform().SetPosition({p.x, p.y, camera->transform().position().z});
      (keep ? kept : direct).push_back(Frame());
      if (keep) {
        made.push_back(backend().device()->stats().meshPicturesMade);
        used.push_back(backend().device()->stats().keptMeshes);
      }
    }
  }
  EXPECT_EQ(made, (std::vector<int>{0, 1, 0, 0, 0}));
  EXPECT_EQ(used, (std::vector<int>{0, 1, 1, 1, 1}));
  for (size_t i = 0; i < direct.size(); ++i) {
    EXPECT_EQ(Differ(direct[i], kept[i]), 0) << "frame " << i;
    EXPECT_GT(Ink(0, 0, W, H), 2000) << "frame " << i;  // the arc is on screen
  }
}

TEST_F(MeshPictureTest, APictureIsDrawnAgainWhenScaleTurnTintOrMeshChange) {
  MeshRenderer* arc = Arc();
  arc->keepAsPicture = true;
  struct Step {
    const char* what;
    void (*change)(Camera* cam, MeshRenderer* m);
    int made, kept;
  };
  const Step steps[] = {
      {"first frame: triangles", nullptr, 0, 0},
      {"second: picture made", nullptr, 1, 1},
      {"third: kept", nullptr, 0, 1},
      {"a zoom too small to move a vertex a quarter pixel: kept",
       [](Camera* cam, MeshRenderer*) { cam->orthographicSize = 8.0001f; }, 0, 1},
      {"a zoom: triangles", [](Camera* cam, MeshRenderer*) { cam->orthographicSize = 8.2f; }, 0, 0},
      {"held: picture made again", nullptr, 1, 1},
      {"turned: triangles", [](Camera*, MeshRenderer* m) { m->transform().SetLocalEulerAngles({0, 0, 10}); }, 0, 0},
      {"held: made again", nullptr, 1, 1},
      {"tinted: triangles", [](Camera*, MeshRenderer* m) { m->color = {1.0f, 0.5f, 0.5f, 1.0f}; }, 0, 0},
      {"held: made again", nullptr, 1, 1},
      {"a new mesh: triangles",
       [](Camera*, MeshRenderer* m) {
         m->SetMesh({{-3, -3}, {3, -3}, {0, 3}}, {0, 1, 2}, {}, {{0, 1}, {1, 1}, {0.5f, 0}});
       },
       0, 0},
      {"held: made again", nullptr, 1, 1},
  };
  for (const Step& s : steps) {
    if (s.change) s.change(camera, arc);
    backend().DrawFrame();
    EXPECT_EQ(backend().device()->stats().meshPicturesMade, s.made) << s.what;
    EXPECT_EQ(backend().device()->stats().keptMeshes, s.kept) << s.what;
  }
  // What shows is the new triangle, drawn in its tint, not the arc's old picture.
  ReadBack();
  EXPECT_GT(Ink(80, 170, 100, 200), 100);
  // The old mesh's picture, drawn two frames ago, is still kept beside the new one.
  EXPECT_EQ(backend().device()->meshPictures()->size(), 2);
  arc->gameObject()->SetActive(false);
  for (int i = 0; i <= MeshPictureCache::KEEP_FRAMES; ++i) backend().DrawFrame();
  EXPECT_EQ(backend().device()->meshPictures()->size(), 0);
  EXPECT_EQ(backend().device()->meshPictures()->pixels(), 0);
}

}  // namespace
