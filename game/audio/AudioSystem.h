#pragma once
// The game's sound-effect player. Start-up calls Init once (after Storage::Init); from then
// on any screen or world object plays an effect by its clip name through PlayOneShotEffect.
// Each effect is its own short-lived object (see sfxCtrl) under the scene object "sfx".
// A stored switch silences new effects; the pause screen pauses and resumes all of them.
//
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/sfxCtrl.h"

namespace eng {
class AudioClip;
class GameObject;
}  // namespace eng

class AudioSystem final {
 public:
  // Numbered sound variants: Format puts the number in place of "{0}". The plain sound
  // names live with the other resource names (Res).
  static constexpr const char* SFX_DRIFT_LONG = "drift_long_{0}";
  static constexpr const char* SFX_DRIFT_SHORT = "drift_short_{0}";
  static constexpr const char* SFX_PASS = "pass{0}";
  static constexpr const char* SFX_CRY = "cry{0}";
  /// The resource folder the clips load from.
  static constexpr const char* MUSIC_FOLDER = "music";
  /// Name of the parent object of every effect.
  static constexpr const char* SFX_PARENT = "sfx";

  /// A name with "{0}" and the number put in its place: Format("pass{0}", 2) == "pass2".
  static std::string Format(std::string_view pattern, int n);

  /// The sound switch: when false no new effect starts.
  static bool isSound;
  /// Every asset of "music/" by its name; nullptr for an asset that is not a sound clip.
  static std::map<std::string, const eng::AudioClip*, std::less<>> allMusic;
  /// Game time at which the last throttled effect started, shared by all throttled effects.
  static double lastPlayTime;
  static AudioSystem instance;

  /// The parent object of the effects. Borrowed; valid while sfxGoToken holds true.
  eng::GameObject* sfxGo = nullptr;
  std::shared_ptr<const bool> sfxGoToken;
  /// Live effect objects, in the order they started.
  std::vector<eng::GameObject*> sfxs;

  /// Loads the clips and the stored switch and creates the "sfx" parent.
  static void Init();
  /// The entry point for all game code. Returns none when the switch is off, when
  /// `needDelta` is set and a throttled effect started less than `defaultDelta` seconds of
  /// game time ago, or when there is no sound clip under that name.
  static SfxHandle PlayOneShotEffect(std::string_view sound, bool needDelta = false,
                                     float defaultDelta = 0.1f);
  /// Starts an effect without the throttle test.
  static SfxHandle playEffect(std::string_view sound);
  /// Pause or resume every live effect (the pause screen). Nothing happens while the
  /// switch is off.
  static void PauseSound();
  static void ResumeSound();
  /// Sets the switch and stores it. Effects already playing go on to their end.
  static void SwitchSound(bool open);
  /// Forgets a live effect object (its first occurrence).
  static void RemoveEffect(eng::GameObject* GO);

 private:
  static eng::GameObject* Parent();
};
