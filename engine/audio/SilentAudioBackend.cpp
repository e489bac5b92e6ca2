/*
 * Each voice is an entry in one map, and being in the map is what makes it active, paused or not.
 * StartVoice adds the entry, and Advance moves its position on and erases it once an unlooped pass
 * is over. Calls with an id that is no longer there change nothing.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace eng {

VoiceId SilentAudioBackend::StartVoice(const AudioClip& clip, bool loop, float volume, float offset) {
  Voice v;
  // At least 1, so a zero frequency cannot divide by zero; 22050 frames at 44100 give 0.5 s.
  v.length = static_cast<double>(clip.frames()) / std::max(1, clip.frequency());
  v.loop = loop;
  v.volume = volume;
  v.position = std::max(0.0f, offset);
  if (loop && v.length > 0.0) v.position = std::fmod(v.position, v.length);
  // An empty unlooped clip ends here too (0 >= 0); ids start at 1, so 0 is no voice.
  if (!loop && v.position >= v.length) return 0;  // the whole clip fell inside the delay's frame
  VoiceId id = next_++;
  voices_[id] = v;
  return id;
}

void SilentAudioBackend::StopVoice(VoiceId voice) { voices_.erase(voice); }

void SilentAudioBackend::PauseVoice(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void SilentAudioBackend::ResumeVoice(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void SilentAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentAudioBackend::SetVoiceLoop(VoiceId voice, bool loop) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

bool SilentAudioBackend::VoiceActive(VoiceId voice) const { return voices_.count(voice) != 0; }

void SilentAudioBackend::Advance(float dt) {
  if (dt <= 0.0f) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.paused) {
      v.position += dt;
      if (v.loop) {
        // Keeps the overshoot: 0.6 s into a 0.5 s loop becomes 0.1. A zero length would make fmod
        // return NaN.
        if (v.length > 0.0) v.position = std::fmod(v.position, v.length);
      } else if (v.position >= v.length) {
        it = voices_.erase(it);
        continue;
      }
    }
    ++it;
  }
}

double SilentAudioBackend::VoicePosition(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? -1.0 : it->second.position;
}

float SilentAudioBackend::VoiceVolume(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? -1.0f : it->second.volume;
}

}  // namespace eng
