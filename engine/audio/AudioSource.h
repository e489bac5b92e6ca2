#pragma once
// Plays one clip at a time: now, after a delay, once or looped, at a volume; can be
// paused, resumed and stopped. A component, so it lives and dies with its object
// (destroying the object stops the sound); it also works on its own, outside any scene.
// Play positions and delays run on real time, fed by eng::Audio::Update.

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace eng {

class AudioClip;

class AudioSource final : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  /// Borrowed; clips live until the program ends.
  const AudioClip* clip() const { return clip_; }
  /// Changing the clip stops what is playing.
  void SetClip(const AudioClip* clip);

  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  float volume() const { return volume_; }
  /// Clamped to [0, 1]; takes effect at once on a sounding voice.
  void SetVolume(float volume);

  /// Starts the clip from its beginning (restarts if it is already playing).
  void Play();
  /// Starts the clip after `delaySeconds` of real time; 0 or less plays now.
  void PlayDelayed(float delaySeconds);
  /// Holds the sound (or the delay) where it is. No effect when nothing plays.
  void Pause();
  /// Goes on from where Pause held it.
  void UnPause();
  void Stop();

  /// True while the clip sounds or waits out its delay; false when paused, stopped or done.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  /// Seconds into the current pass of the clip (0 while waiting for a delayed start).
  float time() const { return static_cast<float>(time_); }
  /// The backend voice (tests); 0 when nothing sounds.
  VoiceId voice() const { return voice_; }

  /// A disabled source falls silent, as when its object is deactivated.
  void OnDisable() override;

 private:
  friend class Audio;
  enum class Phase { STOPPED, DELAYED, PLAYING };

  void StartVoice(float offset);
  void Tick(float dt);
  void ApplicationPause(bool paused);
  void BackendGone();

  const AudioClip* clip_ = nullptr;
  bool loop_ = false;
  float volume_ = 1.0f;
  Phase phase_ = Phase::STOPPED;
  bool paused_ = false;
  double delayLeft_ = 0.0;
  double time_ = 0.0;
  VoiceId voice_ = 0;
};

}  // namespace eng
