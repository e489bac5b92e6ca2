// The shipped sound clips: every name the game plays exists in "music/", decodes, has a
// sensible length and level, is clean (no clipping, no DC) and, for the loops, repeats
// without a seam. The synthesizer writes the same bytes every time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/audio/AudioSystem.h"

namespace {

namespace fs = std::filesystem;

struct Expect {
  std::string name;
  float minLength, maxLength;
  bool loop;
};

// Every effect the game plays, with its numbered variants.
std::vector<Expect> AllSounds() {
  std::vector<Expect> v = {
      {"btn", 0.05f, 0.5f, false},          {"link", 0.1f, 1.0f, false},
      {"speedUp", 0.6f, 2.5f, false},       {"impact", 0.3f, 2.0f, false},
      {"gold", 0.15f, 1.2f, false},         {"gold_in", 0.1f, 1.0f, false},
      {"sfx_game_countdown", 2.0f, 3.2f, false},
      {"start", 0.3f, 2.0f, false},         {"sfx_countdown", 0.1f, 1.0f, false},
      {"levelcomplete", 1.5f, 5.0f, false}, {"sfx_score", 0.6f, 2.0f, false},
      {"reward_gold", 0.5f, 3.0f, false},   {"unlock", 0.5f, 4.0f, false},
      {"whoosh", 0.3f, 1.5f, false},
  };
  // A drift loop ends with its effect, twice the clip's length after the start: the loops
  // must be long enough for a whole drift round a post.
  for (int n : {0, 1}) {
    v.push_back({AudioSystem::Format(AudioSystem::SFX_DRIFT_LONG, n), 2.5f, 4.0f, true});
    v.push_back({AudioSystem::Format(AudioSystem::SFX_DRIFT_SHORT, n), 1.8f, 3.0f, true});
  }
  for (int n : {0, 1, 2}) {
    v.push_back({AudioSystem::Format(AudioSystem::SFX_PASS, n), 0.8f, 4.0f, false});
    v.push_back({AudioSystem::Format(AudioSystem::SFX_CRY, n), 0.3f, 1.5f, false});
  }
  return v;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sq = 0.0;
  for (size_t i = from; i < to; ++i) sq += (s[i] / 32768.0) * (s[i] / 32768.0);
  return std::sqrt(sq / static_cast<double>(std::max<size_t>(1, to - from)));
}

double Db(double x) { return 20.0 * std::log10(x + 1e-12); }

TEST(AudioClipsTest, EverySoundExistsAndIsCleanAndAudible) {
  for (const Expect& e : AllSounds()) {
    SCOPED_TRACE(e.name);
    const eng::AudioClip* clip = eng::Audio::LoadClip("music/" + e.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_GE(clip->length(), e.minLength);
    EXPECT_LE(clip->length(), e.maxLength);
    const std::vector<int16_t>& s = clip->samples();
    const size_t n = s.size();
    ASSERT_GT(n, 100u);
    const double rms = Rms(s, 0, n);
    EXPECT_GT(Db(rms), -30.0) << "too quiet to hear on a phone";
    int peak = 0;
    double mean = 0.0;
    for (int16_t v : s) {
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      mean += v / 32768.0;
    }
    mean /= static_cast<double>(n);
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(Db(peak / 32768.0), -6.0) << "mastered too low";
    EXPECT_LT(std::fabs(mean), 0.002) << "DC offset";
    if (e.loop) {
      // Across the seam the wave steps no more than it does inside the clip...
      std::vector<int> steps;
      for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
      std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
      int p99 = steps[steps.size() * 99 / 100];
      EXPECT_LE(std::abs(s[0] - s[n - 1]), p99) << "audible seam";
      // ...and the level does not jump between the end and the start.
      size_t tenth = n / 10;
      EXPECT_NEAR(Db(Rms(s, 0, tenth)), Db(Rms(s, n - tenth, n)), 2.0);
    } else {
      // One-shots start and end in silence, so they never click.
      EXPECT_LT(std::abs(s.front()), 300);
      EXPECT_LT(Rms(s, n - 220, n), 0.01) << "ends abruptly";
      // ...and sound at once: a late onset would lag behind the tap or hit it belongs to.
      size_t onset = 0;
      while (onset < n && std::abs(static_cast<int>(s[onset])) < peak / 10) ++onset;
      EXPECT_LT(static_cast<double>(onset) / clip->frequency(), 0.05) << "starts late";
    }
  }
}

TEST(AudioClipsTest, EveryClipPlaysByName) {
  char tmpl[] = "/tmp/zorvan-sfxprefs-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  eng::Paths::SetDataDir(tmpl);
  eng::Prefs::Reload();
  eng::Audio::Init(true);
  AudioSystem::Init();
  for (const Expect& e : AllSounds()) {
    auto it = AudioSystem::allMusic.find(e.name);
    ASSERT_NE(it, AudioSystem::allMusic.end()) << e.name;
    ASSERT_NE(it->second, nullptr) << e.name;
    SfxHandle h = AudioSystem::PlayOneShotEffect(e.name);
    ASSERT_TRUE(h) << e.name;
    EXPECT_TRUE(h->AS->isPlaying()) << e.name;
    EXPECT_FLOAT_EQ(h->totalTime, 2.0f * it->second->length()) << e.name;
  }
  EXPECT_EQ(AudioSystem::instance.sfxs.size(), AllSounds().size());
  eng::Scene::Current().Clear();
  eng::Audio::Shutdown();
  eng::Paths::SetDataDir("");
  eng::Prefs::Reload();
  fs::remove_all(tmpl);
}

TEST(AudioClipsTest, SynthesizerIsDeterministic) {
  const fs::path tool = fs::path(ZORVAN_BUILD_DIR) / "tools/sfxsynth/sfxsynth";
  ASSERT_TRUE(fs::exists(tool)) << tool;
  char tmpl[] = "/tmp/zorvan-sfx-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  for (const char* name : {"drift_long_0", "impact", "cry1"}) {
    std::string cmd = tool.string() + " --out " + dir + " --only " + name;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto read = [](const fs::path& p) {
      std::ifstream in(p, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::string fresh = read(fs::path(dir) / (std::string(name) + ".wav"));
    std::string built = read(fs::path(ZORVAN_GEN_ASSET_DIR) / "music" / (std::string(name) + ".wav"));
    EXPECT_FALSE(fresh.empty()) << name;
    EXPECT_TRUE(fresh == built) << name << " differs from the build's copy";
  }
  fs::remove_all(dir);
}

}  // namespace
