#pragma once
// The desktop's keys beside the finger, as the engine's input reports them (keyboard and
// game controller alike): Pause (P, Start) pauses a running race and resumes the race it
// paused; ToggleSound (M) turns the stored sound switch over, as the settings' switch does.
// Holding (Space, controller A/X/Y) is a finger already, and Back (Escape, controller B)
// goes to the back-key listener; neither is handled here. Lives on its own scene object.
// Its note ("SOUND: OFF") is drawn above the interface.

#include <string>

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
  /// Turns the stored sound switch over and says so on screen for a moment
  /// ("SOUND: OFF" in the player's language).
  void ToggleSound();
  /// The note shown now; empty when none is up.
  const std::string& note() const { return noteShown_ ? note_ : NO_NOTE; }

  /// Real seconds a note stays up.
  static constexpr float NOTE_SECONDS = 1.5f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void DrawNote();
  static inline const std::string NO_NOTE;
  std::string note_;
  double noteUntil_ = 0.0;
  bool noteShown_ = false;
  int layer_ = -1;
};
