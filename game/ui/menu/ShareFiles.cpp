/*
 * Prepares the file for a shared picture and hands it on. StartCapture comes first, and a frame
 * must be drawn before Share is called with the same path, since the picture is only written with
 * that frame. On the desktop Share continues into KeepCopy, whose failures are printed and
 * returned as an empty path after the plugin has already been called.
 */
#include "game/ui/menu/ShareFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScreenCapture.h"
#include "game/bridge/PellixNative.h"
#include "game/utils/utils.h"
#include "game/ui/framework/LocalKeys.h"
#include "game/ui/framework/Localization.h"

std::string ShareFiles::keptDirectory;

std::string ShareFiles::SharePath() { return utils::GetWritablePath("") + "/" + SHARE_FILE; }

void ShareFiles::StartCapture(const std::string& path) {
  // Phones write the capture into their data directory, which always exists; the desktop's
  // may not exist yet on a first run.
  if (!eng::Platform::IsMobile()) {
    std::string error;
    // A failure here is only reported; the capture is still requested.
    if (!eng::Files::CreateDirectory(eng::Files::DirectoryOf(path), &error))
      std::fprintf(stderr, "share: %s\n", error.c_str());
  }
  // An old picture must not pass for the new one.
  eng::Files::Delete(path);
  eng::ScreenCapture::CaptureScreenshot(path);
}

std::string ShareFiles::ShareText() {
  return Localization::getLocalString(LocalKeys::TXT_SHARE_CONTENT, LocalKeys::DEFAULT_SHARE_CONTENT) + " " +
         PellixNative::invokeNative(PellixNative::IN_SHARE_LINK);
}

std::string ShareFiles::Share(const std::string& path) {
  PellixNative::invokeNative(PellixNative::IN_SHARE, PellixNative::ShareJson(ShareText(), path));
  if (eng::Platform::IsMobile()) return {};
  std::string kept = KeepCopy(path);
  if (!kept.empty()) std::printf("zorvan: shared picture saved as %s\n", kept.c_str());
  std::fflush(stdout);
  return kept;
}

std::string ShareFiles::KeepCopy(const std::string& path) {
  namespace fs = std::filesystem;
  std::string dir = keptDirectory.empty() ? eng::Paths::InDataDir("Screenshots") : keptDirectory;
  std::string error;
  if (!eng::Files::CreateDirectory(dir, &error)) {
    std::fprintf(stderr, "share: cannot keep the picture: %s\n", error.c_str());
    return {};
  }
  // The stamp is exact to the second, so two shares within one second want the same name. The loop
  // below then tries the stem with "-2", "-3" and so on until a name is free.
  std::string stem = dir + "/zorvan-" + eng::Clock::LocalNow().Format("yyyyMMdd-HHmmss");
  std::string kept = stem + ".png";
  for (int n = 2; eng::Files::Exists(kept); ++n) kept = stem + "-" + std::to_string(n) + ".png";
  std::error_code ec;
  // With copy_options::none an existing target is an error, never overwritten. A source that is
  // missing, for example because no frame has been drawn yet, also ends up in ec instead of
  // throwing.
  fs::copy_file(path, kept, fs::copy_options::none, ec);
  if (ec) {
    std::fprintf(stderr, "share: cannot keep the picture as %s: %s\n", kept.c_str(), ec.message().c_str());
    return {};
  }
  return kept;
}
