#pragma once
// What eng::Audio needs from a sound output: voices that play a clip once or looped, and
// can be paused, resumed, stopped and turned up or down. Implementations: SilentAudioBackend
// (headless; keeps time, plays nothing) and the SDL_mixer backend (private to engine/audio).

#include <string_view>

namespace eng {

class AudioClip;

/// A playing voice; 0 is "no voice".
using VoiceId = int;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual std::string_view name() const = 0;
  /// Gets a clip ready to play (conversion to the device format). Optional; StartVoice
  /// prepares clips it has not seen.
  virtual void PrepareClip(const AudioClip& clip) {}

  /// Starts `clip` `offset` seconds in (a delayed start that fell inside a frame).
  /// Returns 0 when the output refuses (no free channel, no device).
  virtual VoiceId StartVoice(const AudioClip& clip, bool loop, float volume, float offset) = 0;
  virtual void StopVoice(VoiceId voice) = 0;
  virtual void PauseVoice(VoiceId voice) = 0;
  virtual void ResumeVoice(VoiceId voice) = 0;
  /// Volume from 0 to 1.
  virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
  /// Turning the loop off lets the current pass play out.
  virtual void SetVoiceLoop(VoiceId voice, bool loop) = 0;
  /// True while the voice sounds or is paused; false once it has played out or stopped.
  virtual bool VoiceActive(VoiceId voice) const = 0;
  /// Called once per frame with the real (unscaled) step, before sources look at voices.
  virtual void Advance(float dt) = 0;
};

}  // namespace eng
