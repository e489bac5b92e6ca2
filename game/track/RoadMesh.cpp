#include "game/track/RoadMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Fields.h"

ZORVAN_COMPONENT(RoadMesh);

namespace {
constexpr float DEG = 0.017453292f;
// Each part of the strip reaches a little back over the one before, the first part of a piece
// back over the end of the previous piece (or segment): the software rasteriser can leave a
// pixel of background between two triangles that only share an edge, a hairline across the
// road.
constexpr float SEAM_OVERLAP = 0.12f;

void ArcPoint(const RoadLook::PieceLook& a, float t, float off, float& x, float& y) {
  float s = a.clockwise ? 1.0f : -1.0f;
  float rr = a.radius - s * off;
  x = s * (a.radius - rr * std::cos(t * DEG));
  y = rr * std::sin(t * DEG);
}
}  // namespace

RoadMesh::Mesh RoadMesh::Build(const RoadLook::PieceLook& look) {
  Mesh m;
  const float tile = RoadLook::TileLength(look.surface);
  const float len = look.straight ? look.length : look.radius * look.degrees * DEG;
  // A piece that narrows or widens is built in three columns: the two edge bands keep their
  // real width and only the surface between them is squeezed, so the kerbs neither thin out
  // nor step where the piece meets its neighbours. It is also cut into short rows: a texture
  // stretched over a long trapezoid bends at the triangles' diagonal.
  const bool taper = std::fabs(look.widthIn - look.widthOut) > 1e-3f;
  m.columns = taper ? 4 : 2;
  const float textureWidth = RoadLook::UsesNarrowTexture(look) ? 2.4f : 3.4f;
  const float bandU = EDGE_BAND / textureWidth;
  const float across[4] = {0.0f, bandU, 1.0f - bandU, 1.0f};
  // The picture repeats every tile along the road; split the piece where a repeat starts so
  // that every part maps into one copy of it.
  float s = 0;
  while (s < len - 1e-4f) {
    float tileStart = std::floor((look.phase + s) / tile + 1e-4f) * tile - look.phase;
    float end = std::min(len, tileStart + tile);
    if (end - s < 1e-4f) end = std::min(len, end + tile);
    float v0 = (s - tileStart) / tile;
    int steps = look.straight ? 1 : std::max(1, static_cast<int>(std::ceil((end - s) / (look.radius * 5.0f * DEG))));
    if (taper) steps = std::max(steps, static_cast<int>(std::ceil((end - s) / 0.25f)));
    for (int k = 0; k <= steps; ++k) {
      float at = s + (end - s) * static_cast<float>(k) / static_cast<float>(steps);
      const float v = v0 + (at - s) / tile;
      if (k == 0) at -= SEAM_OVERLAP;
      float w = look.widthIn + (look.widthOut - look.widthIn) * (len > 0 ? std::max(0.0f, at) / len : 0);
      const float band = std::min(EDGE_BAND, w * 0.25f);
      const float offsets[4] = {-w * 0.5f, -w * 0.5f + band, w * 0.5f - band, w * 0.5f};
      for (int c = 0; c < m.columns; ++c) {
        const int col = m.columns == 4 ? c : c * 3;  // two columns: the outer edges only
        float x, y;
        if (look.straight) {
          x = offsets[col], y = at;
        } else {
          ArcPoint(look, at / (look.radius * DEG), offsets[col], x, y);
        }
        m.positions.push_back({x, y});
        m.uvs.push_back({across[col], v});
      }
      if (k > 0) {
        int row = static_cast<int>(m.positions.size()) - 2 * m.columns;
        for (int c = 0; c + 1 < m.columns; ++c) {
          int a = row + c, b = row + m.columns + c;
          m.triangles.insert(m.triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
      }
    }
    s = end;
  }
  return m;
}

void RoadMesh::Awake() {
  auto* renderer = gameObject()->GetComponent<eng::MeshRenderer>();
  if (!renderer) return;
  Mesh m = Build(look);
  renderer->keepAsPicture = true;  // a laid piece never changes
  renderer->SetMesh(std::move(m.positions), std::move(m.triangles), {}, std::move(m.uvs));
}

void RoadMesh::Read(const eng::Fields& f) {
  f.Get("straight", look.straight);
  f.Get("length", look.length);
  f.Get("degrees", look.degrees);
  f.Get("clockwise", look.clockwise);
  f.Get("radius", look.radius);
  f.Get("widthIn", look.widthIn);
  f.Get("widthOut", look.widthOut);
  f.Get("surface", look.surface);
  f.Get("below", look.below);
  f.Get("phase", look.phase);
}
