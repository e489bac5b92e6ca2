/*
 * Measures a track segment's template tree as road geometry and collects, as sentences, the faults
 * it meets. SegmentShape::Read takes the root first, then turns the children that carry a
 * LoadWidget into pieces, and checks how they join, leave, overlap and carry pickups and start
 * markers. The later steps use the pieces gathered before them, so their order matters.
 * TrackLayout::Check takes shapes already read, lays them end to end and runs the same overlap
 * search over the whole track. Angles are in degrees, counter-clockwise, and a segment is entered
 * at its origin heading along +y, which is 90.
 */
#include "game/track/SegmentShape.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

using nlohmann::json;
using eng::Vec2;

namespace {

// Radians per degree: multiply before sin and cos, divide after atan2.
constexpr float DEG = 0.017453292f;
constexpr float POS_TOL = 0.03f;
// In degrees. ReadWidths also uses it as the slack at the two ends of an arc's edges, where
// positions are measured as angles.
constexpr float HEADING_TOL = 0.6f;
constexpr float WIDTH_TOL = 0.06f;
constexpr float ROAD_GAP = 0.3f;  // least room between two roads that do not cross

// The rotation is in degrees, counter-clockwise. For example {2, 3, 90} takes the point (0, 5) to
// (-3, 3). There is no scale here, which is why ReadPiece reports scaled pieces.
struct Frame {  // 2D placement: rotation then translation
  float x = 0, y = 0, rot = 0;
  Vec2 Apply(Vec2 p) const {
    float c = std::cos(rot * DEG), s = std::sin(rot * DEG);
    return {x + p.x * c - p.y * s, y + p.x * s + p.y * c};
  }
  // The parent goes on the left: a path's frames are folded from the outermost inwards. Rotations
  // are added without wrapping, so callers normalise where they compare headings.
  Frame Then(const Frame& child) const {  // child expressed in this frame
    Vec2 o = Apply({child.x, child.y});
    return {o.x, o.y, rot + child.rot};
  }
};

float NormDeg(float d) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  return d;
}
// The shorter way round, from 0 to 180, so headings on both sides of zero compare well: 350
// against 10 gives 340, then 20.
float AngleDiff(float a, float b) {
  float d = NormDeg(a - b);
  return d > 180.0f ? 360.0f - d : d;
}

std::string Fmt(Vec2 v) {
  std::ostringstream o;
  // Three significant digits, not three decimals: 12.34 and 12.31 both print as 12.3, so two
  // positions in a message may look equal although they differ by more than the tolerance.
  o.precision(3);
  o << "(" << v.x << ", " << v.y << ")";
  return o.str();
}

// A missing or too short position or rotation counts as zero. Only x, y and the third rotation
// angle are taken, since the road is flat.
Frame LocalFrame(const json& node) {
  Frame f;
  if (node.contains("position") && node["position"].is_array() && node["position"].size() >= 2) {
    f.x = node["position"][0].get<float>();
    f.y = node["position"][1].get<float>();
  }
  if (node.contains("rotation") && node["rotation"].is_array() && node["rotation"].size() >= 3)
    f.rot = node["rotation"][2].get<float>();
  return f;
}

// Gives the first component of that type as a pointer into the node, so the template must outlive
// it and stay unchanged while it is in use.
const json* Component(const json& node, const std::string& type) {
  if (!node.contains("components") || !node["components"].is_array()) return nullptr;
  for (const auto& c : node["components"])
    if (c.is_object() && c.value("type", "") == type) return &c;
  return nullptr;
}

bool HasColliderTrigger(const json& node) {
  if (!node.contains("components")) return false;
  for (const auto& c : node["components"]) {
    std::string t = c.value("type", "");
    // "Collider2D" has 10 characters and the name must be longer, so "BoxCollider2D" matches from
    // position 3 while the bare suffix does not.
    if (t.size() > 10 && t.compare(t.size() - 10, 10, "Collider2D") == 0 && c.value("isTrigger", false))
      return true;
  }
  return false;
}

// Follows "A/B/C" from the root; fills the frames of the path (root frame excluded).
const json* FindPath(const json& root, const std::string& path, std::vector<Frame>* frames) {
  const json* at = &root;
  size_t start = 0;
  // An empty path means the root itself, with no frames. Callers holding an optional reference
  // must therefore test for empty first, or a missing reference would seem to name an object.
  if (path.empty() || path == ".") return at;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const json* next = nullptr;
    // Among siblings with the same name the first one wins, so a later twin cannot be reached by
    // path.
    if (at->contains("children"))
      for (const auto& ch : (*at)["children"])
        if (ch.value("name", "") == part) {
          next = &ch;
          break;
        }
    if (!next) return nullptr;
    // Frames are added as the walk goes, so after a failed lookup the list may hold part of the
    // path.
    if (frames) frames->push_back(LocalFrame(*next));
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

// A missing key, a wrong shape and a ref that is not a string all come back as the empty string,
// which callers treat as no reference.
std::string RefOf(const json& comp, const std::string& key) {
  if (!comp.contains(key) || !comp[key].is_object() || !comp[key].contains("ref")) return "";
  return comp[key]["ref"].is_string() ? comp[key]["ref"].get<std::string>() : "";
}

// The piece-frame placement of a descendant found through a root-relative path that starts
// with the piece's own name.
bool PieceLocal(const json& root, const std::string& path, const std::string& pieceName,
                const json** node, Frame& inPiece) {
  std::vector<Frame> frames;
  *node = FindPath(root, path, &frames);
  if (!*node) return false;
  // Keeps a reference from reaching into another piece. The slash matters: for a piece named
  // "road", the path "road2/edge" does not pass. An empty path fails here too, so callers need no
  // test of their own.
  if (path.rfind(pieceName + "/", 0) != 0) return false;
  Frame f;
  // Starts at 1 to leave out the piece's own frame: for "road/group/edge" the result is the
  // group's frame followed by the edge's.
  for (size_t i = 1; i < frames.size(); ++i) f = f.Then(frames[i]);
  inPiece = f;
  return true;
}

// One point of a road's centre line with what Overlaps needs to judge it. The samples handed over
// together must share one frame and one running distance.
struct Sample {
  Vec2 p;
  float s = 0;      // distance along the whole track
  float half = 0;   // half road width
  int piece = 0;    // global piece number
  bool below = false;
  bool straight = true;
  float inPiece = 0, pieceLen = 0;
  Vec2 pieceStart, pieceEnd;  // for straights: the centre line's two ends
  int where = 0;              // index of the piece's description
};

float DistToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float l2 = ab.SqrLength();
  // Clamping keeps the nearest point between the ends: for a segment from (0, 0) to (0, 10) and p
  // at (3, 12), t is 1.2, cut to 1, and the distance is taken to (0, 10). A segment of no length
  // is treated as the point a.
  float t = l2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
  return Vec2::Distance(p, a + ab * t);
}

// A deliberate crossing: a carBeLow straight and a straight on top, neither of whose ends (and
// so none of whose entry and exit triggers) comes near the other road.
bool DeliberateCrossing(const Sample& a, const Sample& b) {
  // Exactly one of the two roads must be marked as below; two on the same level are an overlap
  // wherever they meet.
  if (a.below == b.below || !a.straight || !b.straight) return false;
  constexpr float CLEAR = 1.2f;  // trigger reach past the border, plus room
  for (Vec2 end : {a.pieceStart, a.pieceEnd})
    if (DistToSegment(end, b.pieceStart, b.pieceEnd) < b.half + CLEAR) return false;
  for (Vec2 end : {b.pieceStart, b.pieceEnd})
    if (DistToSegment(end, a.pieceStart, a.pieceEnd) < a.half + CLEAR) return false;
  return true;
}

// Sorts the samples into square cells and compares each with those in its own and the eight
// neighbouring cells, instead of with the whole track. `names` is indexed by Sample::where.
void Overlaps(const std::vector<Sample>& samples, const std::vector<std::string>& names,
              std::vector<std::string>& problems) {
  // The neighbouring cells are sure to hold whatever lies within one cell size, so this has to be
  // at least reach + ROAD_GAP. Two roads 3.5 wide need 3.5 + 0.3 = 3.8.
  constexpr float CELL = 4.0f;
  std::unordered_map<int64_t, std::vector<int>> grid;
  // The cast to unsigned keeps a negative cy from spreading its sign bits over the upper half,
  // where cx is stored.
  auto key = [](int cx, int cy) { return (static_cast<int64_t>(cx) << 32) ^ static_cast<uint32_t>(cy); };
  for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
    // floor, not a plain cast: a cast would put both -0.5 and 0.5 in cell 0 and make that cell
    // twice as wide.
    int cx = static_cast<int>(std::floor(samples[i].p.x / CELL));
    int cy = static_cast<int>(std::floor(samples[i].p.y / CELL));
    grid[key(cx, cy)].push_back(i);
  }
  // Piece pairs already reported, so that two roads lying side by side give one sentence and not
  // one for each pair of samples.
  std::set<std::pair<int, int>> reported;
  for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
    const Sample& a = samples[i];
    int cx = static_cast<int>(std::floor(a.p.x / CELL));
    int cy = static_cast<int>(std::floor(a.p.y / CELL));
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        auto it = grid.find(key(cx + dx, cy + dy));
        if (it == grid.end()) continue;
        for (int j : it->second) {
          if (j <= i) continue;
          const Sample& b = samples[j];
          // The distance at which the borders touch. With two halves of 1.75 it is 3.5, and the
          // next test then skips samples up to 3.5 * 1.7 + 0.5 = 6.45 apart along the road.
          float reach = a.half + b.half;
          // Along the road, nearby samples are simply the same stretch of road.
          if (std::fabs(a.s - b.s) <= reach * 1.7f + 0.5f) continue;
          if (Vec2::Distance(a.p, b.p) >= reach + ROAD_GAP) continue;
          auto pair = std::make_pair(std::min(a.piece, b.piece), std::max(a.piece, b.piece));
          if (DeliberateCrossing(a, b)) continue;
          // Comes after the crossing test, so a pair is marked as reported only when a sentence
          // about it follows.
          if (!reported.insert(pair).second) continue;
          std::string why = (a.below != b.below) ? " (a carBeLow crossing must be between two straights, away from their ends)" : "";
          problems.push_back("the road overlaps itself: " + names[a.where] + " at " + Fmt(a.p) +
                             " and " + names[b.where] + " at " + Fmt(b.p) + why);
        }
      }
  }
}

}  // namespace

float SegmentShape::TotalLength() const {
  float t = 0;
  for (const auto& p : pieces) t += p.length;
  return t;
}

// ---- the steps of Read -------------------------------------------------------------------
// Each step appends its problems in the order the template is read, so a broken template's
// first sentence is always about the first fault met.

namespace {

using Piece = SegmentShape::Piece;
using Problems = std::vector<std::string>;

// The root: its SegmentWidget, exit direction, size and lastPoint. Returns the SegmentWidget
// (nullptr stops the reading); `hasLast` tells whether lastPoint names an object.
const json* ReadRoot(const json& tmpl, SegmentShape& shape, bool& hasLast, Problems& problems) {
  if (!tmpl.is_object()) {
    problems.push_back("the template is not a JSON object");
    return nullptr;
  }
  shape.name = tmpl.value("name", "");
  const json* seg = Component(tmpl, "SegmentWidget");
  if (!seg) {
    problems.push_back("the root has no SegmentWidget");
    return nullptr;
  }
  shape.bodyIndex = seg->value("bodyIndex", -1);
  shape.nextArrowType = seg->value("nextArrowType", 0);
  // A wrong value is reported but reading goes on, so one pass can show further faults. Only a
  // missing root or SegmentWidget stops it.
  if (shape.nextArrowType < 1 || shape.nextArrowType > 4)
    problems.push_back("nextArrowType must be 1 (Up), 2 (Right), 3 (Down) or 4 (Left)");
  if (seg->contains("segSize") && (*seg)["segSize"].is_array() && (*seg)["segSize"].size() == 2)
    shape.segSize = {(*seg)["segSize"][0].get<float>(), (*seg)["segSize"][1].get<float>()};
  else
    problems.push_back("segSize must be [x, y]");
  std::string lastRef = RefOf(*seg, "lastPoint");
  std::vector<Frame> lastFrames;
  // The empty test comes first because FindPath would answer an empty path with the root.
  const json* last = lastRef.empty() ? nullptr : FindPath(tmpl, lastRef, &lastFrames);
  hasLast = last != nullptr;
  if (!last) {
    problems.push_back("lastPoint does not name an object of the segment");
  } else {
    Frame f;
    // The path's frames leave out the root's, so the point comes out in the segment's own frame,
    // the same one the pieces are placed in.
    for (const auto& fr : lastFrames) f = f.Then(fr);
    shape.lastPoint = {f.x, f.y};
  }
  return seg;
}

// The piece's edges in its own frame, each checked to be a trigger edge of the piece.
std::vector<std::vector<Vec2>> ReadEdges(const json& tmpl, const json& load, const Piece& p,
                                         const std::string& where, Problems& problems) {
  std::vector<std::vector<Vec2>> edges;
  if (!load.contains("edges") || !load["edges"].is_array()) {
    problems.push_back(where + "has no edges");
    return edges;
  }
  // An edge that fails a check is reported and left out, so the result can be shorter than the
  // list. Points closer than 0.01 are reported, but their edge is kept.
  for (const auto& e : load["edges"]) {
    std::string path = e.is_object() && e.contains("ref") && e["ref"].is_string() ? e["ref"].get<std::string>() : "";
    const json* node = nullptr;
    Frame ef;
    if (!PieceLocal(tmpl, path, p.name, &node, ef)) {
      problems.push_back(where + "edge '" + path + "' is not an object of this piece");
      continue;
    }
    const json* ec = Component(*node, "EdgeCollider2D");
    if (node->value("name", "") != "edge" || !ec || !ec->value("isTrigger", false)) {
      problems.push_back(where + "'" + path + "' must be an object named \"edge\" with a trigger EdgeCollider2D");
      continue;
    }
    std::vector<Vec2> pts;
    // Entries that are not a pair of numbers in an array are passed over here; the count below
    // then decides whether enough is left for an edge.
    if (ec->contains("points"))
      for (const auto& pt : (*ec)["points"])
        if (pt.is_array() && pt.size() >= 2) pts.push_back(ef.Apply({pt[0].get<float>(), pt[1].get<float>()}));
    if (pts.size() < 2) {
      problems.push_back(where + "edge '" + path + "' needs at least two points");
      continue;
    }
    for (size_t i = 1; i < pts.size(); ++i)
      if (Vec2::Distance(pts[i], pts[i - 1]) < 0.01f)
        problems.push_back(where + "edge '" + path + "' has points closer than 0.01");
    edges.push_back(pts);
  }
  return edges;
}

// A straight's length and centre line in its own frame.
void ReadStraight(const json& load, Piece& p, std::vector<Vec2>& localCentre,
                  const std::string& where, Problems& problems) {
  p.length = load.value("loadLen", 5.0f);
  if (!(p.length > 0)) problems.push_back(where + "loadLen must be positive");
  // Samples lie at most 0.5 apart: a length of 5.2 gives 11 steps of about 0.47. The minimum of
  // one step leaves two centre points even for a bad length, and ReadPiece relies on the list not
  // being empty.
  int steps = std::max(1, static_cast<int>(std::ceil(p.length / 0.5f)));
  for (int s = 0; s <= steps; ++s) {
    float y = p.length * static_cast<float>(s) / static_cast<float>(steps);
    localCentre.push_back({0, y});
    p.along.push_back(y);
  }
  p.exitHeading = p.entryHeading;
}

// An arc's post, label, turning side and centre line in its own frame. False when the arc
// has no post: nothing more can be read of it and the piece is left out.
bool ReadArc(const json& tmpl, const json& load, const Frame& pf, Piece& p,
             std::vector<Vec2>& localCentre, const std::string& where, Problems& problems) {
  p.radius = load.value("radiusLen", 4.5f);
  // Read as a whole number, so a fraction is dropped before the geometry is worked out.
  p.bendDegree = static_cast<float>(load.value("bendDegree", 0));
  if (!(p.bendDegree > 0 && p.bendDegree < 360)) problems.push_back(where + "bendDegree must lie between 0 and 360");
  std::string towRef = RefOf(load, "mTowing");
  const json* towNode = nullptr;
  Frame tf;
  const json* tow = nullptr;
  if (PieceLocal(tmpl, towRef, p.name, &towNode, tf)) tow = Component(*towNode, "TowingWidget");
  if (!tow) {
    problems.push_back(where + "an arc needs its post: mTowing must name a TowingWidget of the piece");
    return false;
  }
  // These references may point anywhere in the template, not just inside the piece. The empty test
  // again keeps the root from passing as the object.
  for (const char* part : {"imgTop", "imgActive", "imgDeactive"})
    if (RefOf(*tow, part).empty() || !FindPath(tmpl, RefOf(*tow, part), nullptr))
      problems.push_back(where + "the post's " + part + " does not name an object");
  std::string labRef = RefOf(load, "labCheckPoint");
  if (labRef.empty() || !FindPath(tmpl, labRef, nullptr))
    problems.push_back(where + "an arc needs its checkpoint label (labCheckPoint)");
  p.clockwise = tow->value("isClockwise", false);
  // In the piece's frame the road sets off along +y, so right is +x. With a radius of 4.5 the post
  // belongs at (4.5, 0) for a clockwise arc and at (-4.5, 0) otherwise.
  Vec2 post{tf.x, tf.y};
  // The entry must lie on the circle, square to the post.
  float expectX = p.clockwise ? p.radius : -p.radius;
  if (std::fabs(post.x - expectX) > POS_TOL || std::fabs(post.y) > POS_TOL)
    problems.push_back(where + "the post must sit at " + Fmt({expectX, 0}) + " of the piece (radiusLen " +
                       "and turning side), found " + Fmt(post));
  // Mirrors the x of the centre line for the turning side. A clockwise arc of radius 4.5 and 90
  // degrees runs from (0, 0) to (4.5, 4.5), in 30 steps of 3 degrees.
  float s = p.clockwise ? 1.0f : -1.0f;
  int steps = std::max(2, static_cast<int>(std::ceil(p.bendDegree / 3.0f)));
  for (int k = 0; k <= steps; ++k) {
    float t = p.bendDegree * static_cast<float>(k) / static_cast<float>(steps);
    localCentre.push_back({s * (p.radius - p.radius * std::cos(t * DEG)), p.radius * std::sin(t * DEG)});
    p.along.push_back(p.radius * t * DEG);
  }
  // Arc length, the same measure as p.along: 4.5 * 90 * DEG is about 7.07.
  p.length = p.radius * p.bendDegree * DEG;
  // Clockwise lowers the heading: entering at 90 and bending by 90 leaves at 0, along +x; the
  // other way it leaves at 180.
  p.exitHeading = NormDeg(p.entryHeading + (p.clockwise ? -p.bendDegree : p.bendDegree));
  // The post's expected place, not the one found, turned into the segment's frame.
  p.post = pf.Apply({expectX, 0});
  return true;
}

// Sorts the edges to the two sides, checks that each follows its border over the whole piece,
// and takes the road's width at the entry and the exit from them.
void ReadWidths(const std::vector<std::vector<Vec2>>& edges, const Frame& pf, Piece& p,
                const std::string& where, Problems& problems) {
  // Index 0 is the left side and 1 the right. -1 means no accepted edge on that side yet.
  float halfIn[2] = {-1, -1}, halfOut[2] = {-1, -1};
  for (const auto& pts : edges) {
    int side;
    std::vector<float> offs, spans;
    for (const auto& q : pts) {
      // Each point becomes an offset across the road and a span along it. The span is in length
      // units on a straight and in degrees of bend on an arc; `full` and `tol` below use the same
      // units.
      if (p.straight) {
        offs.push_back(q.x);
        spans.push_back(q.y);
      } else {
        Vec2 c{p.clockwise ? p.radius : -p.radius, 0};
        float d = Vec2::Distance(q, c);
        // Positive offset = right of the driving direction.
        offs.push_back(p.clockwise ? p.radius - d : d - p.radius);
        // Seen from the post, the entry lies at 180 degrees on a clockwise arc and the angle falls
        // while driving; otherwise it lies at 0 and grows. Both cases yield the bend covered so
        // far.
        float ang = std::atan2(q.y - c.y, q.x - c.x) / DEG;
        float t = p.clockwise ? NormDeg(180.0f - ang) : NormDeg(ang);
        // Rounding can put an entry point just short of zero, which NormDeg turns into nearly 360.
        // This brings 359.9 back to -0.1, so the edge still counts as starting at the entry.
        if (t > 359.0f) t -= 360.0f;
        spans.push_back(t);
      }
    }
    // The first point chooses the side. The others must agree with it and stay more than 0.3 from
    // the centre line, or the edge is rejected.
    side = offs.front() > 0 ? 1 : 0;
    bool sameSide = true;
    for (float o : offs) sameSide = sameSide && ((o > 0) == (side == 1)) && std::fabs(o) > 0.3f;
    float full = p.straight ? p.length : p.bendDegree;
    float lo = *std::min_element(spans.begin(), spans.end());
    float hi = *std::max_element(spans.begin(), spans.end());
    float tol = p.straight ? POS_TOL : HEADING_TOL;
    if (!sameSide) {
      problems.push_back(where + "an edge crosses the centre line");
      continue;
    }
    if (lo > tol || hi < full - tol) {
      problems.push_back(where + "the " + std::string(side ? "right" : "left") + " edge does not run the whole piece");
      continue;
    }
    // Border offset at the two ends; in between the border runs straight (linear taper) or
    // stays at a constant distance from the post.
    float oIn = std::fabs(offs.front()), oOut = std::fabs(offs.back());
    // Edges may be listed in either direction; the swap makes oIn the offset at the entry.
    if (spans.front() > spans.back()) std::swap(oIn, oOut);
    bool follows = true;
    for (size_t i = 0; i < offs.size(); ++i) {
      float u = full > 0 ? spans[i] / full : 0;
      // With 1.75 at the entry and 1.25 at the exit, a point halfway must lie 1.5 from the centre,
      // within WIDTH_TOL.
      float expect = oIn + (oOut - oIn) * u;
      if (std::fabs(std::fabs(offs[i]) - expect) > WIDTH_TOL) follows = false;
    }
    if (!p.straight && std::fabs(oIn - oOut) > WIDTH_TOL) follows = false;
    if (!follows) {
      problems.push_back(where + "the " + std::string(side ? "right" : "left") + " edge does not follow the road border");
      continue;
    }
    // The second edge is reported and then takes the place of the first.
    if (halfIn[side] >= 0) problems.push_back(where + "has two edges on the " + std::string(side ? "right" : "left"));
    halfIn[side] = oIn;
    halfOut[side] = oOut;
    std::vector<Vec2> seg;
    for (const auto& q : pts) seg.push_back(pf.Apply(q));
    // Stored in driving order, because CheckJoins compares the last point of one piece's edge with
    // the first point of the next one's.
    if (spans.front() > spans.back()) std::reverse(seg.begin(), seg.end());
    (side ? p.rightEdge : p.leftEdge) = seg;
  }
  if (halfIn[0] < 0 || halfIn[1] < 0) {
    problems.push_back(where + "the road needs an edge on both sides");
    // Copies the side that was found to the missing one, so later checks have a usable width: -1
    // and 1.75 become 1.75 twice, a road 3.5 wide.
    halfIn[0] = halfIn[1] = std::max(halfIn[0], halfIn[1]);
    halfOut[0] = halfOut[1] = std::max(halfOut[0], halfOut[1]);
  } else if (std::fabs(halfIn[0] - halfIn[1]) > WIDTH_TOL || std::fabs(halfOut[0] - halfOut[1]) > WIDTH_TOL) {
    problems.push_back(where + "the edges are not centred on the road");
  }
  p.widthIn = halfIn[0] + halfIn[1];
  p.widthOut = halfOut[0] + halfOut[1];
  // The inner border must stay at least 0.5 from the post. Radius 4.5 and width 3.5 leave 2.75.
  if (!p.straight && p.radius - p.widthIn * 0.5f < 0.5f)
    problems.push_back(where + "the post stands on the road (radius too small for the width)");
}

// The entry and exit triggers at the piece's two ends, and an arc's checkpoint trigger.
void CheckTriggers(const json& tmpl, const json& load, const Piece& p, Vec2 localExit,
                   const std::string& where, Problems& problems) {
  for (const char* key : {"checkIn", "checkOut"}) {
    std::string ref = RefOf(load, key);
    const json* node = nullptr;
    Frame f;
    // PieceLocal has to succeed before the node is looked at, since it may be null otherwise.
    if (!PieceLocal(tmpl, ref, p.name, &node, f) || node->value("name", "") != key || !HasColliderTrigger(*node)) {
      problems.push_back(where + key + " must name a child \"" + key + "\" with a trigger collider");
      continue;
    }
    Vec2 expect = std::string(key) == "checkIn" ? Vec2{0, 0} : localExit;
    // Both positions are in the piece's own frame, which is why the caller passes localExit and
    // not p.exit.
    if (Vec2::Distance({f.x, f.y}, expect) > POS_TOL)
      problems.push_back(where + key + " is not at the piece's " + (std::string(key) == "checkIn" ? "entry" : "exit"));
  }
  if (!p.straight) {
    // Found by its fixed name directly under the piece, not through a reference of the LoadWidget.
    // Its position is not checked.
    const json* cp = FindPath(tmpl, p.name + "/checkPoint", nullptr);
    if (!cp || !HasColliderTrigger(*cp)) problems.push_back(where + "an arc needs a \"checkPoint\" trigger");
  }
}

// One road piece (a child with a LoadWidget) read into the segment's frame; nothing when an
// arc has no post.
std::optional<Piece> ReadPiece(const json& tmpl, const json& child, const json& load, Problems& problems) {
  Piece p;
  p.name = child.value("name", "");
  const std::string where = "piece '" + p.name + "': ";
  if (child.contains("scale")) {
    const auto& sc = child["scale"];
    if (!sc.is_array() || sc.size() < 2 || std::fabs(sc[0].get<float>() - 1) > 1e-4f ||
        std::fabs(sc[1].get<float>() - 1) > 1e-4f)
      problems.push_back(where + "road pieces are not scaled");
  }
  Frame pf = LocalFrame(child);
  p.entry = {pf.x, pf.y};
  // A piece is driven along its own +y, so a rotation of 0 means a heading of 90. It must be set
  // before the readers below, which work out the exit heading from it.
  p.entryHeading = NormDeg(pf.rot + 90.0f);
  p.straight = load.value("isStraight", false);
  p.carBeLow = load.value("carBeLow", false);
  p.openTowing = load.value("openTowing", false);
  p.mType = load.value("mType", 0);
  if (p.mType < 0 || p.mType > 2) problems.push_back(where + "mType must be 0, 1 or 2");

  // Edges first: they give the width.
  std::vector<std::vector<Vec2>> edges = ReadEdges(tmpl, load, p, where, problems);
  std::vector<Vec2> localCentre;
  if (p.straight)
    ReadStraight(load, p, localCentre, where, problems);
  else if (!ReadArc(tmpl, load, pf, p, localCentre, where, problems))
    return std::nullopt;
  // Safe to take because both readers leave at least two centre points when they succeed.
  Vec2 localExit = localCentre.back();
  p.exit = pf.Apply(localExit);
  for (const auto& c : localCentre) p.centre.push_back(pf.Apply(c));
  // Has to follow the straight or arc reader: it measures the edges against the length, radius,
  // bend and turning side set there.
  ReadWidths(edges, pf, p, where, problems);
  CheckTriggers(tmpl, load, p, localExit, where, problems);
  return p;
}

// Each piece starts where the one before ends, heading on, at the same width, edges meeting.
void CheckJoins(const SegmentShape& shape, Problems& problems) {
  // Needs at least one piece, which Read makes sure of. The pieces stand in the order of the
  // template's children, so that order must be the driving order.
  if (Vec2::Distance(shape.pieces[0].entry, {0, 0}) > POS_TOL || AngleDiff(shape.pieces[0].entryHeading, 90) > HEADING_TOL)
    problems.push_back("the first piece must start at the segment's origin, heading along its +y");
  for (size_t i = 1; i < shape.pieces.size(); ++i) {
    const Piece& a = shape.pieces[i - 1];
    const Piece& b = shape.pieces[i];
    // The heading is compared only when the positions meet, so a misplaced piece is not reported
    // for both.
    if (Vec2::Distance(a.exit, b.entry) > POS_TOL)
      problems.push_back("piece '" + b.name + "' does not start where '" + a.name + "' ends: " + Fmt(b.entry) + " vs " + Fmt(a.exit));
    else if (AngleDiff(a.exitHeading, b.entryHeading) > HEADING_TOL)
      problems.push_back("piece '" + b.name + "' does not continue the heading of '" + a.name + "'");
    if (std::fabs(a.widthOut - b.widthIn) > WIDTH_TOL)
      problems.push_back("the road changes width between '" + a.name + "' and '" + b.name + "'");
    // A side whose edges were all rejected is empty and has been reported already, so it is
    // skipped here.
    if (!a.leftEdge.empty() && !b.leftEdge.empty() && Vec2::Distance(a.leftEdge.back(), b.leftEdge.front()) > 0.06f)
      problems.push_back("the left edges of '" + a.name + "' and '" + b.name + "' do not meet");
    if (!a.rightEdge.empty() && !b.rightEdge.empty() && Vec2::Distance(a.rightEdge.back(), b.rightEdge.front()) > 0.06f)
      problems.push_back("the right edges of '" + a.name + "' and '" + b.name + "' do not meet");
  }
}

// lastPoint sits at the end of the road, and the road leaves the way nextArrowType says.
void CheckExit(const SegmentShape& shape, bool hasLast, Problems& problems) {
  const Piece& lastPiece = shape.pieces.back();
  if (hasLast && Vec2::Distance(shape.lastPoint, lastPiece.exit) > POS_TOL)
    problems.push_back("lastPoint " + Fmt(shape.lastPoint) + " is not at the end of the road " + Fmt(lastPiece.exit));
  // The turn between entry and exit. A road leaving along +x has heading 0, which gives 270 and so
  // arrow 2, Right.
  float turn = NormDeg(lastPiece.exitHeading - 90.0f);
  // Stays 0 when the exit is not close to a quarter turn, so a road leaving at 45 degrees matches
  // none of the valid values 1 to 4.
  int arrow = 0;
  if (AngleDiff(turn, 0) < HEADING_TOL) arrow = 1;
  else if (AngleDiff(turn, 270) < HEADING_TOL) arrow = 2;
  else if (AngleDiff(turn, 180) < HEADING_TOL) arrow = 3;
  else if (AngleDiff(turn, 90) < HEADING_TOL) arrow = 4;
  if (arrow != shape.nextArrowType)
    problems.push_back("the road leaves turned by " + std::to_string(static_cast<int>(std::lround(turn))) +
                       " degrees, which does not match nextArrowType " + std::to_string(shape.nextArrowType));
}

// The borders' extent along the entry direction, and any place the road runs over itself.
void CheckExtentAndOverlap(SegmentShape& shape, Problems& problems) {
  // Start values that the first border point replaces. They remain as they are if no piece has an
  // accepted edge.
  shape.minY = 1e9f;
  shape.maxY = -1e9f;
  std::vector<Sample> samples;
  std::vector<std::string> names;
  float s0 = 0;
  for (size_t i = 0; i < shape.pieces.size(); ++i) {
    const Piece& p = shape.pieces[i];
    names.push_back("'" + p.name + "'");
    for (const auto* e : {&p.leftEdge, &p.rightEdge})
      for (const auto& q : *e) {
        shape.minY = std::min(shape.minY, q.y);
        shape.maxY = std::max(shape.maxY, q.y);
      }
    for (size_t k = 0; k < p.centre.size(); ++k) {
      Sample sm;
      sm.p = p.centre[k];
      sm.s = s0 + p.along[k];
      float u = p.length > 0 ? p.along[k] / p.length : 0;
      // Half the width at this sample, between the two ends: 3.5 narrowing to 2.5 gives 1.5
      // halfway.
      sm.half = 0.5f * (p.widthIn + (p.widthOut - p.widthIn) * u);
      sm.piece = static_cast<int>(i);
      sm.below = p.carBeLow;
      sm.straight = p.straight;
      sm.inPiece = p.along[k];
      sm.pieceLen = p.length;
      sm.pieceStart = p.centre.front();
      sm.pieceEnd = p.centre.back();
      sm.where = static_cast<int>(i);
      samples.push_back(sm);
    }
    // Added after the piece's samples, so the next piece starts at the distance where this one
    // ended and Overlaps sees the joint as one stretch of road.
    s0 += p.length;
  }
  Overlaps(samples, names, problems);
}

// Pickups (on the road, with their picture), start markers (putting their car on the first
// piece) and the start flag, depth first over the whole tree.
void ReadPropsAndMarkers(const json& tmpl, const json& children, SegmentShape& shape, Problems& problems) {
  // `f` is the node's own placement in the segment's frame. A std::function is used because the
  // lambda has to call itself by name.
  std::function<void(const json&, Frame)> walk = [&](const json& node, Frame f) {
    const std::string nm = node.value("name", "");
    if (const json* pw = Component(node, "PropsWidget")) {
      SegmentShape::Prop pr;
      pr.name = nm;
      pr.type = pw->value("mType", -1);
      pr.position = {f.x, f.y};
      if (pr.type < 0 || pr.type > 3) problems.push_back("pickup '" + nm + "': mType must be 0 to 3");
      std::string img = RefOf(*pw, "imgGo");
      if (img.empty() || !FindPath(tmpl, img, nullptr)) problems.push_back("pickup '" + nm + "': imgGo does not name an object");
      // On the road?
      float best = 1e9f;
      // Finds the nearest centre sample over the pieces, which also settles the piece the pickup
      // belongs to. The distance is to a sample, not to the line, so it can come out slightly
      // larger than the true one.
      for (size_t i = 0; i < shape.pieces.size(); ++i)
        for (size_t k = 0; k < shape.pieces[i].centre.size(); ++k) {
          float d = Vec2::Distance(shape.pieces[i].centre[k], pr.position);
          if (d < best) {
            best = d;
            pr.piece = static_cast<int>(i);
          }
        }
      if (pr.piece < 0 || best > shape.pieces[pr.piece].widthIn * 0.5f) problems.push_back("pickup '" + nm + "' lies off the road");
      // Kept even after a fault, so the list stays in tree order and props[0] is the first pickup
      // met, as CheckFinish expects.
      shape.props.push_back(pr);
    }
    if (nm.find("startCheck") != std::string::npos) {
      shape.startMarkers.push_back({f.x, f.y});
      const Piece& p0 = shape.pieces[0];
      // The point tested is 0.6 behind the marker. On a first piece 3.5 wide and 5 long it must
      // lie less than 1.35 from the middle and between 0.9 and 4.1 along, so the marker's y lies
      // between 1.5 and 4.7. This counts on the first piece starting at the origin along +y.
      Vec2 q{f.x, f.y - 0.6f};
      bool onFirst = p0.straight && std::fabs(q.x - p0.entry.x) < p0.widthIn * 0.5f - 0.4f && q.y > 0.9f && q.y < p0.length - 0.9f;
      if (!onFirst) problems.push_back("start marker '" + nm + "' does not put its car on the first piece");
    }
    if (nm == "startFlag") shape.hasStartFlag = true;
    if (node.contains("children"))
      for (const auto& ch : node["children"]) walk(ch, f.Then(LocalFrame(ch)));
  };
  // Starts at the children, leaving out the root's own placement as FindPath does, so the
  // positions compare directly with the pieces.
  for (const auto& ch : children) walk(ch, LocalFrame(ch));
}

// An end segment's first pickup is the FINISH, ahead of the entry, with road after it.
void CheckFinish(const SegmentShape& shape, Problems& problems) {
  if (shape.name.find("_end") == std::string::npos) return;
  if (shape.props.empty() || shape.props[0].type != 3) {
    problems.push_back("an end segment's first pickup must be the FINISH");
    return;
  }
  const SegmentShape::Prop& fin = shape.props[0];
  float before = 0;
  for (int i = 0; i < fin.piece; ++i) before += shape.pieces[i].length;
  // Road counted from the start of the piece that holds the FINISH. With pieces of 5, 7 and 6 and
  // the FINISH on the second, `before` is 5 and `after` is 13.
  float after = shape.TotalLength() - before;
  if (fin.position.y <= 0) problems.push_back("the FINISH of an end segment must lie ahead of its entry");
  if (after < 8.0f) problems.push_back("the road must run on past the FINISH");
}

}  // namespace

// Appends to `problems` without clearing it. The shape is returned even when faults were found,
// and is only partly filled after an early return, so callers must look at the list before relying
// on it.
SegmentShape SegmentShape::Read(const json& tmpl, std::vector<std::string>& problems) {
  SegmentShape shape;
  bool hasLast = false;
  if (!ReadRoot(tmpl, shape, hasLast, problems)) return shape;
  // A named value, so that both arms of the choice below are lvalues and `children` refers to the
  // template's own array instead of a copy.
  const json empty = json::array();
  const json& children = tmpl.contains("children") ? tmpl["children"] : empty;
  for (const auto& child : children)
    if (const json* load = Component(child, "LoadWidget"))
      if (std::optional<Piece> piece = ReadPiece(tmpl, child, *load, problems))
        shape.pieces.push_back(std::move(*piece));
  // The steps below use pieces[0] and pieces.back(), so reading must stop here when there are
  // none.
  if (shape.pieces.empty()) {
    problems.push_back("the segment has no road pieces");
    return shape;
  }
  CheckJoins(shape, problems);
  CheckExit(shape, hasLast, problems);
  CheckExtentAndOverlap(shape, problems);
  ReadPropsAndMarkers(tmpl, children, shape, problems);
  CheckFinish(shape, problems);
  return shape;
}

// Looks only for overlaps across the whole track and takes the shapes as read. The pointers must
// not be null. `names` may be shorter than `track`; the segment's own name then fills in.
std::vector<std::string> TrackLayout::Check(const std::vector<const SegmentShape*>& track,
                                            const std::vector<std::string>& names) {
  std::vector<std::string> problems;
  std::vector<Sample> samples;
  std::vector<std::string> labels;
  // Direction of travel in the numbering of nextArrowType. The rotation below turns 1 into 0
  // degrees, 2 into -90, 3 into -180 and 4 into -270.
  int a = 1;  // Up
  Vec2 start{0, 0};
  float s0 = 0;
  int pieceNo = 0;
  for (size_t k = 0; k < track.size(); ++k) {
    const SegmentShape& seg = *track[k];
    Frame f{start.x, start.y, 90.0f - 90.0f * static_cast<float>(a)};
    for (const auto& p : seg.pieces) {
      labels.push_back("segment " + std::to_string(k) + " (" + (k < names.size() ? names[k] : seg.name) + ") '" + p.name + "'");
      for (size_t i = 0; i < p.centre.size(); ++i) {
        Sample sm;
        sm.p = f.Apply(p.centre[i]);
        sm.s = s0 + p.along[i];
        float u = p.length > 0 ? p.along[i] / p.length : 0;
        sm.half = 0.5f * (p.widthIn + (p.widthOut - p.widthIn) * u);
        sm.piece = pieceNo;
        sm.below = p.carBeLow;
        sm.straight = p.straight;
        sm.inPiece = p.along[i];
        sm.pieceLen = p.length;
        sm.pieceStart = f.Apply(p.centre.front());
        sm.pieceEnd = f.Apply(p.centre.back());
        sm.where = static_cast<int>(labels.size() - 1);
        samples.push_back(sm);
      }
      // Distance and piece number run on across segments, so the joint between two of them counts
      // as continuous road and equal piece positions in different segments are not mixed up.
      s0 += p.length;
      ++pieceNo;
    }
    // Adds the segment's turn to the direction so far: Up then Right gives 2, and Right then Left
    // gives (4 + 2 - 2) % 4 + 1 = 1, Up again. The extra + 4 keeps the result within 1 to 4 when
    // the sum is negative.
    a = ((seg.nextArrowType + a - 2) % 4 + 4) % 4 + 1;
    // Uses the frame of the segment just placed, so it must run before the next one is built. The
    // next segment starts at lastPoint, not at the last piece's exit.
    start = f.Apply(seg.lastPoint);
  }
  Overlaps(samples, labels, problems);
  return problems;
}
