/*
 * Keeps the list of enabled cameras and converts between world units and pixels. Enabling appends
 * a camera to the list, and disabling or destroying it takes it out, so the front entry is the one
 * enabled longest. WorldToScreen and ScreenToWorld measure against the Screen size, while
 * WorldToPixels expresses the same mapping as a matrix for a given viewport.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/resources/Fields.h"

namespace eng {

ZORVAN_COMPONENT(Camera);

Camera::~Camera() {
  // Without this, a camera destroyed while still enabled would leave a dangling pointer in the
  // list.
  if (registered_) Camera::OnDisable();
}

Camera* Camera::main() { return List().empty() ? nullptr : List().front(); }

void Camera::OnEnable() {
  if (registered_) return;
  registered_ = true;
  List().push_back(this);
}

void Camera::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  auto& list = List();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::Read(const Fields& f) {
  f.Get("orthographicSize", orthographicSize);
  f.Get("backgroundColor", backgroundColor);
}

Vec2 Camera::HalfExtents() const { return {orthographicSize * Screen::aspect(), orthographicSize}; }

// Screen space: pixels, origin top-left, y down. The camera's z rotation turns the view.
Vec2 Camera::WorldToScreen(Vec3 world) const {
  const Transform& t = transform();
  Vec2 c = t.position().xy();
  // The view turns against the camera: with the camera at 90 degrees, a point one unit above it
  // gives r = (1, 0), right of the centre.
  float rot = -t.rotationZ() * Mathf::Deg2Rad;
  Vec2 d = world.xy() - c;
  Vec2 r{d.x * std::cos(rot) - d.y * std::sin(rot), d.x * std::sin(rot) + d.y * std::cos(rot)};
  // Pixels per world unit: a height of 1080 and a size of 5 give 108. The lower bound keeps a zero
  // or negative size from breaking the division.
  float ppu = static_cast<float>(Screen::height()) / (2.0f * std::max(1e-4f, orthographicSize));
  return {Screen::width() * 0.5f + r.x * ppu, Screen::height() * 0.5f - r.y * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
  const Transform& t = transform();
  float ppu = static_cast<float>(Screen::height()) / (2.0f * std::max(1e-4f, orthographicSize));
  Vec2 r{(screen.x - Screen::width() * 0.5f) / ppu, (Screen::height() * 0.5f - screen.y) / ppu};
  // Undoes WorldToScreen step by step, so the rotation has the opposite sign here.
  float rot = t.rotationZ() * Mathf::Deg2Rad;
  Vec2 d{r.x * std::cos(rot) - r.y * std::sin(rot), r.x * std::sin(rot) + r.y * std::cos(rot)};
  Vec3 p = t.position();
  return {p.x + d.x, p.y + d.y, 0.0f};
}

Affine2D Camera::WorldToPixels(const PixelRect& vp) const {
  const Transform& t = transform();
  float ppu = vp.h / (2.0f * std::max(1e-4f, orthographicSize));
  // world -> camera local (inverse of the camera's placement, unscaled) -> pixels, y down
  Affine2D view = Affine2D::TRS(t.position().xy(), t.rotationZ(), {1.0f, 1.0f}).Inverse();
  Affine2D toPixels{ppu, 0.0f, 0.0f, -ppu, vp.x + vp.w * 0.5f, vp.y + vp.h * 0.5f};
  return toPixels * view;
}

}  // namespace eng
