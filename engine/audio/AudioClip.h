#pragma once
// A sound clip decoded into memory: 16-bit interleaved samples, their rate and channel
// count, and the length in seconds. Clips are made by eng::Audio (LoadClip, LoadFolder),
// which keeps them for the whole run; callers borrow `const AudioClip*`. The samples are
// shared, so a sound output can play them where they are instead of keeping a copy.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip final {
 public:
  AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);

  /// The asset name: the file name without folder and extension ("btn").
  const std::string& name() const { return name_; }
  /// Sample frames per second.
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  /// Number of sample frames (one sample per channel each).
  size_t frames() const { return channels_ > 0 ? samples_->size() / static_cast<size_t>(channels_) : 0; }
  /// Length in seconds.
  float length() const;
  /// Interleaved samples, channel after channel within each frame.
  const std::vector<int16_t>& samples() const { return *samples_; }
  /// The same samples, for an output that plays them in place: they stay alive as long as
  /// the output holds them, even past the clip.
  const std::shared_ptr<const std::vector<int16_t>>& sharedSamples() const { return samples_; }

  /// Decodes a RIFF/WAVE file (PCM 8/16/24/32-bit or 32-bit float, any channel count).
  /// On failure returns nullptr and says why in `error`.
  static std::unique_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes,
                                            std::string& error);

 private:
  std::string name_;
  int frequency_;
  int channels_;
  std::shared_ptr<const std::vector<int16_t>> samples_;
};

}  // namespace eng
