#pragma once
// The built-in driver (--autoplay): plays the player's car like a careful player, through
// the same touch input a finger uses. It puts a finger down once the car is on the arc of
// its next post (a moment later when the car runs inside the centre circle, so the drift
// radius comes out right), and lifts it after the post's exit once the car's direction of
// motion lines up with the road beyond the arc (a little later when it circles outside the
// centre circle, to bring it back to the centre line). It never touches the car's state.
// Its Update must run before the race driver's, so a press reaches the car in the same frame;
// create its object before the race driver's.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class LoadWidget;

class AutoDriver final : public eng::Component {
 public:
  /// Finger id of the driver's touches (far from real fingers and the emulated ones).
  static constexpr int FINGER_ID = 77;
  /// Degrees before alignment at which the finger lifts (the heading still catches up).
  float releaseLead = 4.0f;
  /// How far (world units) each degree of late release moves the car inward on the road
  /// beyond; sets how late to let go when circling outside the centre circle.
  float lateralPerDegree = 0.05f;
  /// Extra degrees of late release on ice, where the slip steers the car outward.
  float iceLate = 6.0f;

  bool holding() const { return holding_; }
  int presses() const { return presses_; }

  void Update() override;
  void OnDisable() override;
  void Read(const eng::Fields& f) override;

 private:
  void Press();
  void Lift();
  bool holding_ = false;
  int presses_ = 0;
  LoadWidget* arc_ = nullptr;
};
