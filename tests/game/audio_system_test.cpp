// The sound-effect player: the switch, the shared throttle, effect lifetimes in game time,
// pausing, handles that outlive their effect, and names that are not sound clips.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "game/audio/AudioSystem.h"
#include "game/persistence/Storage.h"
#include "tests/support/SceneReset.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using eng::Time;

// Runs the sound-effect player on small WAV files written into a temporary folder, so clip lengths
// are known and effect lifetimes can be counted in frames. The fixture points the data and
// resource folders there before AudioSystem::Init loads the clips, and Frames then moves time,
// scene and audio on in 0.05 s steps. Tests start effects, hold them by SfxHandle and compare the
// handle, the list of live effects and the parent's children as time passes. The player's state is
// static, so SetUp and TearDown reset what one test could hand to the next.
void WriteWav(const fs::path& file, double seconds) {
  const uint32_t frames = static_cast<uint32_t>(seconds * 44100.0);
  const uint32_t bytes = frames * 2;
  std::string b = "RIFF";
  // WAV fields are little-endian, so the lowest byte goes first whatever the host's byte order.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<char>(v >> (8 * i))); };
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36. A 0.25 s clip has 11025 frames, 22050 data bytes and 22086 here.
  u32(36 + bytes);
  b += "WAVEfmt ";
  u32(16);
  // PCM, then one channel; the byte rate below is 44100 frames of 2 bytes, 88200.
  u16(1);
  u16(1);
  u32(44100);
  u32(88200);
  u16(2);
  u16(16);
  b += "data";
  u32(bytes);
  // A sawtooth from 0 to 49 * 400 = 19600, which stays inside a signed 16-bit sample.
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 50) * 400));
  // The stream does not create folders, so they must exist before it opens the file.
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << b;
}

class AudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.str();
    eng::Paths::SetDataDir(dir_ + "/data");
    eng::Prefs::Reload();
    Storage::Init();
    // A music folder of our own: clip lengths the tests can count on.
    WriteWav(fs::path(dir_) / "res/music/one.wav", 1.5);
    WriteWav(fs::path(dir_) / "res/music/short.wav", 0.25);
    std::ofstream(fs::path(dir_) / "res/music/readme.txt") << "not a sound";
    // The roots are global; TearDown puts these back.
    oldRoots_ = eng::Resources::Roots();
    eng::Resources::SetRoots({dir_ + "/res"});
    ResetEngineState();
    Time::SetFixedStep(0.05f);
    eng::Audio::Init(true);
    // A start time left by an earlier test could make the throttle refuse the first effect here.
    AudioSystem::lastPlayTime = 0.0;
    AudioSystem::Init();
    Frames(4);  // 0.2 s in: clear of the throttle's starting value
  }
  void TearDown() override {
    ResetEngineState();
    eng::Audio::Shutdown();
    eng::Resources::SetRoots(oldRoots_);
    eng::Paths::SetDataDir("");
    eng::Prefs::Reload();
    // A test that stops early with the switch off must not leave it off for others in the same
    // process.
    AudioSystem::isSound = true;
  }
  // One frame of 0.05 s real time, in the engine's order.
  void Frames(int n) {
    eng::Scene& scene = eng::Scene::Current();
    for (int i = 0; i < n; ++i) {
      // The fixed step from SetUp decides the frame's length, so the 0 passed here does not stop
      // time.
      Time::Advance(0.0f);
      scene.RunStart();
      scene.RunUpdate();
      scene.RunLateUpdate();
      scene.Flush();
      // Audio runs on unscaled time: a time scale of 0 freezes effect lifetimes but not this
      // clock.
      eng::Audio::Update(Time::unscaledDeltaTime());
    }
  }
  size_t Live() const { return AudioSystem::instance.sfxs.size(); }

  std::string dir_;

  TempDataDir tmp_{"sfxsys"};  // removed with the fixture
  std::vector<std::string> oldRoots_;
};

TEST_F(AudioSystemTest, InitLoadsEveryAssetAndMakesTheParent) {
  ASSERT_EQ(AudioSystem::allMusic.size(), 3u);
  EXPECT_NE(AudioSystem::allMusic.at("one"), nullptr);
  // A file that is not a clip still gets an entry, with a null clip, so finding the name is not
  // enough to play it.
  EXPECT_EQ(AudioSystem::allMusic.at("readme"), nullptr);
  eng::GameObject* parent = AudioSystem::instance.sfxGo;
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->name(), "sfx");
  EXPECT_TRUE(AudioSystem::isSound) << "a fresh install has the sound on";
}

TEST_F(AudioSystemTest, AnEffectPlaysUnderTheParentAndEndsAfterTwiceItsLength) {
  SfxHandle h = AudioSystem::PlayOneShotEffect("one");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->gameObject()->parent(), AudioSystem::instance.sfxGo);
  EXPECT_FLOAT_EQ(h->totalTime, 3.0f);
  ASSERT_NE(h->AS, nullptr);
  EXPECT_TRUE(h->AS->isPlaying());
  EXPECT_FALSE(h->AS->loop());
  EXPECT_FLOAT_EQ(h->AS->volume(), 1.0f);
  EXPECT_EQ(Live(), 1u);
  // Even a looping source is removed when its lifetime is used up.
  h->AS->SetLoop(true);
  // The lifetime of 3 s is 60 frames of 0.05 s: alive after 59, gone on the next.
  Frames(59);
  EXPECT_TRUE(h);
  EXPECT_EQ(Live(), 1u);
  Frames(1);
  EXPECT_FALSE(h) << "3 s of game time after the start";
  EXPECT_EQ(Live(), 0u);
  EXPECT_TRUE(AudioSystem::instance.sfxGo->children().empty()) << "the object is destroyed";
}

TEST_F(AudioSystemTest, LifetimeRunsOnScaledTimeAndStandsStillAtScaleZero) {
  SfxHandle h = AudioSystem::PlayOneShotEffect("short");  // lifetime 0.5 s
  Time::SetTimeScale(0.0f);
  Frames(40);
  EXPECT_TRUE(h);
  Time::SetTimeScale(0.5f);
  // At half speed a frame counts 0.025 s, so 0.5 s takes 20 frames; the 40 frozen ones added
  // nothing.
  Frames(19);
  EXPECT_TRUE(h);
  Frames(1);
  EXPECT_FALSE(h);
}

TEST_F(AudioSystemTest, ThrottledEffectsShareOneClock) {
  ASSERT_TRUE(AudioSystem::PlayOneShotEffect("short", true, 0.1f));
  Frames(1);  // 0.05 s later: refused, whatever the name
  // A refusal must not move the clock either, or the throttled call one frame later would see only
  // 0.05 s and be refused too.
  EXPECT_FALSE(AudioSystem::PlayOneShotEffect("short", true, 0.1f));
  EXPECT_FALSE(AudioSystem::PlayOneShotEffect("one", true, 0.1f));
  // Unthrottled effects neither wait for nor move the clock.
  EXPECT_TRUE(AudioSystem::PlayOneShotEffect("one"));
  Frames(1);  // 0.1 s after the first
  EXPECT_TRUE(AudioSystem::PlayOneShotEffect("one", true, 0.1f));
  // A longer throttle (the skins screen's 0.8 s) measures from the same start.
  Frames(8);
  // 0.4 s since the last accepted throttled start; the next 8 frames bring it to 0.8 s, which is
  // enough.
  EXPECT_FALSE(AudioSystem::PlayOneShotEffect("short", true, 0.8f));
  Frames(8);
  EXPECT_TRUE(AudioSystem::PlayOneShotEffect("short", true, 0.8f));
}

TEST_F(AudioSystemTest, ThrottleClockStandsStillWhileTimeIsFrozen) {
  ASSERT_TRUE(AudioSystem::PlayOneShotEffect("short", true, 0.1f));
  Time::SetTimeScale(0.0f);
  // 1.5 s of real time, but none on the throttle's clock. The two frames after the thaw supply the
  // 0.1 s.
  Frames(30);
  EXPECT_FALSE(AudioSystem::PlayOneShotEffect("short", true, 0.1f));
  Time::SetTimeScale(1.0f);
  Frames(2);
  EXPECT_TRUE(AudioSystem::PlayOneShotEffect("short", true, 0.1f));
}

TEST_F(AudioSystemTest, SwitchOffRefusesNewEffectsAndIsStored) {
  SfxHandle before = AudioSystem::PlayOneShotEffect("one");
  ASSERT_TRUE(before);
  AudioSystem::SwitchSound(false);
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), "false");
  for (const char* name : {"one", "short", "readme", "missing"}) {
    EXPECT_FALSE(AudioSystem::PlayOneShotEffect(name)) << name;
    EXPECT_FALSE(AudioSystem::PlayOneShotEffect(name, true, 0.1f)) << name;
    EXPECT_FALSE(AudioSystem::playEffect(name)) << name;
  }
  // Switching off does not stop what is already playing; only the effect from before is left in
  // the list.
  EXPECT_EQ(Live(), 1u);
  // Pausing does nothing while the switch is off: the old effect plays out unpaused.
  AudioSystem::PauseSound();
  EXPECT_FALSE(before->isPause);
  EXPECT_TRUE(before->AS->isPlaying());
  // The stored switch survives a restart.
  AudioSystem::Init();
  EXPECT_FALSE(AudioSystem::isSound);
  AudioSystem::SwitchSound(true);
  AudioSystem::Init();
  EXPECT_TRUE(AudioSystem::isSound);
}

TEST_F(AudioSystemTest, PauseHoldsSoundAndLifetimeUntilResumed) {
  SfxHandle a = AudioSystem::PlayOneShotEffect("short");
  SfxHandle b = AudioSystem::PlayOneShotEffect("one");
  Frames(2);
  AudioSystem::PauseSound();
  AudioSystem::PauseSound();  // twice, then one resume: playing again
  EXPECT_TRUE(a->isPause);
  EXPECT_FALSE(a->AS->isPlaying());
  const float held = a->AS->time();
  // 2 s, four times the short effect's whole lifetime.
  Frames(40);
  EXPECT_TRUE(a) << "paused time does not count";
  EXPECT_FLOAT_EQ(a->curTime, 0.1f);
  EXPECT_FLOAT_EQ(a->AS->time(), held);
  AudioSystem::ResumeSound();
  EXPECT_FALSE(a->isPause);
  EXPECT_TRUE(a->AS->isPlaying());
  EXPECT_TRUE(b->AS->isPlaying());
  // 0.1 s before the pause and 0.4 s now use up the 0.5 s of a; b has 3 s and lives on.
  Frames(8);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
}

TEST_F(AudioSystemTest, ClipsStayInMemoryAfterInit) {
  // Playing never goes back to the disk: with the folder gone every clip still plays.
  fs::remove_all(fs::path(dir_) / "res/music");
  for (int i = 0; i < 3; ++i) {
    SfxHandle h = AudioSystem::playEffect(i == 1 ? "short" : "one");
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->AS->isPlaying());
    Frames(1);
  }
  // Only 0.15 s have passed, so even the short effect, with its 0.5 s, is still listed.
  EXPECT_EQ(Live(), 3u);
}

TEST_F(AudioSystemTest, NamesWithoutASoundClipReturnNone) {
  EXPECT_FALSE(AudioSystem::PlayOneShotEffect("readme")) << "an asset that is not a clip";
  EXPECT_FALSE(AudioSystem::PlayOneShotEffect("missing")) << "no asset at all";
  Frames(1);
  EXPECT_EQ(Live(), 0u);
  EXPECT_TRUE(AudioSystem::instance.sfxGo->children().empty()) << "nothing left behind";
}

TEST_F(AudioSystemTest, OwnerCanLoopRestartDelayedAndClear) {
  // What the car does with its drift sound.
  SfxHandle h = AudioSystem::PlayOneShotEffect("short");
  ASSERT_TRUE(h);
  h->AS->SetLoop(true);
  // The effect is already playing when it is handed out, so it is stopped before the delayed
  // start.
  h->AS->Stop();
  h->AS->PlayDelayed(0.12f);
  // Two frames reach 0.1 s, short of the 0.12 s delay; the third, at 0.15 s, starts the voice.
  Frames(2);
  EXPECT_EQ(h->AS->voice(), 0) << "still waiting at 0.1 s";
  Frames(1);
  EXPECT_NE(h->AS->voice(), 0);
  // 0.4 s in all, still within the effect's 0.5 s lifetime, so only looping is put to the test.
  Frames(5);  // past the clip's 0.25 s: looping
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->AS->isPlaying());
  h->AS->SetVolume(0.3f);
  h->Clear();
  // Clear empties the handle and the list at once, while the scene object is looked for only after
  // another frame.
  EXPECT_FALSE(h);
  EXPECT_EQ(h.get(), nullptr);
  EXPECT_EQ(Live(), 0u);
  // Clearing twice, or through a second handle, is harmless.
  SfxHandle again = h;
  EXPECT_FALSE(again);
  Frames(1);
  EXPECT_TRUE(AudioSystem::instance.sfxGo->children().empty());
}

TEST_F(AudioSystemTest, EffectsAreListedInStartOrderAndRemovedOnce) {
  SfxHandle a = AudioSystem::PlayOneShotEffect("one");
  SfxHandle b = AudioSystem::PlayOneShotEffect("short");
  SfxHandle c = AudioSystem::PlayOneShotEffect("one");
  ASSERT_EQ(Live(), 3u);
  EXPECT_EQ(AudioSystem::instance.sfxs[0], a->gameObject());
  EXPECT_EQ(AudioSystem::instance.sfxs[2], c->gameObject());
  b->Clear();
  ASSERT_EQ(Live(), 2u);
  // The later effect moves down from index 2 to 1, keeping the start order.
  EXPECT_EQ(AudioSystem::instance.sfxs[1], c->gameObject());
  // The handle is empty after Clear, so this passes null, which must leave the list as it is.
  AudioSystem::RemoveEffect(b.get() ? b->gameObject() : nullptr);
  EXPECT_EQ(Live(), 2u);
}

TEST_F(AudioSystemTest, ClearingTheSceneLeavesNoDanglingEffects) {
  SfxHandle h = AudioSystem::PlayOneShotEffect("one");
  eng::Scene::Current().Clear();
  // The handle notices that its effect went with the scene, though nobody called Clear on the
  // effect itself.
  EXPECT_FALSE(h);
  EXPECT_EQ(Live(), 0u);
  // The parent comes back with the next effect.
  SfxHandle next = AudioSystem::PlayOneShotEffect("one");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->gameObject()->parent()->name(), "sfx");
}

TEST(AudioSystemFormatTest, PutsTheNumberInPlaceOfTheMarker) {
  EXPECT_EQ(AudioSystem::Format(AudioSystem::SFX_DRIFT_LONG, 1), "drift_long_1");
  EXPECT_EQ(AudioSystem::Format(AudioSystem::SFX_PASS, 2), "pass2");
  EXPECT_EQ(AudioSystem::Format(AudioSystem::SFX_CRY, 0), "cry0");
  EXPECT_EQ(AudioSystem::Format("btn", 3), "btn") << "a name without the marker stays as it is";
}

}  // namespace
