#pragma once
// The critically damped angle follow that eases a car's heading and body slip toward their
// targets. `v` is the angular velocity state, kept by the caller between frames.

#include <cmath>

/// Moves angle c toward g (taking the nearest equivalent of g) with smooth time T and maximum
/// speed M over dt. A smooth time of +infinity (speed 0) keeps the current velocity.
inline float AngleFollow(float c, float g, float& v, float T, float M, float dt) {
  float diff = g - c;
  float d = diff - 360.0f * std::floor(diff / 360.0f);
  if (d > 180.0f) d -= 360.0f;
  g = c + d;
  float omega = 2.0f / T;
  float x = omega * dt;
  float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float e = c - g;
  float lim = M * T;
  if (std::isfinite(lim)) {
    if (e > lim) e = lim;
    if (e < -lim) e = -lim;
  }
  float gp = c - e;
  float t = (v + omega * e) * dt;
  v = (v - omega * t) * k;
  float r = gp + (e + t) * k;
  if ((g - c > 0.0f) == (r > g)) {
    r = g;
    v = 0.0f;
  }
  return r;
}
