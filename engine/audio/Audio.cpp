#include "engine/audio/Audio.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <map>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/Files.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

struct State {
  // Clips are declared before the output so that, should the state ever be destroyed, the
  // output (which may hold converted copies) goes first.
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;  // by file; null = unreadable
  std::unique_ptr<AudioBackend> backend;
  std::vector<AudioSource*> sources;
  bool appPaused = false;
};

// Never destroyed: sources on scene objects may be torn down during static destruction,
// after any ordinary static would be gone.
State& S() {
  static State* s = new State;
  return *s;
}

bool IsWav(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".wav";
}

// A clip longer than a few minutes is not one of ours; refusing it keeps a stray file from
// filling memory.
constexpr size_t CLIP_READ_LIMIT = 64u << 20;

const AudioClip* LoadFile(const fs::path& file) {
  State& s = S();
  const std::string key = file.lexically_normal().string();
  if (auto it = s.clips.find(key); it != s.clips.end()) return it->second.get();
  std::unique_ptr<AudioClip> clip;
  // Read in one go: the clips are most of the files read at start-up.
  std::string error;
  std::optional<std::string> bytes = Files::ReadText(file.string(), &error, CLIP_READ_LIMIT);
  if (!bytes) {
    std::fprintf(stderr, "audio: %s: cannot be read (%s)\n", key.c_str(), error.c_str());
  } else {
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    clip = AudioClip::FromWav(file.stem().string(), view, error);
    if (!clip) std::fprintf(stderr, "audio: %s: %s\n", key.c_str(), error.c_str());
  }
  if (clip && s.backend) s.backend->PrepareClip(*clip);
  const AudioClip* out = clip.get();
  s.clips.emplace(key, std::move(clip));
  return out;
}

}  // namespace

void Audio::Init(bool headless) {
  if (headless) {
    Init(std::make_unique<SilentAudioBackend>());
    return;
  }
  std::string error;
  std::unique_ptr<AudioBackend> out = OpenSdlMixerBackend(error);
  if (!out) {
    std::fprintf(stderr, "audio: no sound output (%s); the game goes on without sound\n",
                 error.c_str());
    out = std::make_unique<SilentAudioBackend>();
  }
  Init(std::move(out));
}

void Audio::Init(std::unique_ptr<AudioBackend> backend) {
  State& s = S();
  DetachSources();
  s.backend.reset();  // close the old output before a new one opens the device
  s.backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  s.appPaused = false;
  for (auto& [file, clip] : s.clips)
    if (clip) s.backend->PrepareClip(*clip);
}

void Audio::Update(float unscaledDt) {
  State& s = S();
  if (s.appPaused) return;
  const float dt = std::max(0.0f, unscaledDt);
  backend().Advance(dt);
  // Sources never create or destroy sources while ticking, but index anyway.
  for (size_t i = 0; i < s.sources.size(); ++i) s.sources[i]->Tick(dt);
}

void Audio::Shutdown() {
  State& s = S();
  DetachSources();
  s.backend.reset();
  s.appPaused = false;
}

AudioBackend& Audio::backend() {
  State& s = S();
  if (!s.backend) Init(std::make_unique<SilentAudioBackend>());
  return *s.backend;
}

std::string_view Audio::backendName() { return backend().name(); }

const AudioClip* Audio::LoadClip(std::string_view path) {
  std::optional<std::string> file = Resources::Locate(path, {".wav", ".WAV"});
  if (!file) {
    // Remember the miss under the resource path, so the message appears once.
    State& s = S();
    std::string key = "?" + std::string(path);
    if (!s.clips.count(key)) {
      std::fprintf(stderr, "audio: %s: no such sound clip (.wav) under the resource roots\n",
                   std::string(path).c_str());
      s.clips.emplace(key, nullptr);
    }
    return nullptr;
  }
  return LoadFile(*file);
}

std::vector<Audio::FolderEntry> Audio::LoadFolder(std::string_view folder) {
  std::vector<FolderEntry> out;
  std::set<std::string> seen;
  for (const std::string& root : Resources::Roots()) {
    const fs::path dir = fs::path(root) / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.is_regular_file(ec) && entry.path().filename().string().rfind('.', 0) != 0)
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      std::string name = f.stem().string();
      if (!seen.insert(name).second) continue;
      const AudioClip* clip = nullptr;
      if (IsWav(f)) clip = LoadFile(f);
      else std::fprintf(stderr, "audio: %s: not a WAV sound clip\n", f.string().c_str());
      out.push_back({std::move(name), clip});
    }
  }
  std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return out;
}

void Audio::SetApplicationPaused(bool paused) {
  State& s = S();
  if (s.appPaused == paused) return;
  if (paused) {
    for (AudioSource* src : s.sources) src->ApplicationPause(true);
    s.appPaused = true;
  } else {
    s.appPaused = false;
    for (AudioSource* src : s.sources) src->ApplicationPause(false);
  }
}

bool Audio::applicationPaused() { return S().appPaused; }

void Audio::DetachSources() {
  for (AudioSource* src : S().sources) {
    if (src->voice_ && S().backend) S().backend->StopVoice(src->voice_);
    src->BackendGone();
  }
}

void Audio::Register(AudioSource* source) { S().sources.push_back(source); }

void Audio::Unregister(AudioSource* source) {
  auto& v = S().sources;
  if (auto it = std::find(v.begin(), v.end(), source); it != v.end()) v.erase(it);
}

}  // namespace eng
