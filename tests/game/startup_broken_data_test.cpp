// A broken table stops start-up with a message naming the file, the line and the fault.
// Its own program: start-up runs once per process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "game/GameApp.h"

namespace {

TEST(StartupBrokenData, ABrokenLevelRowStopsStartUpNamingFileAndLine) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("zorvan_broken_" + std::to_string(::getpid()));
  fs::create_directories(root / "binaryData");
  {
    std::ofstream levels(root / "binaryData" / "levels.txt");
    levels << "index|segmentPrefabs|aiCarCodes|aiCarPoss|playerCarPos|themeIndex\n"
              "1|bodyStart/seg_start - bodyEnd/seg_end|BUBBLE|0|1|0\n"
              "2|bodyStart/seg_start - bodyEnd/seg_end|BUBBLE|zero|1|0\n";
  }
  // The broken table stands in front of the shipped assets.
  eng::Resources::SetRoots({root.string(), ZORVAN_ASSET_DIR, ZORVAN_GEN_ASSET_DIR});

  eng::AppConfig config;
  config.headless = true;
  config.dataDir = (root / "data").string();
  bool ok = true;
  std::string err;
  {
    eng::Application app(config);
    testing::internal::CaptureStderr();
    ok = GameApp::Setup(app);
    err = testing::internal::GetCapturedStderr();
  }
  fs::remove_all(root);
  EXPECT_FALSE(ok);
  EXPECT_NE(err.find("binaryData/levels"), std::string::npos) << err;
  EXPECT_NE(err.find("line 3"), std::string::npos) << err;
  EXPECT_NE(err.find("zero"), std::string::npos) << err;
}

}  // namespace
