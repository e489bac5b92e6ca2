#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

namespace {

constexpr int OUTPUT_RATE = 44100;
constexpr int OUTPUT_CHUNK = 1024;
constexpr int FIRST_CHANNELS = 32;
constexpr int MAX_CHANNELS = 128;

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, static_cast<uint16_t>(v));
  Put16(b, static_cast<uint16_t>(v >> 16));
}

// SDL_mixer converts a WAV to the device format on load, so the decoded clip is handed to
// it as a small WAV in memory.
std::vector<uint8_t> ToWav(const AudioClip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples().size() * 2);
  const uint16_t ch = static_cast<uint16_t>(clip.channels());
  const uint32_t rate = static_cast<uint32_t>(clip.frequency());
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, ch);
  Put32(b, rate);
  Put32(b, rate * ch * 2);
  Put16(b, static_cast<uint16_t>(ch * 2));
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (int16_t s : clip.samples()) Put16(b, static_cast<uint16_t>(s));
  return b;
}

bool OpenDevice(std::string& error, bool dummy) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Someone else may hold the audio subsystem open on the failing driver; switch it over.
  const char* now = SDL_GetCurrentAudioDriver();
  if (dummy && (!now || std::strcmp(now, "dummy") != 0)) {
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") != 0) {
      error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
  }
  if (Mix_OpenAudio(OUTPUT_RATE, AUDIO_S16SYS, 2, OUTPUT_CHUNK) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

class SdlMixerBackend final : public AudioBackend {
 public:
  explicit SdlMixerBackend(std::string driver) : driver_(std::move(driver)) {
    channels_ = Mix_AllocateChannels(FIRST_CHANNELS);
    owner_.assign(static_cast<size_t>(channels_), 0);
  }

  ~SdlMixerBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::string_view name() const override { return driver_; }

  void PrepareClip(const AudioClip& clip) override { ChunkFor(clip); }

  VoiceId StartVoice(const AudioClip& clip, bool loop, float volume, float offset) override {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int ch = FreeChannel();
    if (ch < 0) return 0;
    // Volume first, so the first mixed block is already at the right level.
    Mix_Volume(ch, ToMix(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return 0;
    VoiceId id = next_++;
    owner_[static_cast<size_t>(ch)] = id;
    Voice v;
    v.channel = ch;
    v.chunk = chunk;
    v.loop = loop;
    v.length = clip.length();
    voices_[id] = v;
    return id;
  }

  void StopVoice(VoiceId voice) override {
    if (const Voice* v = Find(voice)) Mix_HaltChannel(v->channel);
    Forget(voice);
  }

  void PauseVoice(VoiceId voice) override {
    if (Voice* v = Find(voice)) {
      Mix_Pause(v->channel);
      v->paused = true;
    }
  }

  void ResumeVoice(VoiceId voice) override {
    if (Voice* v = Find(voice)) {
      Mix_Resume(v->channel);
      v->paused = false;
    }
  }

  void SetVoiceVolume(VoiceId voice, float volume) override {
    if (const Voice* v = Find(voice)) Mix_Volume(v->channel, ToMix(volume));
  }

  void SetVoiceLoop(VoiceId voice, bool loop) override {
    Voice* v = Find(voice);
    if (!v || v->loop == loop) return;
    v->loop = loop;
    // The mixer fixes the repeat count at start: a voice that should stop looping is cut at
    // the end of its current pass; one that should start looping is restarted by Advance
    // when its pass ends. Looping again before the cut takes the cut back (the channel
    // itself still repeats).
    if (!loop) {
      double left = std::max(0.0, v->length - v->position);
      Mix_ExpireChannel(v->channel, std::max(1, static_cast<int>(std::lround(left * 1000.0))));
    } else {
      Mix_ExpireChannel(v->channel, -1);
    }
  }

  bool VoiceActive(VoiceId voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    return owner_[static_cast<size_t>(v.channel)] == voice &&
           (Mix_Playing(v.channel) != 0 || v.loop || v.paused);
  }

  void Advance(float dt) override {
    for (auto& [id, v] : voices_) {
      if (v.paused || owner_[static_cast<size_t>(v.channel)] != id) continue;
      v.position += dt;
      if (v.length > 0.0 && v.position >= v.length) v.position = std::fmod(v.position, v.length);
      if (v.loop && Mix_Playing(v.channel) == 0) {
        Mix_PlayChannel(v.channel, v.chunk, -1);
        v.position = 0.0;
      }
    }
  }

 private:
  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    double length = 0.0;
    double position = 0.0;
    bool loop = false;
    bool paused = false;
  };

  static int ToMix(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }

  Voice* Find(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || owner_[static_cast<size_t>(it->second.channel)] != voice) return nullptr;
    return &it->second;
  }

  void Forget(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    size_t ch = static_cast<size_t>(it->second.channel);
    if (owner_[ch] == voice) owner_[ch] = 0;
    voices_.erase(it);
  }

  // A channel that no voice of ours holds and that is silent; grows the mixer when needed.
  int FreeChannel() {
    for (;;) {
      for (int ch = 0; ch < channels_; ++ch) {
        VoiceId holder = owner_[static_cast<size_t>(ch)];
        if (holder && VoiceActive(holder)) continue;
        if (holder) Forget(holder);
        if (Mix_Playing(ch) == 0) return ch;
      }
      if (channels_ >= MAX_CHANNELS) return -1;
      channels_ = Mix_AllocateChannels(std::min(MAX_CHANNELS, channels_ * 2));
      owner_.resize(static_cast<size_t>(channels_), 0);
    }
  }

  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    if (auto it = chunks_.find(&clip); it != chunks_.end()) return it->second;
    std::vector<uint8_t> wav = ToWav(clip);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) SDL_Log("audio: %s: the mixer refused the clip: %s", clip.name().c_str(), Mix_GetError());
    chunks_[&clip] = chunk;
    return chunk;
  }

  std::string driver_;
  int channels_ = 0;
  std::vector<VoiceId> owner_;  // per mixer channel: the voice that holds it, 0 = none
  std::unordered_map<VoiceId, Voice> voices_;
  std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
  VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string& error) {
  std::string first;
  if (!OpenDevice(first, false)) {
    // No sound card (or no permission): SDL's dummy driver keeps the mixer, and the
    // game's timing, running without a device.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string second;
    if (!OpenDevice(second, true)) {
      error = "sound device: " + first + "; dummy driver: " + second;
      return nullptr;
    }
    SDL_Log("audio: no sound device (%s); using the dummy driver", first.c_str());
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::make_unique<SdlMixerBackend>(std::string("sdl_mixer:") + (driver ? driver : "?"));
}

}  // namespace eng
