// Whole runs through the real menu panels, headless, driven by --input scripts: the menu
// at start, a race started from it and back, the sound switch kept across starts, the mode
// switch, sharing, and leaving with the back key.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/WholeRun.h"

namespace {

namespace fs = std::filesystem;

class MenuFlow : public ::testing::Test, protected WholeRun {
 protected:
  MenuFlow() : WholeRun("menuflow") {}

  // The first entry of a day opens the daily rewards over the menu; the scripts of a fresh
  // profile claim them first, and the menu is free again by frame 150.
  static inline const std::string kClaim = "60 click OnClaim\n";
  // The daily reward was there and claimed, or the game has no daily panel and only that
  // click found nothing.
  void ExpectClaimed(const nlohmann::json& r) const {
    if (Seen(r, "DailyPanel")) {
      EXPECT_EQ(r["input_errors"], 0) << Err();
      nlohmann::json stored = StoredProfile();
      EXPECT_GT(stored.value("keepStars", 0), 80) << "the first day's stars were paid";
    } else {
      EXPECT_EQ(r["input_errors"], 1) << Err();
    }
  }
};

TEST_F(MenuFlow, AFreshStartShowsTheMenuWhoseRaceFinishesAndComesBackToIt) {
  int status = -1;
  // The back key leaves the result screen for the menu, and at the menu ends the program.
  nlohmann::json r = RunScript(kClaim + "150 click OnStartGame\n1600 key back\n1700 key back\n", "--autoplay --seed 3 --frames 20000", &status);
  ASSERT_EQ(status, 0) << Err();
  ASSERT_TRUE(r.is_object()) << Err();
  ExpectClaimed(r);
  EXPECT_EQ(r["result"], "finish") << "the race started from the menu was driven to the end";
  EXPECT_EQ(r["races"], 1);
  EXPECT_EQ(r["panel"], "MenuPanel") << "the run ended back at the menu";
  EXPECT_TRUE(Seen(r, "MenuPanel"));
  EXPECT_TRUE(Seen(r, "LevelPassPanel")) << "the finish showed the level result";
  EXPECT_LT(r["frames"].get<long>(), 1800) << "the back key at the menu ended the program";
  nlohmann::json stored = StoredProfile();
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored["dateStr"], TodayStamp()) << "the first entry of the day is recorded";
  EXPECT_EQ(stored["keepPlayTims"], 1);
}

TEST_F(MenuFlow, TheSoundSwitchIsStoredAndANewStartKeepsIt) {
  int status = -1;
  nlohmann::json r = RunScript(kClaim + "150 click OnSettings\n190 click OnSoundSwitch\n230 click OnClose\n", "--frames 300", &status);
  ASSERT_EQ(status, 0) << Err();
  ExpectClaimed(r);
  EXPECT_TRUE(Seen(r, "SettingPanel"));
  EXPECT_EQ(r["panel"], "MenuPanel") << "closing the settings returns to the menu";
  nlohmann::json prefs = Prefs();
  ASSERT_TRUE(prefs.is_object());
  EXPECT_EQ(prefs["key_sound"], "false");

  // Next start: the settings open with the switch off, and turning it on is stored too.
  std::string dump = (dir() / "ui.json").string();
  RunScript("60 click OnSettings\n", "--frames 120 --dump-ui " + dump, &status);
  ASSERT_EQ(status, 0) << Err();
  nlohmann::json ui = nlohmann::json::parse(ReadText(dump), nullptr, false);
  ASSERT_TRUE(ui.is_array());
  int switches = 0;
  for (size_t i = 0; i < ui.size(); ++i) {
    if (ui[i].value("handler", "") != "OnSoundSwitch") continue;
    ++switches;
    EXPECT_EQ(ui[i]["index"], 1) << "the visible switch is the one that turns the sound on";
    ASSERT_LT(i + 1, ui.size());
    EXPECT_EQ(ui[i + 1]["sprite"], "sprites/ui/icons/sound_off");
  }
  EXPECT_EQ(switches, 1);
  RunScript("60 click OnSettings\n100 click OnSoundSwitch\n", "--frames 130", &status);
  EXPECT_EQ(Prefs()["key_sound"], "true");
}

TEST_F(MenuFlow, TheBackKeyClosesAnOverlayFirstAndThenQuitsWithTheProfileSaved) {
  int status = -1;
  nlohmann::json r = RunScript(kClaim + "150 click OnHowToPlay\n190 key back\n240 key back\n", "--frames 10000", &status);
  ASSERT_EQ(status, 0) << Err();
  ExpectClaimed(r);
  EXPECT_TRUE(Seen(r, "HowToPlayPanel"));
  long frames = r["frames"].get<long>();
  EXPECT_GT(frames, 230) << "the first back key only closed how-to-play";
  EXPECT_LT(frames, 250) << "the second one, at the menu, ended the program";
  nlohmann::json stored = StoredProfile();
  ASSERT_TRUE(stored.is_object()) << "the profile is in the store when the game has gone";
  EXPECT_EQ(stored["keepPlayTims"], 1);
}

TEST_F(MenuFlow, TheModeSwitchIsStoredAndTheNextStartPreparesThatMode) {
  int status = -1;
  nlohmann::json r = RunScript(kClaim + "150 click OnSwitchMode\n", "--frames 200", &status);
  ASSERT_EQ(status, 0) << Err();
  ExpectClaimed(r);
  EXPECT_EQ(r["mode"], "endless");
  EXPECT_EQ(StoredProfile()["gameMode"], 1);
  r = RunScript("", "--frames 40", &status);
  EXPECT_EQ(r["mode"], "endless") << "the menu prepares the stored mode";
  r = RunScript("60 click OnSwitchMode\n", "--frames 100", &status);
  EXPECT_EQ(r["mode"], "level");
  EXPECT_EQ(StoredProfile()["gameMode"], 0);
}

TEST_F(MenuFlow, ShareCapturesTheScreenHandsItOnAndKeepsACopy) {
  int status = -1;
  nlohmann::json r = RunScript(kClaim + "150 click OnShare\n", "--frames 300", &status);
  ASSERT_EQ(status, 0) << Err();
  fs::path shot = dataDir() / "CacheData" / "share.png";
  ASSERT_TRUE(fs::exists(shot)) << Err();
  EXPECT_GT(fs::file_size(shot), 1000u);
  // The desktop keeps the picture under a dated name and says where.
  int kept = 0;
  for (const auto& e : fs::directory_iterator(dataDir() / "Screenshots")) {
    ++kept;
    EXPECT_NE(Out().find(e.path().string()), std::string::npos) << Out();
  }
  EXPECT_EQ(kept, 1);
  // The share command reached the plugin with the picture's path.
  std::string services = ReadText(dataDir() / "desktop_services.jsonl");
  ASSERT_NE(services.find("\"share\""), std::string::npos) << services;
  EXPECT_NE(services.find(shot.string()), std::string::npos) << services;
}

TEST_F(MenuFlow, SimplifiedChineseShowsTheChineseLogo) {
  for (auto [lang, logo] : {std::pair{"zh_CN", "sprites/ui/logo_cn"}, {"zh_TW", "sprites/ui/logo_en"}, {"en_US", "sprites/ui/logo_en"}}) {
    std::string dump = (dir() / "ui.json").string();
    int status = -1;
    RunScript("", std::string("--frames 40 --lang ") + lang + " --dump-ui " + dump, &status);
    ASSERT_EQ(status, 0) << Err();
    nlohmann::json ui = nlohmann::json::parse(ReadText(dump), nullptr, false);
    ASSERT_TRUE(ui.is_array());
    std::string shown;
    for (const auto& e : ui)
      if (e.value("name", "") == "logoGo") shown = e.value("sprite", "");
    EXPECT_EQ(shown, logo) << lang;
  }
}

}  // namespace
