#pragma once
// Reads a segment template tree back into its road geometry and checks it: pieces join end to
// end, edges run along both borders, every arc has its post and label, the exit matches
// nextArrowType, pickups and start markers lie on the road, and the road does not overlap
// itself except where a carBeLow straight passes under another straight. TrackLayout lays
// several shapes the way the game lays segments and checks the whole track the same way.
// The resource loader runs the single-segment checks on every recipe it expands; the track
// checks are used by tools/segbuild and the content tests.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

class SegmentShape final {
 public:
  struct Piece {
    std::string name;
    bool straight = true;
    bool carBeLow = false;
    bool openTowing = false;
    int mType = 0;
    float length = 0;  // centre-line length
    float radius = 0;
    float bendDegree = 0;
    bool clockwise = false;
    float widthIn = 0, widthOut = 0;
    eng::Vec2 entry, exit;
    float entryHeading = 90, exitHeading = 90;
    eng::Vec2 post;
    std::vector<eng::Vec2> centre;  // samples along the centre line, segment frame
    std::vector<float> along;       // distance of each sample from the piece's entry
    std::vector<eng::Vec2> leftEdge, rightEdge;  // segment frame, entry to exit
  };
  struct Prop {
    std::string name;
    int type = 0;
    eng::Vec2 position;
    int piece = -1;  // the piece it lies on
  };

  std::string name;
  int bodyIndex = -1;
  int nextArrowType = 0;
  eng::Vec2 lastPoint;
  eng::Vec2 segSize;
  std::vector<Piece> pieces;
  std::vector<Prop> props;  // depth-first order
  std::vector<eng::Vec2> startMarkers;  // sibling order
  bool hasStartFlag = false;
  float minY = 0, maxY = 0;  // extent of the road borders along the entry direction

  /// Reads and checks a template tree; each problem found is appended as one sentence.
  static SegmentShape Read(const nlohmann::json& tmpl, std::vector<std::string>& problems);

  float TotalLength() const;
};

class TrackLayout final {
 public:
  /// Lays the shapes one after another (entry of each at the exit of the one before, turned by
  /// its direction) and reports any place where the road runs over itself.
  static std::vector<std::string> Check(const std::vector<const SegmentShape*>& track,
                                        const std::vector<std::string>& names);
};
