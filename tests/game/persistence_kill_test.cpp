// A kill during a save loses nothing: a child process saves the profile over and over and is
// killed at random moments; after every kill the profile loads as the last state the child
// saw saved or the one it was saving, never the default and never broken.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"
#include "game/track/Levels.h"

namespace {

constexpr int KILLS = 200;
constexpr int32_t FIRST_COUNTER = 1000;  // far from every new-profile value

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

// Saves forever, reporting each finished save's number on `fd`. Never returns.
[[noreturn]] void SaveForever(int fd) {
  GameUser::SetInstance(GameUser{});
  GameUser::ReadFromLocal();
  int32_t n = std::max(GameUser::Instance().keepStars, FIRST_COUNTER - 1);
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
    char tmpl[] = "/tmp/zorvan-kill-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    eng::Paths::SetDataDir(dir_);
    eng::Prefs::Reload();
    Storage::Init();
    Levels::instance().levelInfos.assign(5, LevelInfo{});
  }
  void TearDown() override {
    Levels::instance().levelInfos.clear();
    GameUser::SetInstance(GameUser{});
    eng::Paths::SetDataDir("");
    eng::Prefs::Reload();
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

// The newest number in the pipe (or `last` when nothing new came).
int32_t Drain(int fd, int32_t last) {
  int32_t n = 0;
  while (read(fd, &n, sizeof n) == sizeof n) last = n;
  return last;
}

TEST_F(KillTest, EveryKillLeavesTheOldOrTheNewProfile) {
  std::mt19937 rng(20261223);
  int32_t acknowledged = FIRST_COUNTER - 1;  // no save yet
  int killedMidRun = 0;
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
    // Wait for the child's first finished save, then kill it somewhere in a later one.
    int32_t n = 0;
    ssize_t got;
    do got = read(fds[0], &n, sizeof n);
    while (got < 0 && errno == EINTR);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof n)) << "the child died before its first save";
    acknowledged = n;
    usleep(static_cast<useconds_t>(rng() % 3000));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    acknowledged = Drain(fds[0], acknowledged);
    close(fds[0]);

    eng::Prefs::Reload();
    GameUser::SetInstance(GameUser{});
    ASSERT_TRUE(GameUser::ReadFromLocal()) << "kill " << k << ": the profile read as default";
    ASSERT_TRUE(eng::Prefs::LastError().empty()) << eng::Prefs::LastError();
    const GameUser& u = GameUser::Instance();
    ASSERT_TRUE(Consistent(u)) << "kill " << k;
    ASSERT_TRUE(u.keepStars == acknowledged || u.keepStars == acknowledged + 1)
        << "kill " << k << ": loaded save " << u.keepStars << ", last finished " << acknowledged;
    killedMidRun += u.keepStars == acknowledged + 1;
  }
  // Nothing was ever set aside as unreadable.
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
  // Some kills must land after the rename of a save whose acknowledgement was lost.
  RecordProperty("kills_after_commit", killedMidRun);
}

}  // namespace
