/*
 * Covers the camera's view with one mesh of textured quads and moves that mesh along with the
 * camera. LateUpdate works out how many tiles the view needs, calls Build when the present mesh is
 * too small, then snaps the position to the tile grid. The background card is switched off while
 * this component is enabled and back on when it is disabled. Awake must have set mesh_ before
 * Build runs.
 */
#include "game/scenery/GroundTiles.h"

#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Fields.h"

ZORVAN_COMPONENT(GroundTiles);

void GroundTiles::Awake() {
  mesh_ = GetComponent<eng::MeshRenderer>();
  if (!mesh_) mesh_ = gameObject()->AddComponent<eng::MeshRenderer>();
  mesh_->SetTexture(TEXTURE);
}

void GroundTiles::Read(const eng::Fields& f) { f.Ref("card", card_); }

void GroundTiles::OnEnable() {
  if (card_) card_->SetEnabled(false);
}

void GroundTiles::OnDisable() {
  if (card_) card_->SetEnabled(true);
}

void GroundTiles::Build(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  std::vector<eng::Vec2> positions;
  std::vector<eng::Vec2> uvs;
  std::vector<int> triangles;
  positions.reserve(static_cast<size_t>(columns * rows * 4));
  uvs.reserve(positions.capacity());
  triangles.reserve(static_cast<size_t>(columns * rows * 6));
  // Separate quads per tile: the picture's UVs run 0..1 and do not wrap.
  const float x0 = -0.5f * static_cast<float>(columns) * TILE;
  const float y0 = -0.5f * static_cast<float>(rows) * TILE;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      float x = x0 + static_cast<float>(c) * TILE, y = y0 + static_cast<float>(r) * TILE;
      // Index of this tile's first corner: the first tile uses vertices 0 to 3, the second 4 to 7.
      // Its two triangles share the diagonal from base to base + 2.
      int base = static_cast<int>(positions.size());
      positions.insert(positions.end(), {{x, y}, {x + TILE, y}, {x + TILE, y + TILE}, {x, y + TILE}});
      uvs.insert(uvs.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
      triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  mesh_->SetMesh(std::move(positions), std::move(triangles), {}, std::move(uvs));
}

void GroundTiles::LateUpdate() {
  eng::Camera* camera = eng::Camera::main();
  if (!camera || !mesh_) return;
  eng::Vec2 half = camera->HalfExtents();
  // Two spare tiles each way: the mesh steps a whole tile at a time behind the camera.
  int columns = static_cast<int>(std::ceil(2.0f * half.x / TILE)) + 3;
  // A half height of 5 gives ceil(10 / 3.2) = 4, plus 3, so 7 rows.
  int rows = static_cast<int>(std::ceil(2.0f * half.y / TILE)) + 3;
  // Taking the larger counts means neither side ever shrinks, so a view that zooms in and out does
  // not rebuild the mesh each time.
  if (columns > columns_ || rows > rows_) Build(std::max(columns, columns_), std::max(rows, rows_));
  eng::Vec2 c = camera->transform().position().xy();
  // floor, unlike a cast, also rounds down left of the origin. At c.x = 7 the result is 6.4; with
  // 7 columns the half tile makes it 8.0, and the mesh's left edge falls at 8.0 - 11.2 = -3.2, a
  // whole tile.
  float x = std::floor(c.x / TILE) * TILE, y = std::floor(c.y / TILE) * TILE;
  // An odd count centres on a tile's middle; keep tile corners on the world's tile grid.
  if (columns_ % 2 != 0) x += 0.5f * TILE;
  if (rows_ % 2 != 0) y += 0.5f * TILE;
  eng::Transform& t = transform();
  eng::Vec3 want{x, y, Z};
  if (!(t.position() == want)) t.SetPosition(want);
}
