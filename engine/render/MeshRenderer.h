#pragma once
// Draws triangles in its object's local space, with a colour per vertex or a picture
// mapped by UVs (in 0..1; no wrapping): road arcs, ribbons, anything built in code.
// Set the mesh from code with SetMesh; templates may give "vertices" [[x, y], ...],
// "triangles" [i, j, k, ...], "colors", "uvs", "texture", "color", "sortingOrder" and
// "keepAsPicture".

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/SpriteRef.h"

namespace eng {

class MeshRenderer final : public Drawable {
 public:
  /// Multiplies every vertex colour.
  Color color;
  /// For a mesh that does not change once made (a road piece): on the software output it is
  /// drawn into a kept picture and copied from it while its scale and turn stay
  /// (RenderDevice::KeptMesh), at most half a pixel from where its triangles would land.
  bool keepAsPicture = false;

  /// Replaces the mesh. `colors` and `uvs` are per vertex, or empty (white; (0, 0)).
  /// Indices that name no vertex drop their triangle.
  void SetMesh(std::vector<Vec2> positions, std::vector<int> triangles, std::vector<Color> colors = {},
               std::vector<Vec2> uvs = {});
  void ClearMesh();
  /// A picture for the UVs; empty path: vertex colours only.
  bool SetTexture(std::string_view path);

  int vertexCount() const { return static_cast<int>(positions_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  const std::vector<Vec2>& positions() const { return positions_; }

  void OnEnable() override;
  void Read(const Fields& fields) override;
  void Draw(const DrawContext& ctx) override;

 private:
  std::vector<Vec2> positions_;
  std::vector<Color> colors_;
  std::vector<Vec2> uvs_;
  std::vector<int> triangles_;
  std::vector<DrawVertex> scratch_;
  float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
  uint64_t meshId_ = 0;  // new for every mesh set
  float extent_ = 0;     // largest x or y distance of a vertex from the first
  SpriteRef texture_;
};

}  // namespace eng
