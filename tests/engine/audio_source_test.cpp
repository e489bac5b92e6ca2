// Audio sources on the silent output: how long a clip sounds, delayed starts, loops,
// pauses, volume, and what ends a sound (stop, destroy, application pause).

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Scene.h"

namespace {

using eng::Audio;
using eng::AudioClip;
using eng::AudioSource;

// Makes a mono clip at 44100 Hz, so 0.5 s is 22050 samples. The sawtooth runs from -15000 to
// 14700, within 16 bits.
std::unique_ptr<AudioClip> Tone(double seconds) {
  const size_t frames = static_cast<size_t>(seconds * 44100.0);
  std::vector<int16_t> s(frames);
  for (size_t i = 0; i < frames; ++i) s[i] = static_cast<int16_t>((i % 100) * 300 - 15000);
  return std::make_unique<AudioClip>("tone", 44100, 1, std::move(s));
}

// Runs one source with a one-second clip on the silent output. Time moves only through `Run`, so
// the results do not depend on the machine's speed.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto out = std::make_unique<eng::SilentAudioBackend>();
    // Keeps a plain pointer for looking at voices, taken before ownership moves to Audio. It may
    // be used only while that output is the one in place.
    silent_ = out.get();
    Audio::Init(std::move(out));
    src_.SetClip(clip_.get());
  }
  void TearDown() override {
    src_.Stop();
    Audio::Shutdown();
  }
  // Steps of 0.25 s add up exactly, so lengths can be compared without slack.
  void Run(int steps, float dt = 0.25f) {
    for (int i = 0; i < steps; ++i) Audio::Update(dt);
  }

  // Declared before `src_`, so the clip is destroyed after the source that points at it.
  std::unique_ptr<AudioClip> clip_ = Tone(1.0);
  eng::SilentAudioBackend* silent_ = nullptr;
  AudioSource src_;
};

// Three steps reach 0.75 s and the fourth reaches the clip's end at 1.0 s. The same update must
// free the voice and reset the source's id to 0.
TEST_F(AudioSourceTest, ClipSoundsForItsLengthThenStops) {
  EXPECT_FLOAT_EQ(clip_->length(), 1.0f);
  src_.Play();
  EXPECT_TRUE(src_.isPlaying());
  Run(3);
  EXPECT_TRUE(src_.isPlaying());
  EXPECT_FLOAT_EQ(src_.time(), 0.75f);
  Run(1);
  EXPECT_FALSE(src_.isPlaying());
  EXPECT_EQ(silent_->activeVoices(), 0u);
  EXPECT_EQ(src_.voice(), 0);
}

// Without a restart the second three steps would reach 1.5 s, past the end. The single active
// voice shows that the first one was released, not left to sound underneath.
TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
  src_.Play();
  Run(3);
  src_.Play();
  EXPECT_FLOAT_EQ(src_.time(), 0.0f);
  Run(3);
  EXPECT_TRUE(src_.isPlaying());
  EXPECT_EQ(silent_->activeVoices(), 1u);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsItsPosition) {
  src_.SetLoop(true);
  src_.Play();
  // 2.5 s into a one-second clip is two full passes and half of a third, so the position reads
  // 0.5.
  Run(10);
  EXPECT_TRUE(src_.isPlaying());
  EXPECT_FLOAT_EQ(src_.time(), 0.5f);
  // Turning the loop off lets the current pass play out.
  src_.SetLoop(false);
  Run(1);
  EXPECT_TRUE(src_.isPlaying());
  Run(1);
  EXPECT_FALSE(src_.isPlaying());
}

// The delay uses up two steps, and the voice begins at position 0 on the second. The clip then
// still needs its full four steps to end.
TEST_F(AudioSourceTest, PlayDelayedWaitsThenPlaysTheWholeClip) {
  src_.PlayDelayed(0.5f);
  EXPECT_TRUE(src_.isPlaying()) << "a scheduled sound counts as playing";
  EXPECT_EQ(src_.voice(), 0);
  Run(1);
  EXPECT_EQ(src_.voice(), 0);
  Run(1);
  EXPECT_NE(src_.voice(), 0);
  EXPECT_FLOAT_EQ(src_.time(), 0.0f);
  Run(3);
  EXPECT_TRUE(src_.isPlaying());
  Run(1);
  EXPECT_FALSE(src_.isPlaying());
}

TEST_F(AudioSourceTest, DelayEndingInsideAFrameStartsPartWayIn) {
  src_.PlayDelayed(0.3f);
  Run(2);  // 0.5 s: the clip has sounded for 0.2 s of it
  // Needs a tolerance because 0.3 has no exact binary form, unlike the 0.25 s steps.
  EXPECT_NEAR(src_.time(), 0.2f, 1e-5f);
  EXPECT_NEAR(silent_->VoicePosition(src_.voice()), 0.2, 1e-5);
  Run(3);  // 1.25 s: 0.95 s in
  EXPECT_TRUE(src_.isPlaying());
  // Now 1.5 s have gone by, 1.2 s after the start, which is past the clip's end.
  Run(1);
  EXPECT_FALSE(src_.isPlaying());
}

TEST_F(AudioSourceTest, ZeroOrNegativeDelayPlaysAtOnce) {
  for (float d : {0.0f, -1.0f}) {
    src_.PlayDelayed(d);
    EXPECT_NE(src_.voice(), 0) << d;
  }
}

// The paused voice keeps its slot in the output, so the active count stays at 1 for the whole 2 s.
// After resuming at 0.25 s, two steps reach 0.75 s and the third ends the clip.
TEST_F(AudioSourceTest, PauseHoldsPositionAndUnPauseGoesOn) {
  src_.Play();
  Run(1);
  src_.Pause();
  EXPECT_FALSE(src_.isPlaying());
  EXPECT_TRUE(src_.isPaused());
  Run(8);
  EXPECT_FLOAT_EQ(src_.time(), 0.25f);
  EXPECT_EQ(silent_->activeVoices(), 1u);
  src_.UnPause();
  EXPECT_TRUE(src_.isPlaying());
  Run(2);
  EXPECT_TRUE(src_.isPlaying());
  Run(1);
  EXPECT_FALSE(src_.isPlaying());
}

// Time spent paused does not count towards the delay: after 2 s on hold, the full two steps are
// still needed.
TEST_F(AudioSourceTest, PauseHoldsADelayToo) {
  src_.PlayDelayed(0.5f);
  src_.Pause();
  Run(8);
  EXPECT_EQ(src_.voice(), 0);
  src_.UnPause();
  Run(1);
  EXPECT_EQ(src_.voice(), 0);
  Run(1);
  EXPECT_NE(src_.voice(), 0);
}

// A stopped source must not remember a pause, and UnPause must not start a sound that was never
// played.
TEST_F(AudioSourceTest, PauseOnAStoppedSourceDoesNothing) {
  src_.Pause();
  EXPECT_FALSE(src_.isPaused());
  src_.UnPause();
  EXPECT_FALSE(src_.isPlaying());
}

TEST_F(AudioSourceTest, StopReleasesTheVoice) {
  src_.SetLoop(true);
  src_.Play();
  src_.Stop();
  EXPECT_FALSE(src_.isPlaying());
  EXPECT_EQ(silent_->activeVoices(), 0u);
  // A stop also cancels a pending delayed start.
  src_.PlayDelayed(0.25f);
  src_.Stop();
  // One second is well past the cancelled delay, so a start left pending would show up as a voice.
  Run(4);
  EXPECT_EQ(silent_->activeVoices(), 0u);
}

// Values outside 0 to 1 are clamped in the source, so 2.0 is stored and sent as 1.0. Each change
// must reach the voice already playing, without another Play.
TEST_F(AudioSourceTest, VolumeIsClampedAndReachesTheVoice) {
  src_.Play();
  struct Case {
    float set, expect;
  } cases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
  for (const Case& c : cases) {
    src_.SetVolume(c.set);
    EXPECT_FLOAT_EQ(src_.volume(), c.expect);
    EXPECT_FLOAT_EQ(silent_->VoiceVolume(src_.voice()), c.expect);
  }
  // A new voice starts at the source's volume.
  src_.Play();
  EXPECT_FLOAT_EQ(silent_->VoiceVolume(src_.voice()), 0.25f);
}

TEST_F(AudioSourceTest, NoClipMeansNothingPlays) {
  AudioSource empty;
  empty.Play();
  empty.PlayDelayed(0.1f);
  Run(2);
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_EQ(silent_->activeVoices(), 0u);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldSound) {
  auto other = Tone(0.5);
  src_.Play();
  src_.SetClip(other.get());
  EXPECT_FALSE(src_.isPlaying());
  src_.Play();
  // Half a second is the full length of the new clip; the old one would still be sounding.
  Run(2);
  EXPECT_FALSE(src_.isPlaying());
}

// The application's pause is kept apart from each source's own. Eight steps leave `src_` at 0, so
// it needs all four steps afterwards to finish, while `second` stays where the game left it.
TEST_F(AudioSourceTest, ApplicationPauseHoldsEverySource) {
  AudioSource second;
  second.SetClip(clip_.get());
  src_.Play();
  second.Play();
  second.Pause();
  Audio::SetApplicationPaused(true);
  Run(8);
  EXPECT_FLOAT_EQ(src_.time(), 0.0f);
  Audio::SetApplicationPaused(false);
  // The one the game paused stays paused; the other goes on.
  EXPECT_TRUE(src_.isPlaying());
  EXPECT_TRUE(second.isPaused());
  Run(3);
  EXPECT_TRUE(src_.isPlaying());
  Run(1);
  EXPECT_FALSE(src_.isPlaying());
  EXPECT_FLOAT_EQ(second.time(), 0.0f);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSound) {
  // The current scene is shared by tests, so an object made in it has to be destroyed again before
  // the test ends.
  eng::Scene& scene = eng::Scene::Current();
  eng::GameObject* go = scene.CreateObject("speaker");
  auto* src = go->AddComponent<AudioSource>();
  src->SetClip(clip_.get());
  src->SetLoop(true);
  src->Play();
  EXPECT_EQ(silent_->activeVoices(), 1u);
  scene.DestroyImmediate(go);
  EXPECT_EQ(silent_->activeVoices(), 0u);
  Run(1);  // no source left behind to tick
}

TEST_F(AudioSourceTest, DeactivatingTheObjectSilencesIt) {
  eng::Scene& scene = eng::Scene::Current();
  eng::GameObject* go = scene.CreateObject("speaker");
  auto* src = go->AddComponent<AudioSource>();
  src->SetClip(clip_.get());
  src->Play();
  go->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(silent_->activeVoices(), 0u);
  scene.DestroyImmediate(go);
}

TEST_F(AudioSourceTest, ReplacingTheOutputStopsSourcesSafely) {
  src_.SetLoop(true);
  src_.Play();
  // From here on `silent_` still points at the first output, so the rest of the test asks only
  // `src_`.
  Audio::Init(std::make_unique<eng::SilentAudioBackend>());
  EXPECT_FALSE(src_.isPlaying());
  EXPECT_EQ(src_.voice(), 0);
  src_.Play();
  EXPECT_TRUE(src_.isPlaying());
  // TearDown stops the source and shuts Audio down once more, so both calls must also work with
  // the output already closed.
  Audio::Shutdown();
  EXPECT_FALSE(src_.isPlaying());
}

}  // namespace
