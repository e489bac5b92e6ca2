#pragma once
// Checks the shipped track content as a whole: every template of the sixteen segment folders
// builds and passes SegmentShape's checks, the catalogue's expectations hold (variants per
// head, bodyIndex, straight-on exits for everything the ENDLESS generator lays, widths and
// surfaces by folder, start markers, level-up and finish pickups), ENDLESS tracks join up and
// never run over themselves, and every level row names existing segments and cars and lays a
// track that finishes. Used by tools/segbuild and the content tests.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/track/LevelInfo.h"
#include "game/track/SegmentShape.h"

struct CarInfo;

class TrackContent final {
 public:
  /// Loads and checks every template of the segment folders through eng::Resources.
  /// Problems are "path: what is wrong".
  std::vector<std::string> CheckSegments();
  /// Lays ENDLESS tracks of `count` generator steps for each seed and checks them.
  std::vector<std::string> CheckEndless(const std::vector<int>& seeds, int count);
  /// Checks level rows against the loaded segments and the car table.
  std::vector<std::string> CheckLevels(const std::vector<LevelInfo>& levels,
                                       const std::vector<CarInfo>& cars);

  /// Shapes by resource path, filled by CheckSegments.
  std::map<std::string, SegmentShape> shapes;

 private:
  // The steps of CheckSegments; each appends "path: what is wrong" to `problems`.
  void ReadShapes(std::vector<std::string>& problems);
  void CheckBodyVariants(int level, std::set<std::string>& endless, std::vector<std::string>& problems);
  void CheckVariantsDiffer(int level, std::vector<std::string>& problems);
  void CheckNamedSegments(std::vector<std::string>& problems);
  void CheckEndlessSegments(const std::set<std::string>& endless, std::vector<std::string>& problems);
  std::vector<std::string> CheckChain(const std::vector<std::string>& paths,
                                      const std::string& what);
};
