#pragma once
// A cubic curve through p0, p0 + p1, p3 + p2 and p3 (p1 and p2 are handles relative to
// their end points). The points may change at any time; coefficients follow lazily.

#include "engine/core/Math.h"

class Bezier final {
 public:
  eng::Vec3 p0, p1, p2, p3;
  eng::Vec3 b0, b1, b2, b3;
  float Ax = 0, Ay = 0, Az = 0, Bx = 0, By = 0, Bz = 0, Cx = 0, Cy = 0, Cz = 0;

  Bezier() = default;
  Bezier(eng::Vec3 v0, eng::Vec3 v1, eng::Vec3 v2, eng::Vec3 v3) : p0(v0), p1(v1), p2(v2), p3(v3) {}

  /// Point at t (0 at p0, 1 at p3); t is not limited to [0, 1].
  eng::Vec3 GetPointAtTime(float t);
  void SetConstant();
  void CheckConstant();
};
