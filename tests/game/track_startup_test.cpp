// A broken segment template is known, with its file and fault, by the time start-up has laid
// out the race world, so start-up can stop with that message. Its own program: start-up runs
// once per process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "game/GameApp.h"
#include "game/track/Segments.h"

namespace {

TEST(TrackStartup, ABrokenSegmentTemplateIsReportedOnceTheRaceWorldExists) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("zorvan_broken_seg_" + std::to_string(::getpid()));
  fs::create_directories(root / "prefabs/segments/body1/n");
  // Stands in front of the shipped seg_1_2: a pickup placed past the end of its piece.
  std::ofstream(root / "prefabs/segments/body1/n/seg_1_2.json")
      << R"({"recipe": "segment", "name": "seg_1_2", "bodyIndex": 1, "pieces": [{"straight": 6}],
            "props": [{"type": "STAR", "piece": 0, "at": 9}]})";
  eng::Resources::SetRoots({root.string(), ZORVAN_ASSET_DIR, ZORVAN_GEN_ASSET_DIR});

  eng::AppConfig config;
  config.headless = true;
  config.dataDir = (root / "data").string();
  std::string err;
  {
    eng::Application app(config);
    testing::internal::CaptureStderr();
    bool started = GameApp::Setup(app);
    err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(started);
    EXPECT_NE(Segments::LastError().find("body1/n/seg_1_2.json: pickup 0: \"at\" lies beyond its piece"),
              std::string::npos)
        << Segments::LastError();
    EXPECT_NE(err.find("seg_1_2.json"), std::string::npos) << err;
  }
  fs::remove_all(root);
}

}  // namespace
