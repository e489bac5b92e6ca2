/*
 * Drives one backend voice through three phases: stopped, delayed and playing. Audio::Update calls
 * Tick, which counts down a delay, moves the play position and notices when the voice has played
 * out. The source's own pause and the application's are kept apart, and a voice is resumed only
 * when neither holds it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace eng {

AudioSource::AudioSource() { Audio::Register(this); }

AudioSource::~AudioSource() {
  Stop();
  Audio::Unregister(this);
}

void AudioSource::SetClip(const AudioClip* clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = clip;
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) Audio::backend().SetVoiceLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
  // The finite test comes first because clamp would let NaN through; infinity also ends as 0, not
  // 1.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (voice_) Audio::backend().SetVoiceVolume(voice_, volume_);
}

void AudioSource::Play() {
  Stop();
  if (clip_) StartVoice(0.0f);
}

void AudioSource::PlayDelayed(float delaySeconds) {
  // Written as a negation so that NaN plays at once too.
  if (!(delaySeconds > 0.0f)) {
    Play();
    return;
  }
  Stop();
  if (!clip_) return;
  phase_ = Phase::DELAYED;
  delayLeft_ = delaySeconds;
}

void AudioSource::StartVoice(float offset) {
  AudioBackend& out = Audio::backend();
  voice_ = out.StartVoice(*clip_, loop_, volume_, offset);
  phase_ = voice_ ? Phase::PLAYING : Phase::STOPPED;
  delayLeft_ = 0.0;
  time_ = offset;
  const double len = clip_->length();
  if (loop_ && len > 0.0) time_ = std::fmod(time_, len);
  // A voice started while the application is paused must wait for ApplicationPause(false).
  if (voice_ && Audio::applicationPaused()) out.PauseVoice(voice_);
}

void AudioSource::Pause() {
  if (phase_ == Phase::STOPPED || paused_) return;
  paused_ = true;
  // With the application paused the voice is already held, so the flag alone is enough.
  if (voice_ && !Audio::applicationPaused()) Audio::backend().PauseVoice(voice_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (voice_ && !Audio::applicationPaused()) Audio::backend().ResumeVoice(voice_);
}

void AudioSource::Stop() {
  if (voice_) Audio::backend().StopVoice(voice_);
  voice_ = 0;
  phase_ = Phase::STOPPED;
  paused_ = false;
  delayLeft_ = 0.0;
  time_ = 0.0;
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  if (phase_ == Phase::DELAYED) return true;
  return phase_ == Phase::PLAYING && Audio::backend().VoiceActive(voice_);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Tick(float dt) {
  if (phase_ == Phase::STOPPED || paused_) return;
  if (phase_ == Phase::DELAYED) {
    delayLeft_ -= dt;
    // The overshoot becomes the offset: 0.25 s left and a step of 0.5 s start the clip 0.25 s in.
    if (delayLeft_ <= 0.0) StartVoice(static_cast<float>(-delayLeft_));
    return;
  }
  if (!Audio::backend().VoiceActive(voice_)) {
    voice_ = 0;
    phase_ = Phase::STOPPED;
    time_ = 0.0;
    return;
  }
  time_ += dt;
  const double len = clip_ ? clip_->length() : 0.0;
  // A looped 2 s clip at 2.5 s reads 0.5; an unlooped one stays at 2.
  if (loop_ && len > 0.0) time_ = std::fmod(time_, len);
  else if (len > 0.0) time_ = std::min(time_, len);
}

void AudioSource::ApplicationPause(bool paused) {
  if (!voice_ || paused_) return;
  if (paused) Audio::backend().PauseVoice(voice_);
  else Audio::backend().ResumeVoice(voice_);
}

// Resets as Stop does but leaves the backend alone, as DetachSources has already stopped the
// voice.
void AudioSource::BackendGone() {
  voice_ = 0;
  phase_ = Phase::STOPPED;
  paused_ = false;
  delayLeft_ = 0.0;
  time_ = 0.0;
}

}  // namespace eng
