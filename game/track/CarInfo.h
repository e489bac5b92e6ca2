#pragma once
// One row of the car table: a car skin with its price and the colours of its trails and rope.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

struct CarInfo {
  int32_t carIndex = 0;
  std::string carCode;
  int32_t spendNum = 0;
  eng::Color trailColor{0, 0, 0, 0};
  eng::Color lineColor{0, 0, 0, 0};
};
