// Which renderer the desktop window asks SDL for, and how a GPU device is recognised.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/sdl/RendererChoice.h"

namespace fs = std::filesystem;

namespace {

// A null or empty setting leaves the choice to the gpu flag. Otherwise the flag is ignored:
// "software" in any letter case gives Software, and other names give Gpu even without a device.
// The whole word has to match, as "softwarex" shows.
TEST(RendererChoice, TheSettingWinsThenTheMachine) {
  using eng::WindowRenderer;
  struct Case {
    const char* setting;
    bool gpu;
    WindowRenderer expected;
  } cases[] = {
      {nullptr, true, WindowRenderer::Gpu},           {nullptr, false, WindowRenderer::Software},
      {"", false, WindowRenderer::Software},          {"", true, WindowRenderer::Gpu},
      {"software", true, WindowRenderer::Software},   {"SoftWare", true, WindowRenderer::Software},
      {"opengl", false, WindowRenderer::Gpu},         {"opengles2", false, WindowRenderer::Gpu},
      {"softwarex", false, WindowRenderer::Gpu},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eng::ChooseWindowRenderer(c.setting, c.gpu), c.expected)
        << "setting " << (c.setting ? c.setting : "(unset)") << ", gpu " << c.gpu;
}

#if defined(__linux__)
// A card or render node counts only with a number after its name, and control files such as
// nvidiactl do not count alone. The entries created here are plain files, so detection goes by
// name, not by file type.
TEST(RendererChoice, GpuDevicesAreTheDriversDeviceFiles) {
  struct Case {
    std::vector<std::string> files;
    bool gpu;
  } cases[] = {
      {{}, false},
      {{"null", "tty0", "fb0", "dri/by-path"}, false},
      {{"dri/card0"}, true},
      {{"dri/renderD128"}, true},
      {{"dri/cardx", "dri/renderD"}, false},
      {{"nvidia0", "nvidiactl"}, true},
      {{"nvidiactl", "nvidia-uvm"}, false},
      {{"dxg"}, true},
  };
  const fs::path root = fs::path(::testing::TempDir()) / "zorvan-dev";
  for (const Case& c : cases) {
    // Emptied for each case, or a device from an earlier row would still be found.
    fs::remove_all(root);
    fs::create_directories(root);
    std::string listed;
    for (const std::string& f : c.files) {
      fs::create_directories((root / f).parent_path());
      std::ofstream(root / f).put('\n');
      listed += f + " ";
    }
    EXPECT_EQ(eng::HasGpuDevice(root.string()), c.gpu) << "devices: " << listed;
  }
  fs::remove_all(root);
  // A directory that does not exist has to give false rather than throw.
  EXPECT_FALSE(eng::HasGpuDevice((root / "missing").string()));
}
#endif

}  // namespace
