// Meshes: vertex colours, and pictures mapped through UVs (the road strips).

#include "engine/render/MeshRenderer.h"
#include "render_fixture.h"

using namespace render_test;

namespace {

class MeshTest : public RenderFixture {
 protected:
  // A 4 x 2 rectangle centred on the origin, as two triangles, UVs spanning the picture.
  eng::MeshRenderer* Rect(eng::Vec3 pos = {}) {
    auto* go = eng::Scene::Current().CreateObject("Mesh");
    go->transform().SetLocalPosition(pos);
    auto* m = go->AddComponent<eng::MeshRenderer>();
    m->SetMesh({{-2, -1}, {2, -1}, {-2, 1}, {2, 1}}, {0, 1, 2, 1, 3, 2}, {}, {{0, 1}, {1, 1}, {0, 0}, {1, 0}});
    return m;
  }
};

TEST_F(MeshTest, VertexColoursFillTheTriangles) {
  auto* go = eng::Scene::Current().CreateObject("Mesh");
  auto* m = go->AddComponent<eng::MeshRenderer>();
  m->SetMesh({{-2, -2}, {2, -2}, {0, 2}}, {0, 1, 2}, {eng::Color{1, 0, 0, 1}, eng::Color{1, 0, 0, 1}, eng::Color{1, 0, 0, 1}});
  Draw();
  EXPECT_TRUE(Near(AtWorld(0.0f, -1.0f), {255, 0, 0})) << AtWorld(0.0f, -1.0f);
  EXPECT_TRUE(Near(AtWorld(1.8f, 1.8f), {0, 0, 0}));
}

TEST_F(MeshTest, PictureIsMappedThroughTheUVs) {
  // Top half of the picture red, bottom half green: v = 0 is the picture's top row.
  std::string pic = MakePicture("halves", 16, 16, [](int, int y) { return y < 8 ? RED : GREEN; });
  auto* m = Rect();
  ASSERT_TRUE(m->SetTexture(pic));
  Draw();
  EXPECT_TRUE(Near(AtWorld(0.0f, 0.5f), {255, 0, 0}, 12)) << AtWorld(0.0f, 0.5f);
  EXPECT_TRUE(Near(AtWorld(0.0f, -0.5f), {0, 255, 0}, 12)) << AtWorld(0.0f, -0.5f);
  EXPECT_TRUE(Near(AtWorld(0.0f, 1.5f), {0, 0, 0}));
}

TEST_F(MeshTest, PictureSetBeforeTheObjectWakesIsDrawn) {
  // As a template builds it: the picture is named while the object is still detached.
  std::string pic = MakePicture("white", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
  auto owned = eng::Scene::CreateDetached("Mesh");
  auto* m = owned->AddComponent<eng::MeshRenderer>();
  ASSERT_TRUE(m->SetTexture(pic));
  m->SetMesh({{-2, -1}, {2, -1}, {-2, 1}, {2, 1}}, {0, 1, 2, 1, 3, 2}, {}, {{0, 1}, {1, 1}, {0, 0}, {1, 0}});
  eng::Scene::Current().Attach(std::move(owned));
  Draw();
  EXPECT_TRUE(Near(AtWorld(0.0f, 0.0f), {255, 255, 255}, 12)) << AtWorld(0.0f, 0.0f);
}

TEST_F(MeshTest, UVsARoundingErrorOutsideThePictureStillDraw) {
  // Strips built by arithmetic land a hair outside 0..1; the whole batch must not be lost.
  std::string pic = MakePicture("white", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
  auto* go = eng::Scene::Current().CreateObject("Mesh");
  auto* m = go->AddComponent<eng::MeshRenderer>();
  ASSERT_TRUE(m->SetTexture(pic));
  m->SetMesh({{-2, -1}, {2, -1}, {-2, 1}, {2, 1}}, {0, 1, 2, 1, 3, 2}, {},
             {{-1e-7f, 1.0000001f}, {1, 1}, {0, -1e-7f}, {1, 0}});
  Draw();
  EXPECT_TRUE(Near(AtWorld(0.0f, 0.0f), {255, 255, 255}, 12)) << AtWorld(0.0f, 0.0f);
}

}  // namespace
