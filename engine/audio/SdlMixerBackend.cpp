#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

namespace {

constexpr int OUTPUT_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 1;
constexpr int OUTPUT_CHUNK = 1024;
constexpr int FIRST_CHANNELS = 32;
constexpr int MAX_CHANNELS = 128;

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
  // The mix is mono: every sound of the game is mono and nothing is panned, so a stereo mix
  // would only double each clip in memory (the mixer keeps every clip in its own format)
  // and the mixing work. SDL spreads the mono mix over the device's speakers. With no
  // changes allowed, the mixer's format is exactly this one.
  if (Mix_OpenAudioDevice(OUTPUT_RATE, AUDIO_S16SYS, OUTPUT_CHANNELS, OUTPUT_CHUNK, nullptr, 0) != 0) {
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
    for (auto& [samples, prepared] : chunks_)
      if (prepared.chunk) Mix_FreeChunk(prepared.chunk);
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

  // A clip's samples as the mixer plays them. A clip already in the mixer's format (every
  // clip the game ships) is played where it is; any other is converted once into a buffer
  // of exactly its converted size. Either way the samples stay alive while the mixer may
  // read them, even if the clip itself goes away.
  struct Prepared {
    Mix_Chunk* chunk = nullptr;
    std::shared_ptr<const std::vector<int16_t>> samples;
    std::vector<uint8_t> converted;
  };

  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    const std::shared_ptr<const std::vector<int16_t>>& samples = clip.sharedSamples();
    if (auto it = chunks_.find(samples.get()); it != chunks_.end()) return it->second.chunk;
    Prepared& p = chunks_[samples.get()];
    p.samples = samples;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    static Uint8 silence[4] = {};
    if (samples->empty()) {
      p.chunk = Mix_QuickLoad_RAW(silence, 0);
    } else if (rate == clip.frequency() && channels == clip.channels() && format == AUDIO_S16SYS) {
      p.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples->data())),
                                  static_cast<Uint32>(samples->size() * sizeof(int16_t)));
    } else if (Convert(clip, rate, format, channels, p.converted)) {
      p.chunk = Mix_QuickLoad_RAW(p.converted.empty() ? silence : p.converted.data(),
                                  static_cast<Uint32>(p.converted.size()));
    }
    if (!p.chunk) SDL_Log("audio: %s: the mixer refused the clip: %s", clip.name().c_str(), Mix_GetError());
    return p.chunk;
  }

  static bool Convert(const AudioClip& clip, int rate, Uint16 format, int channels, std::vector<uint8_t>& out) {
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.frequency(),
                                                 format, static_cast<Uint8>(channels), rate);
    if (!stream) return false;
    const std::vector<int16_t>& in = clip.samples();
    bool ok = SDL_AudioStreamPut(stream, in.data(), static_cast<int>(in.size() * sizeof(int16_t))) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
      out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
      int got = out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
      ok = got >= 0;
      out.resize(ok ? static_cast<size_t>(got) : 0);
    }
    SDL_FreeAudioStream(stream);
    return ok;
  }

  std::string driver_;
  int channels_ = 0;
  std::vector<VoiceId> owner_;  // per mixer channel: the voice that holds it, 0 = none
  std::unordered_map<VoiceId, Voice> voices_;
  // By the samples they play, which the entry keeps alive: an address that cannot be reused.
  std::unordered_map<const std::vector<int16_t>*, Prepared> chunks_;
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
