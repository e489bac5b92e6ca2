// A kill during a save loses nothing: a child process saves the profile over and over and is
// killed at random moments; after every kill the profile loads as the last state the child
// saw saved or the one it was saving, never the default and never broken.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"
#include "game/track/Levels.h"
#include "tests/support/ProfileDir.h"

namespace {

constexpr int KILLS = 200;
constexpr int32_t FIRST_COUNTER = 1000;  // far from every new-profile value, so a default shows

// The profile of save number n: every field derives from n, and its size varies, so a torn
// or mixed write shows up as an inconsistent profile.
void Fill(GameUser& u, int32_t n) {
  u.keepStars = n;
  u.guideStep = n;
  u.bestRecord = int64_t{n} * 3;
  u.curCar = "car" + std::to_string(n);
  u.keepCars = {"AE86", u.curCar};
  u.dataRecordsList.clear();
  for (int i = 0; i < n % 40; ++i) u.dataRecordsList.push_back({"2026-12-23 0" + std::to_string(i % 10) + ":00", n});
}

::testing::AssertionResult Consistent(const GameUser& u) {
  int32_t n = u.keepStars;
  GameUser expected = u;
  Fill(expected, n);
  if (expected.ToJson() != u.ToJson())
    return ::testing::AssertionFailure() << "profile fields disagree: " << u.ToJson().dump();
  return ::testing::AssertionSuccess();
}

// Saves forever, starting after the profile the parent last loaded, reporting each finished
// save's number on `fd`. Never returns.
[[noreturn]] void SaveForever(int fd) {
  int32_t n = GameUser::Instance().keepStars;
  for (;;) {
    ++n;
    Fill(GameUser::Instance(), n);
    if (!GameUser::Save()) _exit(3);
    if (write(fd, &n, sizeof n) != sizeof n) _exit(4);
  }
}

class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(profile_.ok());
    dir_ = profile_.str();
    Levels::instance().levelInfos.assign(5, LevelInfo{});
  }
  void TearDown() override {
    Levels::instance().levelInfos.clear();
    GameUser::SetInstance(GameUser{});
  }
  std::string dir_;
  ProfileDir profile_{"kill"};
};

// The newest number in the pipe (or `last` when nothing new came).
int32_t Drain(int fd, int32_t last) {
  int32_t n = 0;
  while (read(fd, &n, sizeof n) == sizeof n) last = n;
  return last;
}

TEST_F(KillTest, EveryKillLeavesTheOldOrTheNewProfile) {
  // The state on disk before the first child: save number FIRST_COUNTER.
  // Kills are spread over about two saves' time, measured here since disks differ widely.
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) {
    Fill(GameUser::Instance(), FIRST_COUNTER - 5 + i);
    ASSERT_TRUE(GameUser::Save());
  }
  const auto saveUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 5;
  const uint32_t windowUs = static_cast<uint32_t>(std::clamp<int64_t>(2 * saveUs, 300, 30000));
  Fill(GameUser::Instance(), FIRST_COUNTER);
  ASSERT_TRUE(GameUser::Save());
  int32_t onDisk = FIRST_COUNTER;

  std::mt19937 rng(20261223);
  int midSave = 0;
  for (int k = 0; k < KILLS; ++k) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveForever(fds[1]);
    }
    close(fds[1]);
    // Wait for the child's first finished save, so a loaded machine that is slow to run the
    // child still sees every kill land in a save loop that is under way.
    int32_t first = 0;
    ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first)) << "the child never saved";
    usleep(static_cast<useconds_t>(rng() % windowUs));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    // A temporary file of the child's shows the kill landed inside a save, before its rename.
    midSave += eng::Files::Exists(eng::Files::AtomicTempName(eng::Prefs::FilePath(), child));
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    const int32_t acknowledged = Drain(fds[0], first);
    close(fds[0]);

    eng::Prefs::Reload();
    GameUser::SetInstance(GameUser{});
    ASSERT_TRUE(GameUser::ReadFromLocal()) << "kill " << k << ": the profile read as default";
    ASSERT_TRUE(eng::Prefs::LastError().empty()) << eng::Prefs::LastError();
    const GameUser& u = GameUser::Instance();
    ASSERT_TRUE(Consistent(u)) << "kill " << k;
    ASSERT_TRUE(u.keepStars == acknowledged || u.keepStars == acknowledged + 1)
        << "kill " << k << ": loaded save " << u.keepStars << ", last finished " << acknowledged;
    onDisk = u.keepStars;
  }
  EXPECT_GT(onDisk - FIRST_COUNTER, KILLS / 10) << "the children hardly saved at all";
  EXPECT_GT(midSave, 0) << "no kill landed inside a save";
  RecordProperty("saves", onDisk - FIRST_COUNTER);
  RecordProperty("kills_inside_a_save", midSave);
  RecordProperty("save_us", static_cast<int>(saveUs));
  // Nothing was ever set aside as unreadable, and the dead children's temporary files are
  // gone after the next save.
  ASSERT_TRUE(GameUser::Save());
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }
}

}  // namespace
