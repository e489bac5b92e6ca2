// Whole runs through the real menu panels, headless, driven by --input scripts: the menu
// at start, a race started from it and back, the sound switch kept across starts, the mode
// switch, sharing, and leaving with the back key.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

class MenuFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zorvan_menuflow_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One headless start of the game in this test's data directory, with `script` as its
  // --input. Returns the report (null when none was written); `status` gets the exit code.
  nlohmann::json Run(const std::string& script, const std::string& args, int* status = nullptr) {
    std::ofstream(dir_ / "input.txt") << script;
    std::string cmd = std::string(ZORVAN_BINARY) + " --headless --data-dir " + (dir_ / "data").string() +
                      " --input " + (dir_ / "input.txt").string() + " --report " + (dir_ / "report.json").string() +
                      " " + args + " > " + (dir_ / "out.txt").string() + " 2> " + (dir_ / "err.txt").string();
    fs::remove(dir_ / "report.json");
    int rc = std::system(cmd.c_str());
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(dir_ / "report.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string Read(const fs::path& p) const {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Out() const { return Read(dir_ / "out.txt"); }
  std::string Err() const { return Read(dir_ / "err.txt"); }
  nlohmann::json Prefs() const {
    return nlohmann::json::parse(Read(dir_ / "data" / "prefs.json"), nullptr, false);
  }
  nlohmann::json StoredProfile() const {
    nlohmann::json prefs = Prefs();
    if (!prefs.is_object() || !prefs.contains("key_useInfo")) return nullptr;
    return nlohmann::json::parse(prefs["key_useInfo"].get<std::string>(), nullptr, false);
  }
  static std::string TodayStamp() {
    std::time_t now = std::time(nullptr);
    char buf[16];
    std::strftime(buf, sizeof buf, "%y-%m-%d", std::localtime(&now));
    return buf;
  }
  static bool Seen(const nlohmann::json& report, const char* panel) {
    for (const auto& p : report.value("panels_seen", nlohmann::json::array()))
      if (p == panel) return true;
    return false;
  }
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
  fs::path dir_;
};

TEST_F(MenuFlow, AFreshStartShowsTheMenuWhoseRaceFinishesAndComesBackToIt) {
  int status = -1;
  // The back key leaves the result screen for the menu, and at the menu ends the program.
  nlohmann::json r = Run(kClaim + "150 click OnStartGame\n1600 key back\n1700 key back\n", "--autoplay --seed 3 --frames 20000", &status);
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
  nlohmann::json r = Run(kClaim + "150 click OnSettings\n190 click OnSoundSwitch\n230 click OnClose\n", "--frames 300", &status);
  ASSERT_EQ(status, 0) << Err();
  ExpectClaimed(r);
  EXPECT_TRUE(Seen(r, "SettingPanel"));
  EXPECT_EQ(r["panel"], "MenuPanel") << "closing the settings returns to the menu";
  nlohmann::json prefs = Prefs();
  ASSERT_TRUE(prefs.is_object());
  EXPECT_EQ(prefs["key_sound"], "false");

  // Next start: the settings open with the switch off, and turning it on is stored too.
  std::string dump = (dir_ / "ui.json").string();
  Run("60 click OnSettings\n", "--frames 120 --dump-ui " + dump, &status);
  ASSERT_EQ(status, 0) << Err();
  nlohmann::json ui = nlohmann::json::parse(Read(dump), nullptr, false);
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
  Run("60 click OnSettings\n100 click OnSoundSwitch\n", "--frames 130", &status);
  EXPECT_EQ(Prefs()["key_sound"], "true");
}

TEST_F(MenuFlow, TheBackKeyClosesAnOverlayFirstAndThenQuitsWithTheProfileSaved) {
  int status = -1;
  nlohmann::json r = Run(kClaim + "150 click OnHowToPlay\n190 key back\n240 key back\n", "--frames 10000", &status);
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
  nlohmann::json r = Run(kClaim + "150 click OnSwitchMode\n", "--frames 200", &status);
  ASSERT_EQ(status, 0) << Err();
  ExpectClaimed(r);
  EXPECT_EQ(r["mode"], "endless");
  EXPECT_EQ(StoredProfile()["gameMode"], 1);
  r = Run("", "--frames 40", &status);
  EXPECT_EQ(r["mode"], "endless") << "the menu prepares the stored mode";
  r = Run("60 click OnSwitchMode\n", "--frames 100", &status);
  EXPECT_EQ(r["mode"], "level");
  EXPECT_EQ(StoredProfile()["gameMode"], 0);
}

TEST_F(MenuFlow, ShareCapturesTheScreenHandsItOnAndKeepsACopy) {
  int status = -1;
  nlohmann::json r = Run(kClaim + "150 click OnShare\n", "--frames 300", &status);
  ASSERT_EQ(status, 0) << Err();
  fs::path shot = dir_ / "data" / "CacheData" / "share.png";
  ASSERT_TRUE(fs::exists(shot)) << Err();
  EXPECT_GT(fs::file_size(shot), 1000u);
  // The desktop keeps the picture under a dated name and says where.
  int kept = 0;
  for (const auto& e : fs::directory_iterator(dir_ / "data" / "Screenshots")) {
    ++kept;
    EXPECT_NE(Out().find(e.path().string()), std::string::npos) << Out();
  }
  EXPECT_EQ(kept, 1);
  // The share command reached the plugin with the picture's path.
  std::string services = Read(dir_ / "data" / "desktop_services.jsonl");
  ASSERT_NE(services.find("\"share\""), std::string::npos) << services;
  EXPECT_NE(services.find(shot.string()), std::string::npos) << services;
}

TEST_F(MenuFlow, SimplifiedChineseShowsTheChineseLogo) {
  for (auto [lang, logo] : {std::pair{"zh_CN", "sprites/ui/logo_cn"}, {"zh_TW", "sprites/ui/logo_en"}, {"en_US", "sprites/ui/logo_en"}}) {
    std::string dump = (dir_ / "ui.json").string();
    int status = -1;
    Run("", std::string("--frames 40 --lang ") + lang + " --dump-ui " + dump, &status);
    ASSERT_EQ(status, 0) << Err();
    nlohmann::json ui = nlohmann::json::parse(Read(dump), nullptr, false);
    ASSERT_TRUE(ui.is_array());
    std::string shown;
    for (const auto& e : ui)
      if (e.value("name", "") == "logoGo") shown = e.value("sprite", "");
    EXPECT_EQ(shown, logo) << lang;
  }
}

}  // namespace
