#pragma once
// The picture of a car on the menu's screens: its garage art, "sprites/garage/<code>" in
// lower case (upright, over its shadow), or "<code>_locked" (a silhouette) for a car not owned.
// A car without garage art falls back to its race sprite (the race driver's SpCars at its
// carIndex), tinted black for a car not owned.

#include <string>

#include "engine/core/Math.h"

struct CarInfo;

namespace eng {
class Image;
}

class GaragePicture final {
 public:
  static constexpr const char* FOLDER = "sprites/garage/";
  static constexpr const char* LOCKED_SUFFIX = "_locked";

  /// The garage art path of a car (whether the file exists or not).
  static std::string PathOf(const CarInfo& car, bool owned);
  /// Shows the car on `image`; false when neither garage art nor a race sprite exists.
  static bool Show(eng::Image& image, const CarInfo& car, bool owned);
};
