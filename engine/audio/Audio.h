#pragma once
// The sound service. The application calls Init once (headless picks the silent output;
// otherwise SDL_mixer, falling back to SDL's dummy driver and then to silence, so a missing
// sound card never stops the game), Update once per frame with the real step, and Shutdown
// at exit. Clips load from the resource roots (eng::Resources::Roots) as WAV files and stay
// in memory until the program ends; AudioSource plays them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioBackend;
class AudioClip;
class AudioSource;

class Audio final {
 public:
  /// Opens the output. Calling it again replaces the output (sources in flight stop).
  static void Init(bool headless);
  /// Uses the given output (tests).
  static void Init(std::unique_ptr<AudioBackend> backend);
  /// Advances voices, delayed starts and play positions by the real frame step.
  static void Update(float unscaledDt);
  /// Stops every source and closes the output. Clips stay loaded.
  static void Shutdown();

  /// The output in use; opens the silent one if nothing was initialised. Never nullptr.
  static AudioBackend& backend();
  static std::string_view backendName();

  /// A clip by resource path without extension ("music/btn"); nullptr (with one message on
  /// stderr naming the file) when it is missing or not a readable WAV. Cached.
  static const AudioClip* LoadClip(std::string_view path);

  struct FolderEntry {
    std::string name;             ///< file name without extension
    const AudioClip* clip;        ///< nullptr when the file is not a sound clip
  };
  /// Every file directly in `folder` ("music") under each resource root, sorted by name;
  /// a name found under an earlier root hides the same name under later ones.
  static std::vector<FolderEntry> LoadFolder(std::string_view folder);

  /// The application lost or regained focus: every sounding source holds still.
  static void SetApplicationPaused(bool paused);
  static bool applicationPaused();

 private:
  friend class AudioSource;
  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);
  /// Silences every source before the output goes away.
  static void DetachSources();
};

}  // namespace eng
