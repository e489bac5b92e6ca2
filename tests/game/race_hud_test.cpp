// The race HUD in the game's own race scene: pause by the back key and by the application
// losing focus through the pause panel and the panel's ways on, pause during a tutorial
// prompt, one end per run, and pop-ups that do not
// outlive the run they belong to.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/AppConfig.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/sfxCtrl.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/track/Res.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/GamePanel.h"
#include "game/ui/menu/HowToPlayPanel.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/menu/SettingPanel.h"
#include "game/ui/race/PausePanel.h"
#include "game/vehicles/AE86Widget.h"
#include "tests/support/RaceHarness.h"
#include "tests/support/RecordingHost.h"

namespace {

constexpr int MINUTE = 3600;

GameOptions Level0(bool autoplay = false) {
  GameOptions g;
  g.mode = "level";
  g.level = 0;
  g.autoplay = autoplay;
  return g;
}

eng::AppConfig Seed5() {
  eng::AppConfig c;
  c.seed = 5;
  return c;
}

GamePanel* Hud() { return UIManager::selfInstance ? UIManager::selfInstance->gamePanel : nullptr; }

void PressBack(RaceHarness& h) {
  eng::Input::InjectKey(eng::Key::Escape, true);
  h.Frames(1);
  eng::Input::InjectKey(eng::Key::Escape, false);
  h.Frames(1);
}

PausePanel* PauseUp() { return UIManager::selfInstance->pausePanel; }

float Progress(const GameDrift* race) { return race->mAE86->anchStartLen + race->mAE86->anchMvLen; }

TEST(RaceHud, BackKeyAndFocusLossPauseARunningRaceOnly) {
  RaceHarness h(Level0(), Seed5());
  ASSERT_TRUE(h.ok());
  GameUser::Instance().guideStep = 2;  // past the tutorial
  GameDrift* race = h.race();
  GamePanel* hud = Hud();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(PauseUp(), nullptr);
  h.Frames(2);
  // During the start countdown neither pauses.
  ASSERT_TRUE(hud->cuntDown->activeSelf());
  PressBack(h);
  eng::SetApplicationPaused(true);
  h.Frames(1);
  eng::SetApplicationPaused(false);
  EXPECT_FALSE(hud->isPaused);
  EXPECT_FALSE(PauseUp()->gameObject()->activeInHierarchy());
  ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN && !hud->isEnd; }, MINUTE));

  h.Frames(30);
  PressBack(h);
  ASSERT_TRUE(hud->isPaused);
  EXPECT_TRUE(PauseUp()->gameObject()->activeInHierarchy());
  EXPECT_EQ(race->status, GameDrift::STOP);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  float at = Progress(race);
  h.Frames(120);
  EXPECT_EQ(Progress(race), at);
  // Back again is the pause panel's resume: it leaves, a countdown runs, then the race
  // runs on from where it stood.
  PressBack(h);
  ASSERT_TRUE(h.Until([&] { return !PauseUp()->gameObject()->activeInHierarchy(); }, MINUTE));
  EXPECT_FALSE(hud->isPaused);
  EXPECT_EQ(race->status, GameDrift::STOP) << "counting in";
  ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN && !hud->isEnd; }, MINUTE));
  h.Frames(30);
  EXPECT_GT(Progress(race), at);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);

  // The application going to the background pauses; coming back leaves the pause up.
  eng::SetApplicationPaused(true);
  h.Frames(1);
  eng::SetApplicationPaused(false);
  h.Frames(60);
  EXPECT_TRUE(hud->isPaused);
  EXPECT_TRUE(PauseUp()->gameObject()->activeInHierarchy());
  EXPECT_EQ(race->status, GameDrift::STOP);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
}

TEST(RaceHud, ThePausePanelLeadsToTheMenuAndToItsOverlaysAndBack) {
  RaceHarness h(Level0(), Seed5());
  ASSERT_TRUE(h.ok());
  GameUser::Instance().guideStep = 2;
  GameDrift* race = h.race();
  GamePanel* hud = Hud();
  UIManager* ui = UIManager::selfInstance;
  ASSERT_NE(ui->settingPanel, nullptr);
  ASSERT_NE(ui->meunPanel, nullptr);
  ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN && !hud->isEnd; }, MINUTE));
  AudioSystem::isSound = true;
  // A long effect playing when the race is paused: it holds while the pause panel is up.
  SfxHandle fx = AudioSystem::PlayOneShotEffect(Res::SFX_GAME_COUNTDOWN);
  ASSERT_TRUE(fx);
  PressBack(h);
  PausePanel* pause = PauseUp();
  ASSERT_TRUE(pause->gameObject()->activeInHierarchy());
  EXPECT_TRUE(fx->isPause);
  auto up = [](eng::Component* p) { return p->gameObject()->activeInHierarchy(); };

  // Settings replace the panel and come back to it; the back key's chain then holds the
  // pause panel's handler once, so one press resumes.
  h.Frames(30);
  pause->OnSetting();
  ASSERT_TRUE(h.Until([&] { return up(ui->settingPanel) && !up(pause); }, MINUTE));
  EXPECT_EQ(race->status, GameDrift::STOP);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  ASSERT_TRUE(fx);
  EXPECT_FALSE(fx->isPause) << "effects play while the settings are up";
  h.Frames(30);
  PressBack(h);
  ASSERT_TRUE(h.Until([&] { return up(pause) && !up(ui->settingPanel); }, MINUTE));
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  ASSERT_TRUE(fx);
  EXPECT_TRUE(fx->isPause) << "and hold again when the pause panel is back";

  // How-to-play opens over it; "got it" returns to it, still paused.
  h.Frames(30);
  pause->OnHowToPlay();
  ASSERT_TRUE(up(ui->howToPlayPanel));
  EXPECT_TRUE(pause->isEnd) << "the panel under an overlay takes no clicks";
  h.Frames(30);
  PressBack(h);
  ASSERT_TRUE(h.Until([&] { return !up(ui->howToPlayPanel); }, MINUTE));
  EXPECT_TRUE(up(pause));
  EXPECT_FALSE(pause->isEnd);
  EXPECT_EQ(race->status, GameDrift::STOP);

  // The menu button leaves the race: the menu is up with a fresh race prepared behind it.
  h.Frames(30);
  pause->OnRestart();
  ASSERT_TRUE(h.Until([&] { return up(ui->meunPanel); }, MINUTE));
  EXPECT_FALSE(up(pause));
  EXPECT_FALSE(up(hud));
  EXPECT_FALSE(hud->isPaused);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_EQ(race->status, GameDrift::NONE);
}

TEST(RaceHud, SettingsOverARunningRaceHoldItAndCountItBackIn) {
  RaceHarness h(Level0(), Seed5());
  ASSERT_TRUE(h.ok());
  GameUser::Instance().guideStep = 2;
  GameDrift* race = h.race();
  GamePanel* hud = Hud();
  UIManager* ui = UIManager::selfInstance;
  ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN && !hud->isEnd; }, MINUTE));
  h.Frames(30);
  hud->OnSetting();
  ASSERT_TRUE(ui->settingPanel->gameObject()->activeInHierarchy());
  EXPECT_EQ(race->status, GameDrift::STOP);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  float at = Progress(race);
  h.Frames(60);
  EXPECT_EQ(Progress(race), at) << "the race stands behind the settings";
  hud->OnPause();
  EXPECT_FALSE(PauseUp()->gameObject()->activeInHierarchy()) << "no pause over the settings";
  // Closing them returns to the HUD, which counts the race back in.
  PressBack(h);
  ASSERT_TRUE(h.Until([&] { return !ui->settingPanel->gameObject()->activeInHierarchy(); }, MINUTE));
  EXPECT_TRUE(hud->cuntDown->activeSelf());
  EXPECT_EQ(race->status, GameDrift::STOP);
  ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN && !hud->isEnd; }, MINUTE));
  h.Frames(30);
  EXPECT_GT(Progress(race), at);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

// What the HUD's template shows follows the race: the bar only in LEVEL mode with the level
// numbers at its ends ("MAX" on the last level), a marker per other car and no more, the
// score and the speed level on their labels.
TEST(RaceHud, TheTemplateShowsTheRaceItIsOn) {
  struct Case {
    const char* mode;
    int level;
    const char* start;
    const char* end;
  };
  for (const Case& c : {Case{"level", 29, "30", "MAX"}, Case{"level", 4, "5", "6"}, Case{"endless", 0, "", ""}}) {
    GameOptions g;
    g.mode = c.mode;
    g.level = c.level;
    RaceHarness h(g, Seed5());
    ASSERT_TRUE(h.ok());
    GameUser::Instance().guideStep = 2;
    GameDrift* race = h.race();
    GamePanel* hud = Hud();
    ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN && !hud->isEnd; }, MINUTE)) << c.mode;
    h.Frames(10);
    const bool level = std::string(c.mode) == "level";
    EXPECT_EQ(hud->goProgress->activeInHierarchy(), level) << c.mode;
    EXPECT_EQ(hud->labLv->text(), "S1");
    ASSERT_LT(hud->nowScore, 1000);
    EXPECT_EQ(hud->labScore->text(), std::to_string(hud->nowScore));
    hud->AddScore(1233);
    h.Frames(1);
    EXPECT_EQ(hud->labScore->text().find(','), hud->labScore->text().size() - 4) << hud->labScore->text();
    if (!level) continue;
    EXPECT_EQ(hud->labStart->text(), c.start);
    EXPECT_EQ(hud->labEnd->text(), c.end);
    size_t others = race->allAE86s.size() - 1;
    ASSERT_LT(others, hud->otherFlags.size());
    for (size_t i = 0; i < hud->otherFlags.size(); ++i)
      EXPECT_EQ(hud->otherFlags[i]->gameObject()->activeSelf(), i < others) << c.level << " marker " << i;
    EXPECT_GT(hud->SelfProgress(), 0.0f);
  }
}

TEST(RaceHud, ARevivedLevelRaceReportsItsStartAgainAndAnEndlessOneKeepsItsScore) {
  for (const char* mode : {"level", "endless"}) {
    GameOptions g;
    g.mode = mode;
    RaceHarness h(g, Seed5());
    ASSERT_TRUE(h.ok());
    GameUser::Instance().guideStep = 2;
    RecordingHost& noted = RecordingHost::Install();
    GameDrift* race = h.race();
    GamePanel* hud = Hud();
    ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN && !hud->isEnd; }, MINUTE));
    hud->AddScore(7);
    const int64_t score = hud->nowScore;
    race->GameFinish(false);
    h.Frames(2);
    hud->OnRevive();
    ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN && !hud->isEnd; }, MINUTE)) << mode;
    const bool level = std::string(mode) == "level";
    EXPECT_EQ(noted.Count(true, 110, "level" + std::to_string(GameUser::Instance().curLevel)), level ? 1 : 0) << mode;
    EXPECT_GE(hud->nowScore, score) << "a revive goes on counting";
    HostPlugin::Install(nullptr);
  }
}

// Over pale ice, ochre sand and black asphalt alike: every text of the HUD sits on a dark
// plate (or the speed badge) or floats with a dark outline all round.
TEST(RaceHud, EveryTextReadsOverAnyGround) {
  RaceHarness h(Level0(), Seed5());
  ASSERT_TRUE(h.ok());
  GamePanel* hud = Hud();
  std::vector<eng::Label*> labels;
  hud->gameObject()->GetComponentsInChildren<eng::Label>(labels, true);
  ASSERT_GE(labels.size(), 10u);
  auto dark = [](const eng::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b < 0.2f && c.a >= 0.8f; };
  for (eng::Label* label : labels) {
    bool plated = false;
    for (eng::GameObject* g = label->gameObject()->parent(); g && !plated; g = g->parent())
      if (auto* img = g->GetComponent<eng::Image>()) {
        const std::string& path = img->sprite().path();
        plated = path.find("pill_dark") != std::string::npos || path.find("speed_badge") != std::string::npos;
      }
    const bool outlined =
        label->effect == eng::TextEffect::Outline && dark(label->effectColor) && label->effectDistance.x >= 2.0f;
    EXPECT_TRUE(plated || outlined) << label->gameObject()->name() << " floats without an outline";
  }
}

// The rank watch starts two seconds into the race and pops up whenever the player moves up
// into first or second place, never for the last car's place: played here on a stopped race
// whose order is set by hand.
TEST(RaceHud, RankPopUpsWhenThePlayerMovesUpIntoTheFirstTwoPlaces) {
  GameOptions crowded = Level0();
  crowded.level = 29;  // six cars
  RaceHarness h(crowded, Seed5());
  ASSERT_TRUE(h.ok());
  GameUser::Instance().guideStep = 2;
  GameDrift* race = h.race();
  GamePanel* hud = Hud();
  ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN && !hud->isEnd; }, MINUTE));
  race->GamePause();
  const std::vector<AE86Widget*> all = race->allAE86s;
  ASSERT_GE(all.size(), 4u);
  std::vector<AE86Widget*> others;
  for (AE86Widget* c : all)
    if (c != race->mAE86) others.push_back(c);
  // The player at `place` (0 first) among the first `cars` cars; returns the pop-up's text.
  auto at = [&](size_t place, size_t cars, float dt) {
    race->allAE86s.assign(others.begin(), others.begin() + static_cast<long>(cars - 1));
    race->allAE86s.insert(race->allAE86s.begin() + static_cast<long>(place), race->mAE86);
    hud->labEncourage->SetText("");
    hud->UpdateProgress(dt);
    return hud->labEncourage->text();
  };
  struct Step {
    size_t place, cars;
    float dt;
    const char* popup;
  };
  // Four cars: first when the watch starts, then again only after losing and regaining it.
  hud->rankCheckTim = 2.0f;
  hud->lastRankIndex = hud->nowRankIndex = GamePanel::NO_RANK;
  for (const Step& s : {Step{0, 4, 1.0f, ""}, Step{0, 4, 1.0f, "1st !!"}, Step{0, 4, 0.1f, ""},
                        Step{2, 4, 0.1f, ""}, Step{1, 4, 0.1f, "2nd !!"}, Step{0, 4, 0.1f, "1st !!"},
                        Step{3, 4, 0.1f, ""}})
    EXPECT_EQ(at(s.place, s.cars, s.dt), s.popup) << "place " << s.place + 1;
  // Two cars: second is the last place, so only first pops up.
  hud->rankCheckTim = 0.0f;
  hud->lastRankIndex = hud->nowRankIndex = GamePanel::NO_RANK;
  for (const Step& s : {Step{1, 2, 0.1f, ""}, Step{1, 2, 0.1f, ""}, Step{0, 2, 0.1f, "1st !!"}})
    EXPECT_EQ(at(s.place, s.cars, s.dt), s.popup) << "place " << s.place + 1 << " of two";
  race->allAE86s = all;
}

TEST(RaceHud, FocusLostDuringTheCountdownPausesOnceTheRaceWouldRun) {
  RaceHarness h(Level0(), Seed5());
  ASSERT_TRUE(h.ok());
  GameUser::Instance().guideStep = 2;
  GameDrift* race = h.race();
  GamePanel* hud = Hud();
  h.Frames(2);
  ASSERT_TRUE(hud->cuntDown->activeSelf());
  eng::SetApplicationPaused(true);
  h.Frames(1);
  EXPECT_FALSE(hud->isPaused) << "nothing to pause during the countdown";
  ASSERT_TRUE(h.Until([&] { return hud->isPaused; }, MINUTE));
  EXPECT_EQ(race->status, GameDrift::STOP);
  EXPECT_TRUE(PauseUp()->gameObject()->activeInHierarchy());
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  float at = Progress(race);
  eng::SetApplicationPaused(false);
  h.Frames(120);
  EXPECT_EQ(Progress(race), at) << "coming back leaves the pause up";
  EXPECT_TRUE(hud->isPaused);
}

TEST(RaceHud, PauseDuringATutorialPromptReturnsToThePrompt) {
  GameUser::SetInstance(GameUser{});  // a fresh profile: the tutorial is on
  RaceHarness h(Level0(), Seed5());
  ASSERT_TRUE(h.ok());
  GameDrift* race = h.race();
  GamePanel* hud = Hud();
  ASSERT_TRUE(h.Until([&] { return hud->guideStep == 1; }, 2 * MINUTE));
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  // The prompt comes when holding would hook: the car is on its post's arc.
  AE86Widget* car = race->mAE86;
  EXPECT_TRUE(car->GoodHookMoment(car->CurrentLoad()));
  PressBack(h);
  ASSERT_TRUE(hud->isPaused);
  PressBack(h);
  ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN && !hud->isEnd; }, MINUTE));
  h.Frames(30);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  EXPECT_EQ(hud->guideStep, 1);
  EXPECT_TRUE(car->isLife);
}

TEST(RaceHud, APromptAnsweredDuringThePauseLeavesTheWorldRunningAfterTheCountdown) {
  // Found by the monkey: paused at the hold prompt, a hold and release while paused ended
  // the tutorial step, and the resume restored the prompt's frozen time for good.
  GameUser::SetInstance(GameUser{});
  RaceHarness h(Level0(), Seed5());
  ASSERT_TRUE(h.ok());
  GameDrift* race = h.race();
  GamePanel* hud = Hud();
  ASSERT_TRUE(h.Until([&] { return hud->guideStep == 1; }, 2 * MINUTE));
  PressBack(h);
  ASSERT_TRUE(hud->isPaused);
  eng::Input::InjectTouch(0, eng::TouchPhase::Began, {100, 100});
  h.Frames(20);
  eng::Input::InjectTouch(0, eng::TouchPhase::Ended, {100, 100});
  h.Frames(2);
  EXPECT_FALSE(hud->GuideWaiting());
  PressBack(h);
  ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN && !hud->isEnd; }, MINUTE));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  const float at = Progress(race);
  h.Frames(30);
  EXPECT_GT(Progress(race), at);
}

TEST(RaceHud, ARunEndsOnceAndItsPopUpsEndWithIt) {
  RaceHarness h(Level0(), Seed5());
  ASSERT_TRUE(h.ok());
  GameUser::Instance().guideStep = 2;
  GameDrift* race = h.race();
  GamePanel* hud = Hud();
  hud->perfectNum = 4;  // left from an earlier race
  ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN && !hud->isEnd; }, MINUTE));
  EXPECT_EQ(hud->perfectNum, 0);

  hud->UpdateSpeedLevel(3);
  h.Frames(12);
  EXPECT_EQ(hud->EncourageState(), GamePanel::ENCOURAGE_LONG_ANIM);
  // A wreck in the finish slow motion, then the slow motion's own end: still a crash.
  race->GameFinish(false);
  race->GameFinish(true);
  EXPECT_FALSE(hud->isSuccessful);
  EXPECT_FALSE(race->runSucceeded);
  EXPECT_EQ(hud->EncourageState(), 0);
  hud->UpdateSpeedLevel(4);
  h.Frames(12);
  EXPECT_EQ(hud->EncourageState(), 0);
  EXPECT_EQ(hud->labLv->text(), "S4");

  // A revive starts a new run, which can end again.
  hud->OnRevive();
  EXPECT_FALSE(race->runEnded);
  race->GameFinish(true);
  EXPECT_TRUE(hud->isSuccessful);
}

TEST(RaceHud, TheProgressBarFillsUpToTheFinishLine) {
  GameUser::SetInstance(GameUser{});
  RaceHarness h(Level0(true), Seed5());
  ASSERT_TRUE(h.ok());
  GameUser::Instance().guideStep = 2;
  GameDrift* race = h.race();
  GamePanel* hud = Hud();
  float before = 0.0f;
  ASSERT_TRUE(h.Until([&] {
    if (!hud->celebrateGo->activeSelf()) before = hud->SelfProgress();
    return race->runEnded;
  }, 3 * MINUTE));
  ASSERT_TRUE(race->runSucceeded);
  // The last frame before the line shows the bar all but full, and the line fills it.
  EXPECT_GT(before, 0.97f);
  EXPECT_LT(before, 1.0f);
  EXPECT_EQ(hud->SelfProgress(), 1.0f);
}

}  // namespace
