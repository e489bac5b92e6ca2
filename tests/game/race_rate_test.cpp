// The rate prompt from its template in the game's own scene: the stars light up to the one
// tapped and the choice is reported; fewer than five thank the player and close, five open
// the store's rating page; the prompt closes even when its thank-you never ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameOptions.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/RatePanel.h"
#include "tests/support/RaceHarness.h"
#include "tests/support/RecordingHost.h"

namespace {

class RatePrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<RaceHarness>(GameOptions{});
    ASSERT_TRUE(harness_->ok());
    host_ = &RecordingHost::Install();
    rate_ = UIManager::selfInstance->ratePanel;
    ASSERT_NE(rate_, nullptr);
    ASSERT_EQ(rate_->starList.size(), 5u);
    harness_->Frames(2);
  }
  void TearDown() override {
    HostPlugin::Install(nullptr);
    harness_.reset();
  }
  void Open() {
    rate_->gameObject()->SetActive(true);
    harness_->Frames(30);
  }
  // A click on star `n` (0-based) through its button, as a finger's would arrive.
  void Tap(int n) {
    std::vector<eng::Button*> buttons;
    rate_->gameObject()->GetComponentsInChildren<eng::Button>(buttons, true);
    for (eng::Button* b : buttons)
      if (b->handler == "OnStar" && b->index == n) {
        rate_->OnButtonClick(*b);
        return;
      }
    ADD_FAILURE() << "no star button " << n;
  }
  int Lit() const {
    int n = 0;
    for (eng::Image* star : rate_->starList) n += star->sprite().path() == rate_->yellowStar;
    return n;
  }
  bool Up() const { return rate_->gameObject()->activeInHierarchy(); }

  std::unique_ptr<RaceHarness> harness_;
  RecordingHost* host_ = nullptr;
  RatePanel* rate_ = nullptr;
};

TEST_F(RatePrompt, OneToFourStarsThankThePlayerAndCloseWithoutTheStorePage) {
  for (int n : {0, 2, 3}) {
    host_->calls.clear();
    Open();
    EXPECT_EQ(Lit(), 0) << "a new prompt starts unlit";
    Tap(n);
    EXPECT_EQ(Lit(), n + 1);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(rate_->starList[static_cast<size_t>(i)]->sprite().path() == rate_->yellowStar, i <= n) << i;
    EXPECT_EQ(host_->Count(true, 109, "star" + std::to_string(n + 1)), 1);
    EXPECT_TRUE(rate_->isEnd) << "no second choice during the thank-you";
    Tap(4);
    EXPECT_EQ(Lit(), n + 1);
    // The thank-you plays, then the prompt closes (well before the time-out would).
    harness_->Frames(60);
    EXPECT_TRUE(Up()) << "still thanking";
    ASSERT_TRUE(harness_->Until([&] { return !Up(); }, 120));
    EXPECT_EQ(host_->Count(false, 106), 0);
    EXPECT_EQ(host_->Count(true, 109), 1);
  }
}

TEST_F(RatePrompt, FiveStarsCloseAndOpenTheRatingPage) {
  Open();
  Tap(4);
  EXPECT_EQ(Lit(), 5);
  EXPECT_EQ(host_->Count(true, 109, "star5"), 1);
  ASSERT_TRUE(harness_->Until([&] { return !Up(); }, 60));
  EXPECT_EQ(host_->Count(false, 106), 1);
}

TEST_F(RatePrompt, NotNowClosesWithoutAnEvent) {
  Open();
  rate_->OnClose();
  ASSERT_TRUE(harness_->Until([&] { return !Up(); }, 60));
  EXPECT_EQ(host_->Count(true, 109), 0);
  EXPECT_EQ(host_->Count(false, 106), 0);
}

TEST_F(RatePrompt, WithoutTheThankYouEventThePromptStillCloses) {
  Open();
  // An animation that never reports its end: the prompt closes after its time-out.
  rate_->switchAnim = nullptr;
  Tap(1);
  harness_->Frames(static_cast<int>(RatePanel::THANKS_TIMEOUT * 60.0f) - 10);
  EXPECT_TRUE(Up());
  ASSERT_TRUE(harness_->Until([&] { return !Up(); }, 30));
  EXPECT_FALSE(rate_->isEnd);
  EXPECT_EQ(host_->Count(false, 106), 0);
}

}  // namespace
