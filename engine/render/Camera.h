#pragma once
// An orthographic camera: it looks down at the xy plane from its object's position, shows
// `orthographicSize` world units above and below its centre (the zoom) and clears the
// screen with `backgroundColor`. The first enabled camera is the main one the scene is
// drawn with. Screen positions are pixels of eng::Screen (origin top-left, y down, as eng::Input).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"

namespace eng {

class Camera final : public Component {
 public:
  ~Camera() override;

  /// Half of the visible height, in world units.
  float orthographicSize = 5.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  /// The camera the scene is drawn with: the first one enabled; nullptr when none is.
  static Camera* main();
  static const std::vector<Camera*>& allCameras() { return List(); }

  Vec2 WorldToScreen(Vec3 world) const;
  Vec3 ScreenToWorld(Vec2 screen) const;
  /// Visible half-extents in world units (x = half-height x screen aspect).
  Vec2 HalfExtents() const;

  /// World units to output pixels for a viewport of the given rectangle.
  Affine2D WorldToPixels(const PixelRect& viewport) const;

  void OnEnable() override;
  void OnDisable() override;
  void Read(const Fields& fields) override;

 private:
  bool registered_ = false;
  // Never destroyed: cameras torn down at exit still unregister safely.
  static std::vector<Camera*>& List() {
    static auto* list = new std::vector<Camera*>();
    return *list;
  }
};

}  // namespace eng
