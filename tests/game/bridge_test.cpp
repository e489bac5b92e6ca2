// The native bridge: gateways and their log lines, callback texts, the bridge objects, the
// remote-settings poll, command JSON escaping and the desktop host.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "game/bridge/BridgeLog.h"
#include "game/bridge/DesktopHost.h"
#include "game/bridge/HostPlugin.h"
#include "game/bridge/PellixAdsInstance.h"
#include "game/bridge/PellixNativeInstance.h"
#include "tests/support/SceneReset.h"
#include "tests/support/TempDataDir.h"

namespace {

using eng::NetworkReachability;
using eng::Platform;

// A plugin whose answers the test scripts; it notes every command with the engine time.
class ScriptedHost final : public HostPlugin {
 public:
  // One command as the plugin received it. ads tells which of the two entry points took it, and at
  // is the engine time, from which the poll tests work out the spacing of requests.
  struct Call {
    bool ads;
    int type;
    std::string msg;
    double at;
  };
  std::vector<Call> calls;
  std::vector<std::string> remoteAnswers;  // answers to 113 in order, then the empty text

  bool present() const override { return true; }
  std::string _invokeAds(int type, const std::string& msg) override {
    // The command is noted before an answer is chosen, so a request that gets the empty text still
    // counts in RemoteRequests.
    calls.push_back({true, type, msg, eng::Time::realtimeSinceStartup()});
    if (type == PellixAds::IA_REMOTE_SETTINGS) {
      // The empty text means "no settings yet" to the poll, so a script of "", "", "", JSON makes
      // it ask four times.
      if (remoteAnswers.empty()) return {};
      // Copied out before the erase, which would leave a reference to the front element dangling.
      std::string a = remoteAnswers.front();
      remoteAnswers.erase(remoteAnswers.begin());
      return a;
    }
    // The prefix differs between the two entry points, so the answer alone shows which one was
    // called and that the message arrived unchanged.
    return "ads:" + msg;
  }
  std::string _invokeNative(int type, const std::string& msg) override {
    calls.push_back({false, type, msg, eng::Time::realtimeSinceStartup()});
    return "native:" + msg;
  }
};

// Runs the gateways and bridge objects against a ScriptedHost in a temporary data directory. The
// engine, the installed plugin, the platform overrides and the log are process-wide, so whatever
// SetUp changes TearDown has to put back.
class BridgeTest : public ::testing::Test {
 protected:
  // The engine is reset first so nothing from an earlier test is still running, and the data
  // directory is set before a test can log, because the log tests read the file back from dir_.
  void SetUp() override {
    Reset();
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.str();
    eng::Paths::SetDataDir(dir_);
    // The log lines on stderr as well, as with --verbose, so the tests can read them there.
    BridgeLog::SetEcho(true);
    // The poll tests compare request times with numbers of frames, so the clock has to advance by
    // exactly one step per frame and not with the wall clock.
    eng::Time::SetFixedStep(1.0f / 60.0f);
    auto h = std::make_unique<ScriptedHost>();
    // Install takes ownership, so host is a borrowed pointer. It must not be used once a test has
    // installed another plugin or nullptr.
    host = h.get();
    HostPlugin::Install(std::move(h));
    Platform::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  // The scene is reset while the scripted plugin is still installed, then the plugin and overrides
  // go. The log is closed before the fixture's destruction removes the directory that holds it.
  void TearDown() override {
    Reset();
    HostPlugin::Install(nullptr);
    Platform::SetReachabilityOverride(std::nullopt);
    Platform::SetOverride(std::nullopt);
    BridgeLog::Close();
    BridgeLog::SetEcho(false);
    eng::Paths::SetDataDir("");
  }
  std::string dir_;
  TempDataDir tmp_{"bridge"};  // removed with the fixture
  static void Reset() {
    ResetEngineState();
  }
  // Creates an object in the current scene with one component of type T. The scene owns both, so
  // the returned pointer must not be used after Scene::Clear or after the object has been
  // destroyed.
  template <class T>
  static T* Spawn(const char* name) {
    eng::GameObject* go = eng::Scene::Current().CreateObject(name, nullptr);
    return go->AddComponent<T>();
  }
  static void RunSeconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame, as the cast alone would drop a frame whenever the
    // product falls just below a whole number. 3.5 s gives 210 frames.
    int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) eng::StepEngineFrame(1.0f / 60.0f);
  }
  // Filters the notes down to the times of remote-settings requests. They stay in order of
  // arrival, so the size gives the number of requests and neighbouring entries give the interval.
  std::vector<double> RemoteRequests() const {
    std::vector<double> at;
    for (const auto& c : host->calls)
      if (c.ads && c.type == PellixAds::IA_REMOTE_SETTINGS) at.push_back(c.at);
    return at;
  }
  ScriptedHost* host = nullptr;
};

// Checks that a gateway hands back the plugin's answer untouched while the log gets one line for
// it. SetUp has switched the echo on, which is why the lines can be captured from stderr.
TEST_F(BridgeTest, GatewaysCallThePluginAndLogOneLinePerCommand) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(PellixAds::invokeAds(110, "level3"), "ads:level3");
  EXPECT_EQ(PellixNative::invokeNative(PellixNative::IN_LANGUAGE), "native:");
  // Comparing the whole captured text also proves that nothing else was written between or after
  // the two lines.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "invokeAds done! ret : ads:level3\ninvokeNative done! ret : native:\n");
  // An assertion and not an expectation, because the next line indexes the second call.
  ASSERT_EQ(host->calls.size(), 2u);
  EXPECT_EQ(host->calls[1].type, 119);

  // An answer cannot break its line or forge another: control characters are escaped.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(PellixAds::invokeAds(110, "a\ninvokeNative done! ret : x\r\t\x01"),
            "ads:a\ninvokeNative done! ret : x\r\t\x01") << "the answer itself is unchanged";
  // In the log a line feed, carriage return and tab become a backslash and a letter, and the byte
  // 0x01 becomes the four characters \x01, so the single real line feed is the one that ends the
  // line.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "invokeAds done! ret : ads:a\\ninvokeNative done! ret : x\\r\\t\\x01\n");

  // Without a plugin nothing is called, nothing is logged, and the answer is empty.
  HostPlugin::Install(nullptr);
  ::testing::internal::CaptureStderr();
  // host is no longer valid here, so the missing call is judged by the empty answer and the silent
  // log.
  EXPECT_EQ(PellixAds::invokeAds(PellixAds::IA_REMOTE_SETTINGS, "zorvan_data"), "");
  EXPECT_EQ(PellixNative::invokeNative(PellixNative::IN_SHARE_LINK), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The part before the first comma must be a complete 32-bit number with an optional minus, without
// spaces; the rest is the message, kept as it is. So "4,a,b,,c" gives 4 and "a,b,,c", "4," gives
// an empty message, and 99999999999 is refused because it exceeds 2147483647.
TEST(BridgeCallbackText, SplitsAtTheFirstCommaAndIgnoresMalformedTexts) {
  const struct {
    const char* text;
    bool ok;
    int32_t type;
    const char* msg;
  } cases[] = {
      {"4,true", true, 4, "true"},       {"4,a,b,,c", true, 4, "a,b,,c"},
      {"4,", true, 4, ""},               {"-2,x", true, -2, "x"},
      {"130,{\"a\":1}", true, 130, "{\"a\":1}"},
      {"true", false, 0, ""},            {",true", false, 0, ""},
      {"x4,true", false, 0, ""},         {"4 ,true", false, 0, ""},
      {" 4,true", false, 0, ""},         {"99999999999,true", false, 0, ""},
      {"", false, 0, ""},                {"+,x", false, 0, ""},
  };
  for (const auto& c : cases) {
    int32_t type = 0;
    std::string msg;
    EXPECT_EQ(ParseBridgeCallback(c.text, type, msg), c.ok) << c.text;
    // The outputs are compared just for accepted texts, so the test sets no rule for what type and
    // msg hold after a refusal.
    if (c.ok) {
      EXPECT_EQ(type, c.type) << c.text;
      EXPECT_EQ(msg, c.msg) << c.text;
    }
  }
}

// Follows one bridge object through its life: it takes callbacks, outlives a duplicate, lets a
// subscriber remove itself during delivery, and gives up its place when the scene is cleared.
TEST_F(BridgeTest, CallbacksReachSubscribersOfTheFirstBridgeObjectOnly) {
  PellixNativeInstance* first = Spawn<PellixNativeInstance>("PellixNative");
  std::vector<std::pair<int32_t, std::string>> got;
  // The handle is declared ahead of the lambda, which captures it by reference: Add returns the
  // value only after the lambda exists, and it is in place by the time the first callback runs.
  BridgeCallback::Handle h = 0;
  h = first->mCallBack.Add([&](int32_t type, const std::string& msg) {
    got.emplace_back(type, msg);
    // Removing the subscriber from inside its own call means the delivery loop must cope with its
    // list changing under it.
    first->mCallBack.Remove(h);  // the answer has come
  });

  // A second bridge object, as when a scene is loaded again, removes itself.
  PellixNativeInstance* second = Spawn<PellixNativeInstance>("PellixNative2");
  eng::GameObject* secondObject = second->gameObject();
  // The duplicate is already marked right after Spawn, before a frame has run. It still exists at
  // this point, and the next step takes it out of the scene.
  EXPECT_TRUE(secondObject->destroyPending());
  eng::StepEngineFrame(1.0f / 60.0f);
  EXPECT_EQ(eng::Scene::Current().FindObject("PellixNative2", true), nullptr);
  EXPECT_EQ(PellixNativeInstance::instance(), first);

  // Of these three texts one gets through: the first reaches the subscriber, the second finds it
  // removed, and the third has no comma and is not a callback.
  PellixNative::DeliverCallback("4,true");
  PellixNative::DeliverCallback("4,again");  // the subscriber is gone by now
  PellixNative::DeliverCallback("garbage");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, PellixNative::IG_GRANTEDNOTIFICATION);
  EXPECT_EQ(got[0].second, "true");

  PellixAdsInstance* ads = Spawn<PellixAdsInstance>("PellixAds");
  std::vector<std::string> adsGot;
  // The separator differs from the comma, so "7|x,y" shows that the text was split once and that
  // the later comma stayed in the message.
  ads->mCallBack.Add([&](int32_t type, const std::string& msg) { adsGot.push_back(std::to_string(type) + "|" + msg); });
  PellixAds::DeliverCallback("7,x,y");
  EXPECT_EQ(adsGot, std::vector<std::string>{"7|x,y"});

  // Destroying the live object detaches it; a new one can take over.
  eng::Scene::Current().Clear();
  // The pointer first is dangling after the Clear, so just the static members are asked. Both must
  // be reset by the destroyed object for a successor to be accepted.
  EXPECT_EQ(PellixNativeInstance::instance(), nullptr);
  EXPECT_FALSE(PellixNativeInstance::alreadyCreate);
  PellixNative::DeliverCallback("4,true");  // no receiver: nothing happens
  EXPECT_NE(Spawn<PellixNativeInstance>("PellixNative")->gameObject()->destroyPending(), true);
}

TEST_F(BridgeTest, LogLinesGoToTheDataDirectoryAndToStderrOnlyWhenEchoed) {
  // Undoes the echo that SetUp switched on, so this test sees the log as an ordinary run has it.
  BridgeLog::SetEcho(false);
  ::testing::internal::CaptureStderr();
  PellixAds::invokeAds(110, "first");
  PellixNative::invokeNative(PellixNative::IN_LANGUAGE);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a player's terminal stays quiet";
  const std::string log = dir_ + "/" + BridgeLog::FILE_NAME;
  // A missing file reads as "?", which fails the comparison with a readable message and avoids an
  // access to an empty optional.
  EXPECT_EQ(eng::Files::ReadText(log).value_or("?"),
            "invokeAds done! ret : ads:first\ninvokeNative done! ret : native:\n");

  // The next run starts the file anew and keeps this one's lines beside it.
  BridgeLog::Close();
  // Close ends the run as far as the log is concerned. This next line opens the file again, which
  // moves the two earlier lines to the .old file.
  PellixAds::invokeAds(110, "second");
  EXPECT_EQ(eng::Files::ReadText(log).value_or("?"), "invokeAds done! ret : ads:second\n");
  EXPECT_EQ(eng::Files::ReadText(log + ".old").value_or("?"),
            "invokeAds done! ret : ads:first\ninvokeNative done! ret : native:\n");

  // A run that logs without end stops at the cap with one line that says so.
  const std::string answer(1000, 'x');
  // Each line takes 1027 bytes: 22 for the lead-in, 4 for "ads:", 1000 for the answer and 1 for
  // the line end. MAX_BYTES / 1000 + 5 such lines are therefore bound to exceed the cap.
  for (size_t n = 0; n < BridgeLog::MAX_BYTES / 1000 + 5; ++n) PellixAds::invokeAds(110, answer);
  std::string text = eng::Files::ReadText(log).value_or("");
  // The allowance of 100 covers the closing notice of 49 bytes. The lower bound below leaves room
  // for a last line that did not fit, yet catches a log that stops far too early.
  EXPECT_LE(text.size(), BridgeLog::MAX_BYTES + 100);
  EXPECT_GT(text.size(), BridgeLog::MAX_BYTES - 2000);
  // The search starts at the second to last character to skip the final line end, so it finds the
  // end of the line before and the substring is the last line whole.
  EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1),
            "(log full: later lines of this run are left out)\n");
}

// Three empty answers keep the poll going and the fourth, a JSON text, ends it. In 30 s a poll
// that did not stop would have asked six times.
TEST_F(BridgeTest, RemoteSettingsAreAskedEveryFiveConnectedSecondsUntilAnAnswer) {
  host->remoteAnswers = {"", "", "", R"({"reviewTim": 7, "rankScope": 2})"};
  PellixAdsInstance* ads = Spawn<PellixAdsInstance>("PellixAds");
  EXPECT_TRUE(ads->adData.isReview) << "the rate prompt is allowed on Android before any answer";
  ::testing::internal::CaptureStderr();
  RunSeconds(30.0f);
  std::string log = ::testing::internal::GetCapturedStderr();

  std::vector<double> at = RemoteRequests();
  ASSERT_EQ(at.size(), 4u);
  // The first request comes in the first frame, at 1/60 s, and the others near 5.017, 10.017 and
  // 15.017 s. The tolerance is a little over one frame.
  for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 5.0 * i + 1.0 / 60.0, 0.02) << i;
  EXPECT_EQ(host->calls[0].msg, "zorvan_data");
  EXPECT_TRUE(ads->busyAdCheck);
  EXPECT_FALSE(ads->adData.isReview) << "a remote JSON without isReview turns the prompt off";
  EXPECT_EQ(ads->adData.reviewTim, 7);
  EXPECT_EQ(ads->adData.rankScope, 2);
  EXPECT_NE(log.find("invokeAds done! ret : {\"reviewTim\": 7, \"rankScope\": 2}\n"), std::string::npos);
}

// With 2 s counted before the break and 20 s offline, the second request is due at 25 s and the
// run ends at 25.5 s. A countdown that ran on offline would ask at about 22 s, and one that
// started over would not ask before the end.
TEST_F(BridgeTest, OfflineTimeDoesNotCountTowardsTheNextRequest) {
  PellixAdsInstance* ads = Spawn<PellixAdsInstance>("PellixAds");
  ::testing::internal::CaptureStderr();
  RunSeconds(2.0f);  // first request at once, then 2 s of the 5 s countdown
  Platform::SetReachabilityOverride(NetworkReachability::NotReachable);
  RunSeconds(20.0f);
  EXPECT_EQ(RemoteRequests().size(), 1u) << "no request while offline";
  // A mobile connection must count as connected just like the local network used before the break.
  Platform::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  RunSeconds(3.5f);
  ::testing::internal::GetCapturedStderr();
  std::vector<double> at = RemoteRequests();
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[1], 2.0 + 20.0 + 3.0, 0.05) << "the countdown resumes where it stopped";
  // No answer was scripted, so both requests got the empty text and the check is still open.
  EXPECT_FALSE(ads->busyAdCheck);
}

TEST_F(BridgeTest, ABrokenRemoteAnswerKeepsTheSettingsAndStopsAsking) {
  // The platform must be overridden before the object is spawned, because the initial isReview
  // depends on it.
  Platform::SetOverride(eng::RuntimePlatform::IPhonePlayer);
  host->remoteAnswers = {"{\"isReview\": tru"};
  PellixAdsInstance* ads = Spawn<PellixAdsInstance>("PellixAds");
  EXPECT_FALSE(ads->adData.isReview) << "iPhone keeps the prompt off until told otherwise";
  ::testing::internal::CaptureStderr();
  // Twelve seconds would hold further requests near 5 and 10 s, so a count of one shows that a
  // broken answer ends the poll too.
  RunSeconds(12.0f);
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(RemoteRequests().size(), 1u);
  EXPECT_NE(log.find("remote settings"), std::string::npos) << log;
  EXPECT_FALSE(ads->adData.isReview);
  EXPECT_EQ(ads->adData.reviewTim, 3);

  // Wrong value types keep their initial values.
  auto d = AdData::FromJson(R"({"isReview": "yes", "reviewTim": 5.5, "rankScope": 1})");
  // Fields are judged one by one: the text "yes" and the fraction 5.5 are passed over while
  // rankScope is still taken. A document that is not an object, such as the array below, is
  // refused as a whole.
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->isReview);
  EXPECT_EQ(d->reviewTim, 3);
  EXPECT_EQ(d->rankScope, 1);
  EXPECT_FALSE(AdData::FromJson("[]"));
}

// The first part compares exact texts, so the spacing inside each command is pinned as well. The
// second part parses the commands back, where an unescaped character would make the parse throw or
// change the value.
TEST(BridgeCommandJson, InsertedTextsAreEscaped) {
  EXPECT_EQ(PellixNative::ScoreJson("zorvan_level_leaderboard", 1234),
            R"({"category":"zorvan_level_leaderboard","score":1234})");
  EXPECT_EQ(PellixAds::ScoreEventJson("endless_score_once", 42), R"({"event":"endless_score_once","num":42})");
  EXPECT_EQ(PellixNative::LeaderboardJson("b", 2), R"({    "category": "b","timeScope": 2})");
  EXPECT_EQ(PellixNative::ShareJson("Go! https://x.org/z", "/d/share.png"),
            R"({    "text": "Go! https://x.org/z",    "imgPath": "/d/share.png"})");
  EXPECT_EQ(PellixNative::NotificationJson("zorvan_daily", "Let's play Zorvan!", true, 82800, 1),
            R"({"key":"zorvan_daily", "content":"Let's play Zorvan!", "isRepeat":true, "delayTim":82800, "badgeNum":1})");

  // Texts that would break a command built by pasting: quotes, backslashes, new lines.
  const std::string text = "Beat \"my\" score \\ now\n日本";
  const std::string path = "/home/a\"b/share.png";
  nlohmann::json board = nlohmann::json::parse(PellixNative::LeaderboardJson(text, 1));
  EXPECT_EQ(board["category"], text);
  nlohmann::json share = nlohmann::json::parse(PellixNative::ShareJson(text, path));
  EXPECT_EQ(share["text"], text);
  EXPECT_EQ(share["imgPath"], path);
  nlohmann::json note = nlohmann::json::parse(
      PellixNative::NotificationJson("zorvan_daily", "Let's \"play\"!", true, 82800, 1));
  // Comparing the whole object also catches a missing or extra key, or a value written with the
  // wrong type, such as isRepeat as text.
  EXPECT_EQ(note, (nlohmann::json{{"key", "zorvan_daily"}, {"content", "Let's \"play\"!"},
                                  {"isRepeat", true}, {"delayTim", 82800}, {"badgeNum", 1}}));
}

// Runs a DesktopHost directly, without the gateways, on a temporary data directory and with the
// three locale variables cleared, so the answers do not depend on the machine that runs the tests.
class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.str();
    eng::Paths::SetDataDir(dir_);
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = std::getenv(v);
      // The value is copied before unsetenv, which may invalidate the pointer from getenv. An
      // unset variable is kept as nullopt, apart from one set to the empty text.
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(v);
    }
  }
  // The environment belongs to the whole process, so later tests need it back as it was: variables
  // that had a value get it again and the others are unset.
  void TearDown() override {
    for (const auto& [k, v] : saved_) {
      if (v) setenv(k.c_str(), v->c_str(), 1);
      else unsetenv(k.c_str());
    }
    eng::Paths::SetDataDir("");
  }
  std::string dir_;
  TempDataDir tmp_{"host"};  // removed with the fixture
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DesktopHostTest, AnswersLanguageFromTheEnvironmentUnlessOverridden) {
  DesktopHost host;
  EXPECT_EQ(host._invokeNative(119, ""), "");
  // The code ends at the first "." or "@", and the neutral locales C and POSIX name no language.
  // "C.UTF-8" is first cut to "C" and so also gives the empty text.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de_DE"}, {"zh_TW", "zh_TW"}, {"sr_RS@latin", "sr_RS"}, {"C", ""},
      {"POSIX", ""}, {"C.UTF-8", ""}};
  for (const auto& [env, code] : cases) {
    setenv("LANG", env, 1);
    EXPECT_EQ(host._invokeNative(119, ""), code) << env;
  }
  setenv("LANG", "fr_FR.UTF-8", 1);
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  EXPECT_EQ(host._invokeNative(119, ""), "ja_JP") << "LC_ALL wins over LANG";
  // LC_ALL is still set to Japanese here, so this shows that a language given to the constructor
  // beats the environment.
  EXPECT_EQ(DesktopHost("zh_TW")._invokeNative(119, ""), "zh_TW") << "--lang wins";
  EXPECT_EQ(host._invokeNative(104, ""), "");
  EXPECT_EQ(host._invokeAds(110, "level1"), "");
}

// One host lives through several versions of the file, so each new answer shows that the file is
// looked at again on later commands and not just at construction.
TEST_F(DesktopHostTest, ShareLinkAndRemoteSettingsComeFromTheSettingsFile) {
  DesktopHost host;
  EXPECT_EQ(host._invokeNative(118, ""), "");
  EXPECT_EQ(host._invokeAds(113, "zorvan_data"), "");
  ASSERT_TRUE(eng::Files::WriteText(dir_ + "/desktop_host.json",
                                    R"({"shareLink": "https://example.org/z", "remoteSettings": {"isReview": true, "reviewTim": 5}})"));
  EXPECT_EQ(host._invokeNative(118, ""), "https://example.org/z");
  // The nested remoteSettings object comes back as JSON text, which the same reader that serves
  // the remote poll must accept.
  auto remote = AdData::FromJson(host._invokeAds(113, "zorvan_data"));
  ASSERT_TRUE(remote);
  EXPECT_TRUE(remote->isReview);
  EXPECT_EQ(remote->reviewTim, 5);

  // A broken settings file is reported once and read as absent.
  ASSERT_TRUE(eng::Files::WriteText(dir_ + "/desktop_host.json", "{\"shareLink\": "));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(host._invokeNative(118, ""), "");
  EXPECT_EQ(host._invokeAds(113, "zorvan_data"), "");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(dir_ + "/desktop_host.json"), std::string::npos) << err;
  // The first and the last occurrence are at the same place, so the message was printed once
  // although two commands met the broken file.
  EXPECT_EQ(err.find("desktop host:"), err.rfind("desktop host:")) << err;
  // This file is valid JSON with the wrong value types. It gets its own message even though the
  // previous broken content had already been reported.
  ASSERT_TRUE(eng::Files::WriteText(dir_ + "/desktop_host.json", R"({"shareLink": 5, "remoteSettings": "x"})"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(host._invokeNative(118, ""), "");
  EXPECT_EQ(host._invokeAds(113, "zorvan_data"), "");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("not a text"), std::string::npos);
}

// Polled every five seconds mid-race: a settings file that would block, never end or take
// long to parse is refused with a message instead, and a fixed file is read again.
TEST_F(DesktopHostTest, HostileSettingsFilesAreRefusedWithoutHanging) {
  DesktopHost host;
  const std::string file = dir_ + "/desktop_host.json";
  // A blocking open for reading would wait here for a writer that never comes, so a host that
  // simply opened the path would hang the test.
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(host._invokeNative(118, ""), "");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;

  // The pipe has to go first, since writing to it without a reader would block as well.
  std::filesystem::remove(file);
  // The padding alone is as long as the limit and the rest pushes the file just over it. The
  // content is valid JSON, so its size is the one reason to refuse it.
  ASSERT_TRUE(eng::Files::WriteText(
      file, "{\"shareLink\": \"x\", \"pad\": \"" + std::string(DesktopHost::MAX_SETTINGS_BYTES, ' ') + "\"}"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(host._invokeNative(118, ""), "");
  EXPECT_EQ(host._invokeNative(118, ""), "");
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("is larger than"), std::string::npos) << err;
  EXPECT_EQ(err.find("desktop host:"), err.rfind("desktop host:")) << err;

  ASSERT_TRUE(eng::Files::WriteTextAtomic(file, R"({"shareLink": "https://example.org/z"})"));
  EXPECT_EQ(host._invokeNative(118, ""), "https://example.org/z");
}

// Five commands leave four rows: 102, 107 and 123 are recorded, while 105, which asks to show a
// leaderboard, adds none. That is why the deep command is rows[3].
TEST_F(DesktopHostTest, RecordsSubmissionsSharesAndNotifications) {
  DesktopHost host;
  EXPECT_EQ(host._invokeNative(102, PellixNative::ScoreJson("board", 12)), "");
  EXPECT_EQ(host._invokeNative(107, PellixNative::ShareJson("t \"q\"", "/x/share.png")), "");
  EXPECT_EQ(host._invokeNative(123, "not json {"), "");
  EXPECT_EQ(host._invokeNative(105, PellixNative::LeaderboardJson("board", 0)), "");
  // A command nested absurdly deep is kept as its text rather than as structure.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(host._invokeNative(123, deep), "");

  auto text = eng::Files::ReadText(dir_ + "/desktop_services.jsonl");
  ASSERT_TRUE(text);
  std::istringstream lines(*text);
  std::vector<nlohmann::json> rows;
  // Each row must parse on its own, so a line end inside a message has to be escaped or it would
  // split the row.
  for (std::string line; std::getline(lines, line);) rows.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3]["message"], deep);
  EXPECT_EQ(rows[0]["kind"], "leaderboard");
  EXPECT_EQ(rows[0]["message"]["score"], 12);
  EXPECT_EQ(rows[1]["kind"], "share");
  EXPECT_EQ(rows[1]["message"]["text"], "t \"q\"");
  EXPECT_EQ(rows[2]["kind"], "notification");
  // A message that does not parse as JSON is stored as a string, so nothing sent is lost and the
  // row itself stays valid.
  EXPECT_EQ(rows[2]["message"], "not json {");
  EXPECT_EQ(rows[2]["code"], 123);
}

}  // namespace
