// A broken segment template is known, with its file and fault, by the time start-up has laid
// out the race world, so start-up can stop with that message. Its own program: start-up runs
// once per process.

#include <gtest/gtest.h>

#include <string>

#include "game/track/Segments.h"
#include "tests/support/BrokenStartUp.h"

namespace {

TEST(TrackStartup, ABrokenSegmentTemplateIsReportedOnceTheRaceWorldExists) {
  auto overlay = broken_startup::MakeOverlay("broken_seg");
  // Stands in front of the shipped seg_1_2: a pickup placed past the end of its piece.
  broken_startup::Write(overlay, "prefabs/segments/body1/n/seg_1_2.json",
                        R"({"recipe": "segment", "name": "seg_1_2", "bodyIndex": 1, "pieces": [{"straight": 6}],
            "props": [{"type": "STAR", "piece": 0, "at": 9}]})");
  broken_startup::Result r = broken_startup::StartUp(overlay);
  EXPECT_FALSE(r.started);
  EXPECT_NE(Segments::LastError().find("body1/n/seg_1_2.json: pickup 0: \"at\" lies beyond its piece"),
            std::string::npos)
      << Segments::LastError();
  EXPECT_NE(r.stderrText.find("seg_1_2.json"), std::string::npos) << r.stderrText;
}

}  // namespace
