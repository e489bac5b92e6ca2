// The garage, daily rewards, level list and run history as the player meets them: the real
// panels from their templates in the game's own scene, driven through their buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/AppConfig.h"
#include "game/GameOptions.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/effects/FlyStar.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"
#include "game/track/Cars.h"
#include "game/track/Levels.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/TopPanel.h"
#include "game/ui/menu/DailyItem.h"
#include "game/ui/menu/DailyPanel.h"
#include "game/ui/menu/HistoryItem.h"
#include "game/ui/menu/HistoryPanel.h"
#include "game/ui/menu/LevelItem.h"
#include "game/ui/menu/LevelPanel.h"
#include "game/ui/menu/ListView.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/menu/SkinsItem.h"
#include "game/ui/menu/SettingPanel.h"
#include "game/ui/menu/SkinsPanel.h"
#include "tests/support/RaceHarness.h"

namespace {

// Exercises the overlay panels against a fresh profile, checking each action in up to three
// places: the profile in memory, the saved settings and the widgets on screen. A test usually sets
// the profile first, then opens the panel, because opening is what fills the rows, and then clicks
// a button found in a row. Rows belong to a recycling list and are found by the item number in
// their name, so they are looked up again after anything that refills or scrolls the list. Time
// moves only through the harness, so the frame counts decide which part of an animation is seen.
class MenuPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    RaceHarness::ResetWorld();
    GameUser::SetInstance(GameUser{});
    harness_ = std::make_unique<RaceHarness>(GameOptions{});
    ASSERT_TRUE(harness_->ok());
    // A new player's profile, whatever earlier tests of this process left in the singleton.
    GameUser fresh;
    // Sized by the level table, so that the level tests can index the records directly.
    fresh.CheckCompatible(Levels::LevelInfos().size());
    GameUser::SetInstance(fresh);
    harness_->Frames(2);
    ui_ = UIManager::selfInstance;
    ASSERT_NE(ui_, nullptr);
  }
  void TearDown() override {
    // The scene goes while its profile is still in place; world state and profile are reset
    // afterwards, so the next test inherits neither.
    harness_.reset();
    RaceHarness::ResetWorld();
    GameUser::SetInstance(GameUser{});
  }

  // Opens an overlay the way the menu does, and lets its entry animation play.
  void Open(BasePanel* panel) {
    // A failed ASSERT in a helper leaves only the helper, and the calling test carries on from
    // there.
    ASSERT_NE(panel, nullptr);
    ui_->prePanel = nullptr;
    panel->gameObject()->SetActive(true);
    harness_->Frames(30);
  }
  // The row of a list that shows item `index`, or nullptr when none does.
  static eng::GameObject* Row(const ListView& list, int index) {
    // Both conditions matter: a parked row is inactive but may still carry the number of the item
    // it showed last. A result of nullptr means that the item is outside the rows now in use, not
    // that the list lacks it.
    for (eng::RectTransform* r : list.childs)
      if (r->gameObject()->activeSelf() && r->gameObject()->name() == std::to_string(index))
        return r->gameObject();
    return nullptr;
  }
  static nlohmann::json Stored() {
    // With exceptions turned off, malformed text gives a discarded value here instead of a throw.
    return nlohmann::json::parse(Storage::ReadConfig(Storage::TypeInfos, "null"), nullptr, false);
  }
  // Garage rows follow the car table, so a car's position there is also the row number to look
  // for.
  static int Position(const char* code) { return Cars::instance().IndexOf(code); }

  std::unique_ptr<RaceHarness> harness_;
  UIManager* ui_ = nullptr;
};

// ---- garage -------------------------------------------------------------------------------

TEST_F(MenuPanels, GarageBuysACarWithExactlyItsPriceAndMarksItInUse) {
  GameUser& user = GameUser::Instance();
  // Exactly the price of the car bought below, so the purchase must be allowed at equality and
  // leave 0.
  user.keepStars = 300;
  SkinsPanel* skins = ui_->skinsPanel;
  Open(skins);
  EXPECT_TRUE(user.hasShowCars);
  EXPECT_EQ(Stored()["hasShowCars"], true);

  const int bubble = Position("BUBBLE");
  // Guards the premise: with another price in the table, the balance checks below would fail for a
  // misleading reason.
  ASSERT_EQ(Cars::CarInfos()[bubble].spendNum, 300);
  eng::GameObject* row = Row(*skins->listView, bubble);
  ASSERT_NE(row, nullptr);
  SkinsItem* item = row->GetComponent<SkinsItem>();
  EXPECT_TRUE(item->goUnlock->activeSelf());
  EXPECT_FALSE(item->goSelect->activeSelf());
  EXPECT_EQ(item->labSpends->text(), "300");
  EXPECT_EQ(item->imgCar->sprite().path(), "sprites/garage/bubble_locked");

  item->UnlockButton()->Click();
  EXPECT_EQ(user.keepStars, 0);
  EXPECT_EQ(user.curCar, "BUBBLE");
  EXPECT_EQ(Stored()["keepStars"], 0);
  EXPECT_EQ(Stored()["curCar"], "BUBBLE");
  // The purchase refills the list, so the row showing this car is fetched again rather than
  // assumed to be the same object.
  row = Row(*skins->listView, bubble);
  ASSERT_NE(row, nullptr);
  item = row->GetComponent<SkinsItem>();
  EXPECT_TRUE(item->imgSelect->activeSelf());
  EXPECT_FALSE(item->goUnlock->activeSelf());
  EXPECT_EQ(item->imgCar->sprite().path(), "sprites/garage/bubble");

  // The old car can be chosen again; the new one then offers its select button.
  SkinsItem* ae86 = Row(*skins->listView, Position("AE86"))->GetComponent<SkinsItem>();
  ASSERT_TRUE(ae86->goSelect->activeSelf());
  EXPECT_EQ(ae86->txtSelect->text(), "SELECT");
  ae86->SelectButton()->Click();
  EXPECT_EQ(user.curCar, "AE86");
  EXPECT_EQ(Stored()["curCar"], "AE86");
  EXPECT_TRUE(Row(*skins->listView, bubble)->GetComponent<SkinsItem>()->goSelect->activeSelf());
}

// A purchase shows the car off once (rays behind it, the car springing in, the check
// stamping), then the row rests as every other; a row refilled later does not replay it.
TEST_F(MenuPanels, GarageShowsOffTheCarJustBoughtOnceAndEndsAtRest) {
  GameUser::Instance().keepStars = 300;
  SkinsPanel* skins = ui_->skinsPanel;
  Open(skins);
  const int bubble = Position("BUBBLE");
  SkinsItem* item = Row(*skins->listView, bubble)->GetComponent<SkinsItem>();
  ASSERT_NE(item->animater, nullptr);
  item->UnlockButton()->Click();
  // The purchase only starts the show; two frames let the animator enter its state before the name
  // is read.
  harness_->Frames(2);
  item = Row(*skins->listView, bubble)->GetComponent<SkinsItem>();
  EXPECT_EQ(item->animater->currentStateName(), "bought");
  eng::RectTransform* rays = item->gameObject()->Find("rays")->GetComponent<eng::RectTransform>();
  EXPECT_GT(rays->alpha, 0.0f) << "the rays light up behind the new car";
  EXPECT_EQ(Row(*skins->listView, Position("AE86"))->GetComponent<SkinsItem>()->animater->currentStateName(), "rest");

  // Long enough for the whole show. The comparisons are exact, so the animation must land on its
  // end values and not merely come near them.
  harness_->Frames(90);
  EXPECT_EQ(rays->alpha, 0.0f);
  EXPECT_EQ(item->imgCar->transform().localScale().x, 1.0f) << "the car ends at its own size";

  // Choosing the old car again refills the rows: the new car's row rests.
  Row(*skins->listView, Position("AE86"))->GetComponent<SkinsItem>()->SelectButton()->Click();
  harness_->Frames(2);
  EXPECT_EQ(Row(*skins->listView, bubble)->GetComponent<SkinsItem>()->animater->currentStateName(), "rest");
}

TEST_F(MenuPanels, GarageShakesTheFreeStarsButtonWhenThePlayerCannotPay) {
  GameUser& user = GameUser::Instance();
  // One star below the price of 300, the nearest balance that must be refused.
  user.keepStars = 299;
  SkinsPanel* skins = ui_->skinsPanel;
  Open(skins);
  const auto before = user.keepCars;
  Row(*skins->listView, Position("BUBBLE"))->GetComponent<SkinsItem>()->UnlockButton()->Click();
  EXPECT_EQ(user.keepStars, 299);
  EXPECT_EQ(user.keepCars, before);
  EXPECT_EQ(user.curCar, "AE86");
  EXPECT_GT(eng::Tweens::CountOf(skins->videoTran), 0);
  // Ten frames in, the shake is under way and the button is tilted; after sixty more it must be
  // back at exactly 0, or the button would stay crooked.
  harness_->Frames(10);
  EXPECT_NE(skins->videoTran->transform().localEulerAngles().z, 0.0f);
  harness_->Frames(60);
  EXPECT_EQ(skins->videoTran->transform().localEulerAngles().z, 0.0f);

  // The random unlock refuses in the same way below its price.
  user.keepStars = 999;
  eng::GameObject* random = skins->gameObject()->FindDeep("random");
  ASSERT_NE(random, nullptr);
  random->GetComponent<eng::Button>()->Click();
  EXPECT_EQ(user.keepStars, 999);
  EXPECT_EQ(user.keepCars, before);
}

TEST_F(MenuPanels, GarageRandomUnlockAndFreeStars) {
  GameUser& user = GameUser::Instance();
  user.keepStars = 1000;
  SkinsPanel* skins = ui_->skinsPanel;
  Open(skins);
  skins->gameObject()->FindDeep("random")->GetComponent<eng::Button>()->Click();
  EXPECT_EQ(user.keepStars, 0);
  // The starting car plus the drawn one. New cars are appended, so index 1 is the draw, whichever
  // car it was.
  ASSERT_EQ(user.keepCars.size(), 2u);
  EXPECT_EQ(user.curCar, user.keepCars[1]);
  EXPECT_LE(Cars::instance()[user.curCar]->spendNum, 1000) << "cheaper cars are left to draw";
  // The draw can fall on a car far from the opening position, and a row exists only near the view,
  // so finding one shows that the list has moved.
  EXPECT_NE(Row(*skins->listView, Position(user.curCar.c_str())), nullptr) << "scrolled to the drawn car";

  ASSERT_TRUE(skins->videoTran->activeSelf());
  skins->videoTran->GetComponent<eng::Button>()->Click();
  // The 500 stars are in the profile and saved at once, while as many are still flying; the flight
  // is display only and the balance does not wait for it.
  EXPECT_EQ(user.keepStars, 500);
  EXPECT_EQ(Stored()["keepStars"], 500);
  EXPECT_EQ(FlyStar::InFlight(), 500);
  EXPECT_FALSE(skins->videoTran->activeSelf());
  // Reopened at once, the button still rests.
  skins->gameObject()->SetActive(false);
  Open(skins);
  EXPECT_FALSE(skins->videoTran->activeSelf());
}

TEST_F(MenuPanels, GarageOpensCentredOnTheCarInUse) {
  struct Case {
    const char* curCar;
    int firstInView;
  };
  // Three cars fit the view: the car in use sits in the middle, the first car at the start.
  const Case cases[] = {{"NOT_A_CAR", 0}, {"AE86", 0}, {"VAN", Position("VAN") - 1}};
  for (const Case& c : cases) {
    GameUser::Instance().curCar = c.curCar;
    SkinsPanel* skins = ui_->skinsPanel;
    Open(skins);
    const ListView& list = *skins->listView;
    EXPECT_FLOAT_EQ(list.sr->content->anchoredPosition.x, -c.firstInView * list.childSize) << c.curCar;
    // Opening works by activation, which does nothing on a panel that is already active, so each
    // case closes the panel before the next one changes the car.
    skins->gameObject()->SetActive(false);
    harness_->Frames(1);
  }
}

// ---- daily rewards ------------------------------------------------------------------------

TEST_F(MenuPanels, DailyFirstDayAnimatesDayOneAndPaysAHundred) {
  GameUser& user = GameUser::Instance();
  user.keepPlayTims = 1;
  user.keepStars = 80;
  DailyPanel* daily = ui_->dailyPanel;
  Open(daily);
  for (int day = 0; day < 5; ++day) {
    eng::GameObject* row = Row(*daily->listView, day);
    ASSERT_NE(row, nullptr) << day;
    DailyItem* item = row->GetComponent<DailyItem>();
    // Day numbers count from 0 in the rows and from 1 in the profile and on the label:
    // keepPlayTims of 1 makes row 0 today's, with the caption DAY 1.
    EXPECT_EQ(item->imgDone->activeSelf(), day == 0) << day;
    EXPECT_EQ(item->imgWait->activeSelf(), day != 0) << day;
    EXPECT_EQ(item->imgToday->activeSelf(), day == 0) << day;
    EXPECT_EQ(item->labDay->text(), "DAY " + std::to_string(day + 1));
  }
  // Day 5 offers the first car not owned.
  DailyItem* fifth = Row(*daily->listView, 4)->GetComponent<DailyItem>();
  EXPECT_TRUE(fifth->carGo->activeSelf());
  EXPECT_FALSE(fifth->rewardGo->activeSelf());
  EXPECT_EQ(Row(*daily->listView, 0)->GetComponent<DailyItem>()->labReward->text(), "+100");

  daily->gameObject()->FindDeep("claim")->GetComponent<eng::Button>()->Click();
  EXPECT_EQ(user.keepStars, 180);
  EXPECT_EQ(Stored()["keepStars"], 180);
  EXPECT_EQ(FlyStar::InFlight(), 100) << "the reward flies to the star bar";
  // The claimed day stamps its check while the rewards hold still, then they close.
  harness_->Frames(12);
  EXPECT_EQ(Row(*daily->listView, 0)->GetComponent<DailyItem>()->animater->currentStateName(), "claimed");
  EXPECT_EQ(Row(*daily->listView, 1)->GetComponent<DailyItem>()->animater->currentStateName(), "rest");
  EXPECT_TRUE(daily->gameObject()->activeSelf());
  harness_->Frames(38);
  EXPECT_FALSE(daily->gameObject()->activeSelf()) << "claiming closes the rewards within the motion";
  harness_->Frames(120);
  EXPECT_EQ(FlyStar::InFlight(), 0);
  // The bar started from 80 and counts stars as they land, so 180 needs all hundred arrivals, each
  // counted a single time. The profile already held 180 at the click.
  EXPECT_EQ(ui_->topPanel->targetStar, 180) << "every star arrived and was counted once";
}

TEST_F(MenuPanels, AnOverlayOpenedDuringTheMenusEntryHoldsTheDailyRewardsUntilItCloses) {
  // Found by the monkey: settings tapped while the menu was still coming in, the daily
  // rewards opened over them at the entry's end, and the two overlays then closed back to
  // each other for ever, the reward paid again on every round.
  BasePanel* menu = ui_->meunPanel;
  SettingPanel* settings = ui_->settingPanel;
  DailyPanel* daily = ui_->dailyPanel;
  ASSERT_TRUE(menu && settings && daily);
  GameUser& user = GameUser::Instance();
  ASSERT_TRUE(menu->gameObject()->activeSelf());
  // Called only a few frames after the scene starts, while the menu's entry is still running; this
  // timing is the whole point of the test.
  ASSERT_TRUE(menu->CallHandler("OnSettings"));
  harness_->Frames(120);  // the menu's entry ends
  ASSERT_TRUE(settings->gameObject()->activeSelf());
  EXPECT_FALSE(daily->gameObject()->activeSelf()) << "nothing opens over an open overlay";
  // Taken before the rewards appear, so the later check measures what the claim paid, whatever the
  // starting balance.
  const int64_t stars = user.keepStars;

  ASSERT_TRUE(settings->CallHandler("OnClose"));
  harness_->Frames(60);
  ASSERT_TRUE(daily->gameObject()->activeSelf()) << "the day's rewards come once the menu is back";
  ASSERT_TRUE(daily->CallHandler("OnClaim"));
  harness_->Frames(120);
  // Exactly one payment: a second round between the overlays would add another hundred within
  // these frames.
  EXPECT_EQ(user.keepStars, stars + 100);
  // The casts give the braced list a single element type; two different panel pointers would not
  // deduce one.
  for (BasePanel* overlay : {static_cast<BasePanel*>(daily), static_cast<BasePanel*>(settings)})
    EXPECT_FALSE(overlay->gameObject()->activeSelf()) << overlay->panelName();
  EXPECT_FALSE(menu->isEnd) << "the menu answers again";
}

TEST_F(MenuPanels, DailyFifthDayGivesTheCarOrStarsWhenEveryCarIsOwned) {
  GameUser& user = GameUser::Instance();
  user.keepPlayTims = 5;
  user.keepStars = 80;
  DailyPanel* daily = ui_->dailyPanel;
  Open(daily);
  daily->gameObject()->FindDeep("claim")->GetComponent<eng::Button>()->Click();
  // The fifth day pays in kind: the balance stays at 80, the first unowned car joins the list, and
  // the car in use does not change.
  EXPECT_EQ(user.keepStars, 80);
  EXPECT_EQ(user.curCar, "AE86");
  EXPECT_EQ(user.keepCars, (std::vector<std::string>{"AE86", Cars::CarInfos()[1].carCode}));
  // Lets the first claim close the panel, so that the next Open activates it again and refills the
  // rows.
  harness_->Frames(40);

  user.keepCars.clear();
  for (const CarInfo& c : Cars::CarInfos()) user.keepCars.push_back(c.carCode);
  // Ten lands on the fifth row just as five did, so the same day is met again, now with no car
  // left to give. The claim then turns 80 into 580.
  user.keepPlayTims = 10;
  Open(daily);
  DailyItem* fifth = Row(*daily->listView, 4)->GetComponent<DailyItem>();
  EXPECT_TRUE(fifth->rewardGo->activeSelf());
  EXPECT_FALSE(fifth->carGo->activeSelf());
  EXPECT_EQ(fifth->labReward->text(), "+500");
  daily->gameObject()->FindDeep("claim")->GetComponent<eng::Button>()->Click();
  EXPECT_EQ(user.keepStars, 580);
}

// List rows are made when their panel first opens, after the panel translated its labels:
// their own captions, including parts shown only for some rows, come in the player's language.
TEST_F(MenuPanels, ListRowCaptionsAreTranslatedOnTheFirstShow) {
  // Switched before either panel is first opened, since the rows to be checked are created at that
  // moment.
  ASSERT_TRUE(Localization::switchLang(Localization::RUSSIAN));
  GameUser::Instance().keepPlayTims = 1;
  Open(ui_->skinsPanel);
  SkinsItem* inUse = Row(*ui_->skinsPanel->listView, Position("AE86"))->GetComponent<SkinsItem>();
  ASSERT_TRUE(inUse->imgSelect->activeSelf());
  EXPECT_EQ(inUse->imgSelect->FindDeep("txtInUse")->GetComponent<eng::Label>()->text(),
            Localization::getLocalString("txtInUse"));
  Open(ui_->dailyPanel);
  DailyItem* fifth = Row(*ui_->dailyPanel->listView, 4)->GetComponent<DailyItem>();
  ASSERT_TRUE(fifth->carGo->activeSelf());
  const std::string newCar = fifth->carGo->FindDeep("txtNewCar")->GetComponent<eng::Label>()->text();
  EXPECT_EQ(newCar, Localization::getLocalString("txtNewCar"));
  // Without this, the comparison above would also pass if the lookup itself handed back the
  // English text.
  EXPECT_NE(newCar, "NEW CAR");
  // The language is set through static calls and not held by the fixture, so it is put back for
  // the tests that follow.
  Localization::switchLang(Localization::ENGLISH);
}

// ---- level list ---------------------------------------------------------------------------

TEST_F(MenuPanels, LevelListShowsCupsNumbersAndLocksAndOpensOnlyOpenLevels) {
  GameUser& user = GameUser::Instance();
  // Two results make levels 0 and 1 show cups and leave level 2 open but unplayed. Each row holds
  // three levels, so the second row starts at level 3, which is still locked because level 2 has
  // no result.
  user.levelRecordsList[0].levelRank = 0;
  user.levelRecordsList[1].levelRank = 4;
  user.curLevel = 0;
  LevelPanel* levels = ui_->levelPanel;
  Open(levels);
  LevelItem* first = Row(*levels->listView, 0)->GetComponent<LevelItem>();
  EXPECT_EQ(first->imgLevelRanks[0]->sprite().path(), levels->cupSprites[0]);
  EXPECT_EQ(first->imgLevelRanks[1]->sprite().path(), levels->cupSprites[2]) << "4th place: third cup";
  EXPECT_EQ(first->imgLevelRanks[2]->sprite().path(), levels->noOpenSprite);
  EXPECT_EQ(first->labLevelIndexs[2]->text(), "3");
  LevelItem* second = Row(*levels->listView, 1)->GetComponent<LevelItem>();
  EXPECT_EQ(second->imgLevelRanks[0]->sprite().path(), levels->lockSprite);
  EXPECT_EQ(second->labLevelIndexs[0]->text(), "");

  // A locked level does not open.
  second->goItems[0]->GetComponent<eng::Button>()->Click();
  EXPECT_EQ(user.curLevel, 0);
  EXPECT_TRUE(levels->gameObject()->activeSelf());
  // A refused click must not mark the panel as ending, or the valid choice below would be ignored
  // too.
  EXPECT_FALSE(levels->isEnd);

  // An open one becomes the current level, is saved and closes the list.
  first->goItems[2]->GetComponent<eng::Button>()->Click();
  EXPECT_EQ(user.curLevel, 2);
  EXPECT_EQ(Stored()["curLevel"], 2);
  // While it closes, a second choice is ignored.
  first->goItems[1]->GetComponent<eng::Button>()->Click();
  // The first choice is already closing the list; accepting another now would change the saved
  // level after the decision.
  EXPECT_EQ(user.curLevel, 2);
  harness_->Frames(40);
  EXPECT_FALSE(levels->gameObject()->activeSelf());
}

TEST_F(MenuPanels, LevelListOpensAtTheCurrentLevelAndListsTheTableOnly) {
  GameUser& user = GameUser::Instance();
  // Ranks for levels 0 to 24 open level 25, the one made current, and leave the end of the table
  // locked.
  for (int i = 0; i < 25; ++i) user.levelRecordsList[i].levelRank = 1;
  user.curLevel = 25;
  // Records left over from a longer table are not listed.
  user.levelRecordsList.emplace_back(30);
  user.levelRecordsList.back().levelRank = 0;
  LevelPanel* levels = ui_->levelPanel;
  Open(levels);
  const ListView& list = *levels->listView;
  // Thirty levels at three to a row give 10 rows. The extra record would make 31 and need an
  // eleventh row if rows were counted from the records instead of the table.
  EXPECT_EQ(list.maxNum, 10);
  EXPECT_NE(Row(list, 25 / 3), nullptr) << "the current level's row is in view";
  // The last row is scrolled into view first, because only rows near the view have an object to
  // inspect.
  levels->listView->RefreshView(9);
  LevelItem* last = Row(list, 9)->GetComponent<LevelItem>();
  EXPECT_TRUE(last->goItems[2]->activeSelf());
  EXPECT_EQ(last->labLevelIndexs[2]->text(), "");  // level 29, locked
  // Row 9, slot 2 is level 9 * 3 + 2 = 29. The button carries its level number even when locked,
  // and the label stays empty.
  EXPECT_EQ(last->goItems[2]->GetComponent<eng::Button>()->index, 29);
}

// ---- run history --------------------------------------------------------------------------

TEST_F(MenuPanels, HistoryEmptyShowsOnlyTheNote) {
  HistoryPanel* history = ui_->historyPanel;
  Open(history);
  EXPECT_TRUE(history->labEmptyGo->activeSelf());
  EXPECT_EQ(history->listView->maxNum, 0);
  // The pool may still hold rows with no items to show, so each one has to be inactive, not
  // absent.
  for (eng::RectTransform* r : history->listView->childs) EXPECT_FALSE(r->gameObject()->activeSelf());
}

TEST_F(MenuPanels, HistoryKeepsTheNewest999RunsWithGroupedScores) {
  GameUser& user = GameUser::Instance();
  // Scores rise with insertion, 12345 to 13344, so every run can be told apart by its score. One
  // more than the limit goes in, which pushes out the oldest.
  for (int i = 0; i < 1000; ++i) user.InsertDataRecord(DataRecords{"2026-12-24 09:41", 12345 + i});
  ASSERT_EQ(user.dataRecordsList.size(), 999u);
  HistoryPanel* history = ui_->historyPanel;
  Open(history);
  EXPECT_FALSE(history->labEmptyGo->activeSelf());
  const ListView& list = *history->listView;
  EXPECT_EQ(list.maxNum, 999);
  HistoryItem* newest = Row(list, 0)->GetComponent<HistoryItem>();
  EXPECT_EQ(newest->labIndex->text(), "1.");
  // The last insert, 12345 + 999, comes first in the list.
  EXPECT_EQ(newest->labScore->text(), "13,344");
  EXPECT_EQ(newest->labDate->text(), "2026-12-24 09:41");
  HistoryItem* fourth = Row(list, 3)->GetComponent<HistoryItem>();
  // Row 3 uses the first background again while row 1 uses the second, which fits a cycle of
  // three.
  EXPECT_EQ(fourth->imgBottom->sprite().path(), history->itemBkgs[0]);
  EXPECT_EQ(fourth->labIndex->color, history->itemTitleColors[0]);
  EXPECT_EQ(Row(list, 1)->GetComponent<HistoryItem>()->imgBottom->sprite().path(), history->itemBkgs[1]);

  history->listView->RefreshView(998);
  HistoryItem* last = Row(list, 998)->GetComponent<HistoryItem>();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->labIndex->text(), "999.");
  // The oldest run, 12345, was dropped, so the list ends with the second insert, 12345 + 1.
  EXPECT_EQ(last->labScore->text(), "12,346");
}

}  // namespace
