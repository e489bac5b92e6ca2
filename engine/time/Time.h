#pragma once
// The engine's clock. Game code reads time only from here, so headless runs with a fixed
// step are deterministic. The Application advances it once per frame.

#include <array>
#include <cstdint>

namespace eng {

class Time final {
 public:
  /// Scaled step of this frame (seconds).
  static float deltaTime() { return s_.delta; }
  /// Short moving average of the step, scaled by the current time scale.
  static float smoothDeltaTime() { return s_.smooth; }
  /// Real step of this frame, clamped, ignoring the time scale.
  static float unscaledDeltaTime() { return s_.unscaled; }
  /// Game time since start (sum of scaled steps).
  static double time() { return s_.time; }
  /// Real time since start (sum of real steps).
  static double realtimeSinceStartup() { return s_.realtime; }
  static int64_t frameCount() { return s_.frame; }

  static float timeScale() { return s_.scale; }
  static void SetTimeScale(float scale) { s_.scale = scale < 0.0f ? 0.0f : scale; }

  /// In fixed-step mode every frame advances exactly `step` seconds; 0 turns it off.
  static void SetFixedStep(float step) { s_.fixedStep = step; }
  static float fixedStep() { return s_.fixedStep; }
  /// Largest real step a frame may take (guards against hitches and tunnelling).
  static void SetMaxStep(float step) { s_.maxStep = step; }
  static float maxStep() { return s_.maxStep; }
  /// Frames per second the application aims for (the window loop paces to it).
  static void SetTargetFrameRate(int fps) { s_.targetFps = fps; }
  static int targetFrameRate() { return s_.targetFps; }

  /// Advances one frame by the measured real time (ignored in fixed-step mode).
  static void Advance(float measuredRealStep);
  /// Back to the start state (tests).
  static void Reset();

 private:
  static constexpr int SMOOTH_FRAMES = 5;
  struct State {
    float delta = 0.0f, smooth = 0.0f, unscaled = 0.0f;
    double time = 0.0, realtime = 0.0;
    int64_t frame = 0;
    float scale = 1.0f, fixedStep = 0.0f, maxStep = 1.0f / 15.0f;
    int targetFps = 60;
    std::array<float, SMOOTH_FRAMES> history{};
    int historyCount = 0, historyNext = 0;
  };
  static State s_;
};

}  // namespace eng
