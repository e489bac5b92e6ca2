// The desktop window on a real X server: Xvfb, started here (the test is skipped, saying so,
// where Xvfb is not installed).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppConfig.h"
#include "engine/app/sdl/RendererChoice.h"
#include "engine/app/sdl/SdlWindowBackend.h"
#include "engine/time/Time.h"

extern char** environ;

// SDL's X11 video starts D-Bus (input methods, the screensaver) and the D-Bus library keeps
// its own state for the life of the process; that is the system library's, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

constexpr const char* XVFB = "/usr/bin/Xvfb";

// An X server of its own for the test; it picks a free display and says which.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (::access(XVFB, X_OK) != 0 || ::pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {XVFB, "-displayfd", fd, "-screen", "0", "800x1400x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&io, fds[0]);
    if (posix_spawn(&pid_, XVFB, &io, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&io);
    ::close(fds[1]);
    std::string number;
    char c = 0;
    while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

bool Mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(library) != std::string::npos) return true;
  return false;
}

// A 360x640 window on an X server of its own. Skipped, saying so, where Xvfb is not installed.
class XWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(XVFB, X_OK) != 0) GTEST_SKIP() << XVFB << " is not installed";
    ASSERT_FALSE(Mapped("libGL")) << "nothing has drawn yet";
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(display_->display().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display_->display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  // Opens the window with SDL_RENDER_DRIVER set to `renderDriver` (unset when null).
  void Open(const char* renderDriver) {
    if (renderDriver) ::setenv("SDL_RENDER_DRIVER", renderDriver, 1);
    else ::unsetenv("SDL_RENDER_DRIVER");
    eng::AppConfig config;
    config.windowW = 360;
    config.windowH = 640;
    ASSERT_TRUE(window_.Init(config));
  }
  void DrawFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      window_.DrawFrame();
      window_.Present();
    }
  }
  void TearDown() override {
    window_.Shutdown();
    ::unsetenv("SDL_RENDER_DRIVER");
    ::unsetenv("SDL_VIDEODRIVER");
    display_.reset();
  }

  std::unique_ptr<VirtualDisplay> display_;
  eng::SdlWindowBackend window_;
};

// The window drawn by SDL's software renderer, as SDL_RENDER_DRIVER=software asks.
class SoftwareWindow : public XWindow {
 protected:
  void SetUp() override {
    XWindow::SetUp();
    if (!IsSkipped() && !HasFatalFailure()) Open("software");
  }
};

// Frames drawn by SDL's software renderer are copied to the window as they are. SDL would
// otherwise hand them to an OpenGL texture, which on a machine without a GPU loads Mesa's
// software rasteriser, its LLVM and dozens of threads, only to show the same picture.
TEST_F(SoftwareWindow, DrawingReachesTheWindowWithoutOpenGL) {
  DrawFrames(3);
  EXPECT_FALSE(Mapped("libGL")) << "the window's frames went through OpenGL";
  EXPECT_FALSE(Mapped("libLLVM")) << "the window's frames went through Mesa's software rasteriser";
}

// Presenting without OpenGL returns at once, so the software window must keep to the target
// frame rate itself: a race drawn at several hundred frames a second only burns the battery.
TEST_F(SoftwareWindow, DrawingKeepsToTheTargetFrameRate) {
  eng::Time::SetTargetFrameRate(60);
  constexpr int FRAMES = 31;
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < FRAMES; ++frame) {
    window_.DrawFrame();
    window_.Present();
    window_.EndFrame();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 30 frame intervals of 1/60 s; the wait is cut to whole milliseconds, so allow 16 ms
  // each. A busy machine only makes it slower.
  EXPECT_GE(seconds, 30 * 0.016) << "frames were not paced";
}

// Without a GPU, OpenGL could only be Mesa's software rasteriser: slower than SDL's own and
// some 85 MB heavier. Unless someone names a renderer, such a machine draws in software.
TEST_F(XWindow, WithoutAGpuDeviceTheWindowDrawsWithoutOpenGL) {
  if (eng::HasGpuDevice()) GTEST_SKIP() << "this machine has a GPU device";
  Open(nullptr);
  DrawFrames(3);
  EXPECT_FALSE(Mapped("libGL")) << "the window chose OpenGL on a machine without a GPU";
}

}  // namespace
