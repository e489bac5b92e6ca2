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

// The mixer's functions the backend calls. The library is opened when a window first opens
// its sound, not linked: with the codecs it pulls in (some fifteen libraries) it would be
// loaded and relocated at every start, headless runs included, which never play through it.
// The browser build has it linked in.
struct MixerApi {
  decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_ExpireChannel) ExpireChannel = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
};

#if defined(__EMSCRIPTEN__)
const MixerApi* LoadMixer(std::string&) {
  static const MixerApi api{&Mix_OpenAudioDevice, &Mix_CloseAudio, &Mix_QuerySpec, &Mix_AllocateChannels,
                            &Mix_QuickLoad_RAW, &Mix_FreeChunk, &Mix_PlayChannelTimed, &Mix_HaltChannel,
                            &Mix_ExpireChannel, &Mix_Pause, &Mix_Resume, &Mix_Volume, &Mix_Playing};
  return &api;
}
#else
constexpr const char* MIXER_LIBRARY = "libSDL2_mixer-2.0.so.0";

/// The mixer's functions, or nullptr with `error` saying what is missing. Opened once.
const MixerApi* LoadMixer(std::string& error) {
  static MixerApi api;
  static std::string failed;
  static bool loaded = false;
  if (loaded) return &api;
  if (failed.empty()) {
    void* lib = SDL_LoadObject(MIXER_LIBRARY);
    if (!lib) failed = SDL_GetError();
    auto load = [&](auto& fn, const char* name) {
      void* sym = lib && failed.empty() ? SDL_LoadFunction(lib, name) : nullptr;
      if (!sym && failed.empty()) failed = std::string(MIXER_LIBRARY) + " has no " + name;
      std::memcpy(&fn, &sym, sizeof fn);
    };
    load(api.OpenAudioDevice, "Mix_OpenAudioDevice");
    load(api.CloseAudio, "Mix_CloseAudio");
    load(api.QuerySpec, "Mix_QuerySpec");
    load(api.AllocateChannels, "Mix_AllocateChannels");
    load(api.QuickLoad_RAW, "Mix_QuickLoad_RAW");
    load(api.FreeChunk, "Mix_FreeChunk");
    load(api.PlayChannelTimed, "Mix_PlayChannelTimed");
    load(api.HaltChannel, "Mix_HaltChannel");
    load(api.ExpireChannel, "Mix_ExpireChannel");
    load(api.Pause, "Mix_Pause");
    load(api.Resume, "Mix_Resume");
    load(api.Volume, "Mix_Volume");
    load(api.Playing, "Mix_Playing");
    if (failed.empty()) {
      loaded = true;
      return &api;
    }
    if (lib) SDL_UnloadObject(lib);
  }
  error = failed;
  return nullptr;
}
#endif

// Set by OpenSdlMixerBackend before anything else here runs.
const MixerApi* mix = nullptr;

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
  if (mix->OpenAudioDevice(OUTPUT_RATE, AUDIO_S16SYS, OUTPUT_CHANNELS, OUTPUT_CHUNK, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

class SdlMixerBackend final : public AudioBackend {
 public:
  explicit SdlMixerBackend(std::string driver) : driver_(std::move(driver)) {
    channels_ = mix->AllocateChannels(FIRST_CHANNELS);
    owner_.assign(static_cast<size_t>(channels_), 0);
  }

  ~SdlMixerBackend() override {
    mix->HaltChannel(-1);
    for (auto& [samples, prepared] : chunks_)
      if (prepared.chunk) mix->FreeChunk(prepared.chunk);
    mix->CloseAudio();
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
    mix->Volume(ch, ToMix(volume));
    if (mix->PlayChannelTimed(ch, chunk, loop ? -1 : 0, -1) < 0) return 0;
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
    if (const Voice* v = Find(voice)) mix->HaltChannel(v->channel);
    Forget(voice);
  }

  void PauseVoice(VoiceId voice) override {
    if (Voice* v = Find(voice)) {
      mix->Pause(v->channel);
      v->paused = true;
    }
  }

  void ResumeVoice(VoiceId voice) override {
    if (Voice* v = Find(voice)) {
      mix->Resume(v->channel);
      v->paused = false;
    }
  }

  void SetVoiceVolume(VoiceId voice, float volume) override {
    if (const Voice* v = Find(voice)) mix->Volume(v->channel, ToMix(volume));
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
      mix->ExpireChannel(v->channel, std::max(1, static_cast<int>(std::lround(left * 1000.0))));
    } else {
      mix->ExpireChannel(v->channel, -1);
    }
  }

  bool VoiceActive(VoiceId voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    return owner_[static_cast<size_t>(v.channel)] == voice &&
           (mix->Playing(v.channel) != 0 || v.loop || v.paused);
  }

  void Advance(float dt) override {
    for (auto& [id, v] : voices_) {
      if (v.paused || owner_[static_cast<size_t>(v.channel)] != id) continue;
      v.position += dt;
      if (v.length > 0.0 && v.position >= v.length) v.position = std::fmod(v.position, v.length);
      if (v.loop && mix->Playing(v.channel) == 0) {
        mix->PlayChannelTimed(v.channel, v.chunk, -1, -1);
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
        if (mix->Playing(ch) == 0) return ch;
      }
      if (channels_ >= MAX_CHANNELS) return -1;
      channels_ = mix->AllocateChannels(std::min(MAX_CHANNELS, channels_ * 2));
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
    mix->QuerySpec(&rate, &format, &channels);
    static Uint8 silence[4] = {};
    if (samples->empty()) {
      p.chunk = mix->QuickLoad_RAW(silence, 0);
    } else if (rate == clip.frequency() && channels == clip.channels() && format == AUDIO_S16SYS) {
      p.chunk = mix->QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples->data())),
                                  static_cast<Uint32>(samples->size() * sizeof(int16_t)));
    } else if (Convert(clip, rate, format, channels, p.converted)) {
      p.chunk = mix->QuickLoad_RAW(p.converted.empty() ? silence : p.converted.data(),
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
  mix = LoadMixer(error);
  if (!mix) return nullptr;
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
