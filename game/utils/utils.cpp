/*
 * Stateless plane geometry: headings to directions and back, points on a circle, projection onto a
 * line and distance from it, and the tall-screen test. Points passed as Vec3 count by x and y
 * only.
 */
#include "game/utils/utils.h"

#include <cmath>

namespace {
constexpr float RAD2DEG = 57.29578f;
constexpr float DEG2RAD = 0.017453292f;
}  // namespace

float utils::xAxleVTD(eng::Vec2 d) {
  if (d.x == 0.0f && d.y == 0.0f) return 0.0f;
  // atan2 gives -180 to 180; adding 360 before the remainder turns -90 into 270.
  float h = std::fmod(std::atan2(d.y, d.x) * RAD2DEG + 360.0f, 360.0f);
  return h >= 360.0f ? 0.0f : h;
}

eng::Vec3 utils::xAxleDTV3(float h) {
  eng::Vec2 v = xAxleDTV(h);
  return {v.x, v.y, 0.0f};
}

eng::Vec2 utils::xAxleDTV(float h) {
  eng::Vec2 v{std::cos(h * DEG2RAD), std::sin(h * DEG2RAD)};
  return v.Normalized();
}

eng::Vec2 utils::PointOnCircle(eng::Vec2 c, float r, float h) {
  return {c.x + r * std::cos(h * DEG2RAD), c.y + r * std::sin(h * DEG2RAD)};
}

eng::Vec3 utils::PointProjectLine(eng::Vec3 P, eng::Vec3 w0, eng::Vec3 w1) {
  eng::Vec2 p = P.xy(), a = w0.xy(), u = w1.xy() - a;
  float uu = eng::Vec2::Dot(u, u);
  // Coinciding end points define no line and would divide by zero, so the point itself is the
  // answer.
  if (uu == 0.0f) return {a.x, a.y, 0.0f};
  eng::Vec2 r = a + u * (eng::Vec2::Dot(p - a, u) / uu);
  return {r.x, r.y, 0.0f};
}

float utils::DisPoint2Line(eng::Vec3 P, eng::Vec3 a, eng::Vec3 b) {
  eng::Vec2 ap = P.xy() - a.xy(), ab = b.xy() - a.xy();
  float abLen2 = eng::Vec2::Dot(ab, ab);
  float proj2 = abLen2 > 0.0f ? (eng::Vec2::Dot(ap, ab) * eng::Vec2::Dot(ap, ab)) / abLen2 : 0.0f;
  // Pythagoras: squared length of a-P less its squared part along the line. Rounding can push this
  // just below zero, hence the test before the root.
  float d2 = eng::Vec2::Dot(ap, ap) - proj2;
  return d2 > 0.0f ? std::sqrt(d2) : 0.0f;
}

bool utils::IsIphoneX(int screenW, int screenH) {
  return screenH > 0 && static_cast<float>(screenW) / static_cast<float>(screenH) <= 0.5f;
}
