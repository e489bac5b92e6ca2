#pragma once
// The headless sound output: plays nothing but keeps each voice's position, so a voice
// stays active exactly as long as its clip would sound (forever when looped). Time comes
// only from Advance, so runs with a fixed frame step are deterministic.

#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/BlockPool.h"

namespace eng {

class SilentAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "silent"; }
  VoiceId StartVoice(const AudioClip& clip, bool loop, float volume, float offset) override;
  void StopVoice(VoiceId voice) override;
  void PauseVoice(VoiceId voice) override;
  void ResumeVoice(VoiceId voice) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void SetVoiceLoop(VoiceId voice, bool loop) override;
  bool VoiceActive(VoiceId voice) const override;
  void Advance(float dt) override;

  /// Seconds into the current pass, and volume (tests); -1 when the voice is gone.
  double VoicePosition(VoiceId voice) const;
  float VoiceVolume(VoiceId voice) const;
  size_t activeVoices() const { return voices_.size(); }

 private:
  struct Voice {
    double length = 0.0;
    double position = 0.0;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
  };
  // Pooled nodes: a voice starts and ends with every sound effect.
  std::unordered_map<VoiceId, Voice, std::hash<VoiceId>, std::equal_to<VoiceId>,
                     PoolAllocator<std::pair<const VoiceId, Voice>>>
      voices_;
  VoiceId next_ = 1;
};

}  // namespace eng
