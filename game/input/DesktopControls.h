#pragma once
// The desktop's keys beside the finger, as the engine's input reports them (keyboard and
// game controller alike): Pause (P, Start) pauses a running race and resumes the race it
// paused; ToggleSound (M) turns the stored sound switch over, as the settings' switch does.
// Holding (Space, controller A/X/Y) is a finger already, and Back (Escape, controller B)
// goes to the back-key listener; neither is handled here. Lives on its own scene object.

#include "engine/core/Component.h"

class DesktopControls final : public eng::Component {
 public:
  /// The controls as --help lists them.
  static constexpr const char* HELP =
      "\ncontrols in a window:\n"
      "  hold (hook the rope, drift)  left mouse button, Space, a finger; controller A, X or Y\n"
      "  pause / resume the race      P; controller Start\n"
      "  back                         Escape; controller B\n"
      "  sound on / off (stored)      M\n"
      "  fullscreen / window          F11\n";

  /// What Pause does now, through the HUD: pause a running race (not during a countdown or
  /// after the end), or resume the paused race through its countdown.
  static void PauseOrResume();
  /// Turns the stored sound switch over.
  static void ToggleSound();

  void Update() override;
};
