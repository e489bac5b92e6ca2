#pragma once
// The star rewards of the menu's overlays as the player sees them: the balance is changed in
// the profile at once, the top bar's counter follows with flying stars (or at once).

#include <cstdint>

class MenuStars final {
 public:
  /// Where every reward's stars are born, top-bar units: x, y, width, height.
  static constexpr float AREA_X = -100.0f, AREA_Y = -100.0f, AREA_W = 200.0f, AREA_H = 200.0f;
  static constexpr float MAX_DELAY = 0.24f;

  /// Sends `stars` flying to the top bar's counter, which adds them as they arrive.
  static void FlyStars(int32_t stars);
  /// Shows the stored balance on the top bar at once (after a purchase).
  static void UpdateStars();
};
