// The desktop's Pause and sound keys in a real race, through the engine's input as a pressed
// key or controller button arrives.

#include <gtest/gtest.h>

#include "engine/app/AppConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/GameOptions.h"
#include "game/audio/AudioSystem.h"
#include "game/input/DesktopControls.h"
#include "game/persistence/Storage.h"
#include "game/race/GameDrift.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/GamePanel.h"
#include "game/vehicles/AE86Widget.h"
#include "tests/support/RaceHarness.h"

namespace {

GameOptions Endless() {
  GameOptions game;
  game.mode = "endless";
  return game;
}

// A fixed seed gives the same race on each run, so the frame limits in these tests do not depend
// on chance.
eng::AppConfig Seeded() {
  eng::AppConfig c;
  c.seed = 41u;
  return c;
}

// Usable only once the harness has brought up the UI; there is no check for a missing manager.
GamePanel* Hud() { return UIManager::selfInstance->gamePanel; }

// How far the car has come, as the sum of its two lengths, or -1 when there is no race or no car.
float Progress() {
  AE86Widget* car = GameDrift::main ? GameDrift::main->mAE86 : nullptr;
  return car ? car->anchStartLen + car->anchMvLen : -1.0f;
}

// Holds the key for one frame and leaves it released for another, so a second Press of the same
// key arrives as a new press and not as a held key.
void Press(RaceHarness& h, eng::Key key) {
  eng::Input::InjectKey(key, true);
  h.Frames(1);
  eng::Input::InjectKey(key, false);
  h.Frames(1);
}

TEST(DesktopControls, PauseHoldsTheRaceAndResumesItThroughTheCountdown) {
  RaceHarness h(Endless(), Seeded());
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.Until([] { return GameDrift::main && GameDrift::main->status == GameDrift::RUN; }, 600));
  // Not during the start's countdown tail: wait until the HUD takes a pause.
  ASSERT_TRUE(h.Until([] { return !Hud()->isEnd; }, 300));
  h.Frames(20);

  Press(h, eng::Key::P);
  EXPECT_EQ(GameDrift::main->status, GameDrift::STOP);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  EXPECT_TRUE(Hud()->isEnd) << "no second pause or settings while paused";
  float stopped = Progress();
  h.Frames(120);
  // Exact equality is right for these floats, because with a time scale of 0 nothing may be added
  // to the distance at all.
  EXPECT_EQ(Progress(), stopped) << "the car stands while paused";

  // The controller's Start resumes: the countdown runs, then the race goes on.
  eng::Input::InjectPadButton(eng::PadButton::Start, true);
  h.Frames(1);
  eng::Input::InjectPadButton(eng::PadButton::Start, false);
  h.Frames(3);
  // The next Press uses up two frames. Without enough countdown left it would land in the running
  // race and the check after it would prove nothing.
  ASSERT_GT(Hud()->countdownTim * 60.0f, 10.0f);
  EXPECT_EQ(GameDrift::main->status, GameDrift::STOP) << "counting down";
  Press(h, eng::Key::P);
  EXPECT_EQ(GameDrift::main->status, GameDrift::STOP) << "a pause key during the countdown does nothing";
  ASSERT_TRUE(h.Until([] { return GameDrift::main->status == GameDrift::RUN; }, 300));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  h.Frames(30);
  EXPECT_GT(Progress(), stopped) << "the race goes on";
}

TEST(DesktopControls, SoundKeyTurnsTheStoredSwitchOver) {
  RaceHarness h(Endless(), Seeded());
  ASSERT_TRUE(h.ok());
  AudioSystem::isSound = true;
  eng::GameObject* go = eng::Scene::Current().FindObject("DesktopControls", true);
  ASSERT_NE(go, nullptr);
  DesktopControls* controls = go->GetComponent<DesktopControls>();
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->note(), "");
  Press(h, eng::Key::M);
  EXPECT_FALSE(AudioSystem::isSound);
  // The fallback is the opposite of the expected value, so a switch that was never stored fails
  // here. The second read below uses "false" for the same reason.
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), "false");
  EXPECT_EQ(controls->note(), "SOUND: OFF") << "the player sees what the key did";
  // Two frames beyond the note's time absorb rounding in the frame count.
  h.Frames(static_cast<int>(DesktopControls::NOTE_SECONDS * 60.0f) + 2);
  EXPECT_EQ(controls->note(), "") << "and the note goes";
  EXPECT_FALSE(AudioSystem::PlayOneShotEffect("btn").alive()) << "no new effect with the sound off";
  Press(h, eng::Key::M);
  EXPECT_TRUE(AudioSystem::isSound);
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "false"), "true");
  EXPECT_EQ(controls->note(), "SOUND: ON");
  EXPECT_TRUE(AudioSystem::PlayOneShotEffect("btn").alive()) << "effects play again";
}

}  // namespace
