/*
 * Evaluates a cubic curve from polynomial coefficients cached against copies of the four points,
 * so a lookup recomputes them only after a point has changed.
 */
#include "game/road/Bezier.h"

namespace {
void Coefficients(float p0, float p1, float p2, float p3, float& A, float& B, float& C) {
  C = ((p0 + p1) - p0) * 3.0f;
  B = ((p3 + p2) - (p0 + p1)) * 3.0f - C;
  A = ((p3 - p0) - C) - B;
}
}  // namespace

void Bezier::SetConstant() {
  Coefficients(p0.x, p1.x, p2.x, p3.x, Ax, Bx, Cx);
  Coefficients(p0.y, p1.y, p2.y, p3.y, Ay, By, Cy);
  Coefficients(p0.z, p1.z, p2.z, p3.z, Az, Bz, Cz);
}

void Bezier::CheckConstant() {
  // Exact comparison on purpose: the b copies hold the points of the last recompute here.
  if (p0 == b0 && p1 == b1 && p2 == b2 && p3 == b3) return;
  SetConstant();
  b0 = p0;
  b1 = p1;
  b2 = p2;
  b3 = p3;
}

eng::Vec3 Bezier::GetPointAtTime(float t) {
  CheckConstant();
  float t2 = t * t, t3 = t2 * t;
  return {p0.x + t3 * Ax + t2 * Bx + t * Cx, p0.y + t3 * Ay + t2 * By + t * Cy,
          p0.z + t3 * Az + t2 * Bz + t * Cz};
}
