// A broken table stops start-up with a message naming the file, the line and the fault.
// Its own program: start-up runs once per process.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/BrokenStartUp.h"

namespace {

TEST(StartupBrokenData, ABrokenLevelRowStopsStartUpNamingFileAndLine) {
  auto overlay = broken_startup::MakeOverlay("broken_levels");
  broken_startup::Write(overlay, "binaryData/levels.txt",
                        "index|segmentPrefabs|aiCarCodes|aiCarPoss|playerCarPos|themeIndex\n"
                        "1|bodyStart/seg_start - bodyEnd/seg_end|BUBBLE|0|1|0\n"
                        "2|bodyStart/seg_start - bodyEnd/seg_end|BUBBLE|zero|1|0\n");
  broken_startup::Result r = broken_startup::StartUp(overlay);
  EXPECT_FALSE(r.started);
  EXPECT_NE(r.stderrText.find("binaryData/levels"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("line 3"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("zero"), std::string::npos) << r.stderrText;
}

}  // namespace
