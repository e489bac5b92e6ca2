/*
 * Runs the game's set-up once over a temporary folder whose files are listed ahead of the asset
 * directories, and reports whether it succeeded and what it printed. MakeOverlay comes first, then
 * any number of Write calls, then StartUp, which deletes the folder, so its path cannot be reused
 * without making it again.
 */
#include "tests/support/BrokenStartUp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "game/GameApp.h"

namespace broken_startup {

std::filesystem::path MakeOverlay(const std::string& tag) {
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("zorvan_" + tag + "_" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an earlier run could otherwise mix its files into
  // this one.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  return root;
}

void Write(const std::filesystem::path& overlay, const std::string& relative, const std::string& text) {
  std::filesystem::path file = overlay / relative;
  std::filesystem::create_directories(file.parent_path());
  // The unnamed stream is closed at the end of the statement, so the text is on disk before
  // start-up reads it.
  std::ofstream(file) << text;
}

Result StartUp(const std::filesystem::path& overlay) {
  eng::Resources::SetRoots({overlay.string(), ZORVAN_ASSET_DIR, ZORVAN_GEN_ASSET_DIR});
  eng::AppConfig config;
  config.headless = true;
  config.dataDir = (overlay / "data").string();
  Result r;
  {
    // The inner scope destroys the application before the overlay, which holds its data directory,
    // is removed.
    eng::Application app(config);
    testing::internal::CaptureStderr();
    r.started = GameApp::Setup(app);
    r.stderrText = testing::internal::GetCapturedStderr();
  }
  std::filesystem::remove_all(overlay);
  return r;
}

}  // namespace broken_startup
