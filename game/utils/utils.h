#pragma once
// The game's small static helpers (geometry for the cars, ropes and road pieces; the seeded
// draw; time, paths and tall screens), one class in game/utils/. Angles are degrees
// counter-clockwise from +x; headings that are normalised lie in [0, 360).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/core/Math.h"
#include "game/track/SubtractiveRandom.h"

class utils final {
 public:
  /// Heading of a direction, in [0, 360); the zero direction gives 0.
  static float xAxleVTD(eng::Vec2 d);
  /// Unit 3D direction of a heading (z = 0).
  static eng::Vec3 xAxleDTV3(float h);
  static eng::Vec2 xAxleDTV(float h);
  static eng::Vec2 PointOnCircle(eng::Vec2 c, float r, float h);
  /// Orthogonal projection of P onto the infinite line w0-w1 in the xy plane (z = 0).
  static eng::Vec3 PointProjectLine(eng::Vec3 P, eng::Vec3 w0, eng::Vec3 w1);
  /// Distance from P to the infinite line a-b in the xy plane.
  static float DisPoint2Line(eng::Vec3 P, eng::Vec3 a, eng::Vec3 b);
  /// A screen whose width / height is at most 0.5.
  static bool IsIphoneX(int screenW, int screenH);

  // The track generator's seeded draw of distinct values (defined in UtilsRandom.cpp).
  // Segments::initRandom seeds it once per ENDLESS track and takes every insertion and mixing
  // position from it; no value repeats between two seedings, so one seed gives one track.
  /// Last seed or last value drawn.
  static int32_t randomSend;
  static std::unique_ptr<SubtractiveRandom> nowRand;
  /// Values already returned since the last seeding.
  static std::unordered_set<int32_t> alreadyUse;
  static void setRandomSeed(int32_t send);
  /// A value in [23, 16777215) not returned before since the last setRandomSeed.
  static int32_t getRandomBySeed();

  // Time, paths and tall screens (defined in UtilsTime.cpp).
  /// Whole seconds since 1970-01-01 00:00:00 UTC from the engine's UTC clock.
  static int32_t CurrentSeconds();
  /// On phones the persistent data directory (abPath ignored); elsewhere the data directory
  /// followed by abPath, or by "/CacheData" when abPath is empty.
  static std::string GetWritablePath(const std::string& abPath = "");
  /// The current screen is tall (width / height at most 0.5).
  static bool IsIphoneX();
  /// 20 reference-canvas units on a tall screen, else 0: how far panels lower their top edge.
  static float OffsetIphoneX();
};
