/*
 * Expands a short JSON recipe of straights and arcs into the full object tree of a road segment.
 * Expand reads the recipe-wide settings, then chains the pieces so that each starts at the pose
 * where the one before it ended, and from that finished chain makes the piece nodes, pickups,
 * start markers, footprint and exit point. Piece geometry is worked out in a local frame, with the
 * entry at the origin and the road along +y, and ToSegment turns it into segment coordinates. Bad
 * input ends in Fail, which throws, so no half-built tree is returned. ExpandChecked adds the
 * SegmentShape checks and is the function registered with the resource system.
 */
#include "game/track/SegmentRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/resources/Fields.h"
#include "engine/resources/Resources.h"
#include "game/track/RoadLook.h"
#include "game/track/SegmentShape.h"

using nlohmann::json;

namespace {

// Radians per degree. Angles are kept in degrees throughout and converted at the trigonometry and
// arc lengths.
constexpr float DEG = 0.017453292f;
constexpr float TRIGGER_DEPTH = 0.3f;    // thickness of the entry/exit triggers along the road
constexpr float TRIGGER_MARGIN = 0.6f;   // how far the triggers reach past the road borders
// A 90 degree arc gets 18 steps, so 19 border points.
constexpr float ARC_STEP_DEG = 5.0f;     // edge polyline resolution on arcs

// A place and direction in the segment frame. Headings grow counter-clockwise, so 0 points right
// and 180 points left.
struct Pose {
  float x = 0, y = 0, heading = 90;  // heading in degrees, 90 = the segment's entry direction
};

// The numeric values are written out as "mType", so reordering these changes the expanded trees.
enum class Ground { N, SAND, ICE };

// One stretch of road with its place in the chain. Arcs leave length at 0 and straights leave
// radius and degrees at 0, so take the centre-line length from PieceLength rather than from the
// field.
struct Piece {
  bool straight = true;
  float length = 0;       // straights
  float degrees = 0;      // arcs, always positive
  bool clockwise = false; // arcs: true turns right
  float radius = 0;
  float widthIn = 0, widthOut = 0;
  float offsetMv = 0;
  Ground ground = Ground::N;
  bool openTowing = false;
  bool carBeLow = false;
  bool bridge = false;    // a straight that crosses over a carBeLow road: gets guard rails
  float phase = 0;        // road length before this piece
  Ground prevGround = Ground::N;  // the piece before in this segment (its own ground when first)
  Pose entry, exit;
};

float PieceLength(const Piece& p);

// Being noreturn lets ReadGround and ExitArrow end in a failure without a dummy return value or
// arrow.
[[noreturn]] void Fail(const std::string& file, const std::string& what) {
  throw eng::TemplateError(file + ": " + what);
}

// Every length, radius, width and offset of a recipe lies in this range; anything outside is a
// typo or damage, and refusing it early keeps the float maths and the loops over the road finite.
constexpr double NUMBER_LIMIT = 1000.0;

// Optional number: a missing key gives def as it stands, and the range check applies to values the
// recipe really holds. Callers add their own tighter limits.
float Num(const json& j, const std::string& key, float def, const std::string& file,
          const std::string& where) {
  if (!j.contains(key)) return def;
  if (!j[key].is_number()) Fail(file, where + "\"" + key + "\" must be a number");
  const double v = j[key].get<double>();
  // NaN compares false with everything, so the limit test alone would let it through.
  if (!std::isfinite(v) || std::fabs(v) > NUMBER_LIMIT)
    Fail(file, where + "\"" + key + "\" must lie between -1000 and 1000");
  return static_cast<float>(v);
}

// A whole number in [lo, hi]; `what` says what the number is for in the message.
int Int(const json& v, int lo, int hi, const std::string& file, const std::string& what) {
  // A number written with a fraction, even 3.0, counts as a float in the JSON library and is
  // refused.
  if (!v.is_number_integer()) Fail(file, what + " must be an integer");
  // Unsigned values above INT64_MAX read as negative here and are refused like any other.
  const int64_t n = v.get<int64_t>();
  // Checked while still 64 bits wide, so the narrowing cast below cannot wrap a huge value into
  // the range.
  if (n < lo || n > hi)
    Fail(file, what + " must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
  return static_cast<int>(n);
}

// Optional switch, false when absent. Numbers and strings are refused rather than read as true or
// false.
bool Flag(const json& j, const std::string& key, const std::string& file, const std::string& where) {
  if (!j.contains(key)) return false;
  if (!j[key].is_boolean()) Fail(file, where + "\"" + key + "\" must be true or false");
  return j[key].get<bool>();
}

// A missing key takes def: the recipe's ground for a piece, N for the recipe itself. A value that
// is not a string matches none of the names and ends in the same error as an unknown name.
Ground ReadGround(const json& j, Ground def, const std::string& file, const std::string& where) {
  if (!j.contains("ground")) return def;
  std::string g = j["ground"].is_string() ? j["ground"].get<std::string>() : "";
  if (g == "n") return Ground::N;
  if (g == "sand") return Ground::SAND;
  if (g == "ice") return Ground::ICE;
  Fail(file, where + "\"ground\" must be \"n\", \"sand\" or \"ice\"");
}

// Four decimals, so 1.23456 becomes 1.2346. Rounding happens as values are written out; the poses
// in the chain stay unrounded, so the error does not add up from piece to piece.
float R(float v) { return std::round(v * 10000.0f) / 10000.0f; }  // keeps the JSON readable
json V3(float x, float y, float z = 0) { return json::array({R(x), R(y), R(z)}); }
json V2(float x, float y) { return json::array({R(x), R(y)}); }
// A reference to another object by its path from the segment root, such as "load0/towing". The
// path has to match the names and nesting of the nodes built here and in RoadLook.
json Ref(const std::string& path) { return json{{"ref", path}}; }

// Brings an angle to 0..360; fmod keeps the sign, so -90 stays -90 until the addition makes it
// 270. A tiny negative angle can round up to 360 itself, which ExitArrow allows for.
float NormDeg(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  return d;
}

// Local point (piece frame: origin at the entry, +y along the road) to the segment frame.
void ToSegment(const Pose& p, float lx, float ly, float& sx, float& sy) {
  // Heading 90 means no rotation. With heading 0, the local point (0, 2) lands 2 to the right of
  // the entry.
  float r = (p.heading - 90.0f) * DEG;
  sx = p.x + lx * std::cos(r) - ly * std::sin(r);
  sy = p.y + lx * std::sin(r) + ly * std::cos(r);
}

// Arc centre-line point at turn t (degrees) in the piece frame, at distance `off` to the right.
void ArcLocal(const Piece& a, float t, float off, float& lx, float& ly) {
  // The sign mirrors one formula for both turns. Radius 4 at t = 90 gives (4, 4) turning right and
  // (-4, 4) turning left; with off = 1 the right turn runs at radius 3 and the left at radius 5,
  // since right of a left turn is the outside.
  float s = a.clockwise ? 1.0f : -1.0f;  // post at (s*R, 0)
  float rr = a.radius - s * off;          // right of a clockwise turn is the inside
  lx = s * (a.radius - rr * std::cos(t * DEG));
  ly = rr * std::sin(t * DEG);
}

// Works out the exit pose from the entry and shape, so both must be filled in first. The copy of
// the entry lets a straight keep its heading; a right turn of 90 from heading 90 leaves with
// heading 0.
void Advance(Piece& p) {
  Pose e = p.entry;
  if (p.straight) {
    ToSegment(p.entry, 0, p.length, e.x, e.y);
  } else {
    float lx, ly;
    ArcLocal(p, p.degrees, 0, lx, ly);
    ToSegment(p.entry, lx, ly, e.x, e.y);
    e.heading = p.entry.heading + (p.clockwise ? -p.degrees : p.degrees);
  }
  e.heading = NormDeg(e.heading);
  p.exit = e;
}

// The road's border on one side (side -1 left, +1 right), in the piece frame.
std::vector<json> BorderPoints(const Piece& p, float side) {
  std::vector<json> pts;
  if (p.straight) {
    pts.push_back(V2(side * p.widthIn * 0.5f, 0));
    pts.push_back(V2(side * p.widthOut * 0.5f, p.length));
    return pts;
  }
  // At least two steps, so the shortest arc still gets a point at its middle. Counting i up to and
  // including steps puts points on both ends.
  int steps = std::max(2, static_cast<int>(std::ceil(p.degrees / ARC_STEP_DEG)));
  for (int i = 0; i <= steps; ++i) {
    float t = p.degrees * static_cast<float>(i) / static_cast<float>(steps);
    float lx, ly;
    // widthIn serves for the whole arc because ReadWidth allows a change of width on straights
    // alone.
    ArcLocal(p, t, side * p.widthIn * 0.5f, lx, ly);
    pts.push_back(V2(lx, ly));
  }
  return pts;
}

// A box across the road, placed and turned in the piece's frame. On a road 3 wide it is 4.2 by
// 0.3, so a car close to the border still touches it.
json Trigger(const std::string& name, float lx, float ly, float rotZ, float width) {
  return json{{"name", name},
              {"position", V3(lx, ly)},
              {"rotation", V3(0, 0, rotZ)},
              {"components",
               json::array({json{{"type", "BoxCollider2D"},
                                 {"isTrigger", true},
                                 {"size", V2(width + 2 * TRIGGER_MARGIN, TRIGGER_DEPTH)}}})}};
}

// Wraps the collider in a child called "edge" under a holder named after the side. PieceJson
// refers to it as "left/edge" and "right/edge", so the names must change together.
json Edge(const std::string& side, std::vector<json> pts) {
  json collider = json::object();
  collider["type"] = "EdgeCollider2D";
  collider["isTrigger"] = true;
  collider["points"] = json(std::move(pts));
  json edge = json::object();
  edge["name"] = "edge";
  edge["components"] = json::array();
  edge["components"].push_back(std::move(collider));
  json holder = json::object();
  holder["name"] = side;
  holder["children"] = json::array();
  holder["children"].push_back(std::move(edge));
  return holder;
}

// A path prefix rather than a whole folder: the caller appends "straight" or "arc", giving for
// example "prefabs/loads_ice/load_ice_arc".
const char* GroundFolder(Ground g) {
  switch (g) {
    case Ground::SAND: return "loads_sand/load_sand_";
    case Ground::ICE: return "loads_ice/load_ice_";
    default: return "loads/load_";
  }
}

RoadLook::Surface SurfaceOf(Ground g) {
  switch (g) {
    case Ground::SAND: return RoadLook::Surface::SAND;
    case Ground::ICE: return RoadLook::Surface::ICE;
    default: return RoadLook::Surface::NORMAL;
  }
}

// Builds the node "load<index>" with its LoadWidget and children. The node carries the entry pose,
// so the children stay in the piece's own frame and need no segment coordinates. checkNumber is
// used by arcs; straights are handed the running count and ignore it.
json PieceJson(const Piece& p, int index, int checkNumber) {
  std::string name = "load" + std::to_string(index);
  json load{{"type", "LoadWidget"},
            {"mType", static_cast<int>(p.ground)},
            {"isStraight", p.straight},
            {"openTowing", p.openTowing},
            {"carBeLow", p.carBeLow},
            {"imgLoads", Ref(name + "/imgLoads")},
            {"checkIn", Ref(name + "/checkIn")},
            {"checkOut", Ref(name + "/checkOut")},
            {"edges", json::array({Ref(name + "/left/edge"), Ref(name + "/right/edge")})}};
  json children = json::array();
  RoadLook::PieceLook look{.straight = p.straight,
                           .length = p.length,
                           .degrees = p.degrees,
                           .clockwise = p.clockwise,
                           .radius = p.radius,
                           .widthIn = p.widthIn,
                           .widthOut = p.widthOut,
                           .surface = SurfaceOf(p.ground),
                           .below = p.carBeLow,
                           .phase = p.phase,
                           .prevSurface = SurfaceOf(p.prevGround),
                           .segmentEntry = index == 0};
  // The same condition as PieceLook::segmentEntry: these references name the hidden spills that
  // flag asks for, with no ice spill when the piece is sand.
  if (index == 0) {
    load["entrySpillSand"] = Ref(name + "/imgLoads/entrySpillSand");
    if (p.ground != Ground::SAND) load["entrySpillIce"] = Ref(name + "/imgLoads/entrySpillIce");
  }
  children.push_back(RoadLook::RoadPieceSprites(look));
  // The exit in the piece's frame, for the checkOut trigger. p.exit would be wrong here because it
  // is in the segment frame and the node already applies the entry pose.
  float outX, outY;
  float outRot;
  if (p.straight) {
    load["prefabPath"] = std::string("prefabs/") + GroundFolder(p.ground) + "straight";
    load["loadLen"] = R(p.length);
    load["offsetMv"] = R(p.offsetMv);
    outX = 0;
    outY = p.length;
    outRot = 0;
  } else {
    load["prefabPath"] = std::string("prefabs/") + GroundFolder(p.ground) + "arc";
    // Length along the centre line: radius 4 turning 90 degrees gives about 6.28.
    load["loadLen"] = R(p.radius * p.degrees * DEG);
    load["radiusLen"] = R(p.radius);
    load["bendDegree"] = static_cast<int>(std::lround(p.degrees));
    load["offsetMv"] = R(p.offsetMv);
    load["mTowing"] = Ref(name + "/towing");
    load["labCheckPoint"] = Ref(name + "/label");
    ArcLocal(p, p.degrees, 0, outX, outY);
    outRot = p.clockwise ? -p.degrees : p.degrees;
  }
  children.push_back(Trigger("checkIn", 0, 0, 0, p.widthIn));
  children.push_back(Trigger("checkOut", outX, outY, outRot, p.widthOut));
  children.push_back(Edge("left", BorderPoints(p, -1)));
  children.push_back(Edge("right", BorderPoints(p, 1)));
  if (p.bridge)
    for (auto& part : RoadLook::BridgeParts(p.length, std::max(p.widthIn, p.widthOut))) children.push_back(std::move(part));
  if (!p.straight) {
    // The checkpoint counts when the car leaves it, just before the arc's exit.
    float t = std::max(p.degrees - 8.0f, p.degrees * 0.8f);
    // From 40 degrees up the trigger sits 8 degrees before the exit, below that at 80% of the
    // turn: 82 for a 90 degree arc, 16 for a 20 degree one. Taking 8 off a short arc would put it
    // too near, or even before, the entry.
    float cx, cy;
    ArcLocal(p, t, 0, cx, cy);
    children.push_back(Trigger("checkPoint", cx, cy, p.clockwise ? -t : t, p.widthIn));
    // The post stands at the arc's centre, to the right for a clockwise turn and to the left
    // otherwise.
    float s = p.clockwise ? 1.0f : -1.0f;
    children.push_back(RoadLook::TowingPost(name + "/towing", s * p.radius, 0, p.clockwise));
    // The label sits inside the bend, between the post and the road, at the arc's middle.
    float lx, ly;
    // Distance from the post to the label, at least 0.9: radius 4 and width 3 give 4 - 1.5 - 0.9 =
    // 1.6. The offset passed on carries s, which cancels the s inside ArcLocal, so the label lies
    // at this radius on either turn.
    float inner = std::max(0.9f, p.radius - p.widthIn * 0.5f - 0.9f);
    ArcLocal(p, p.degrees * 0.5f, s * (p.radius - inner), lx, ly);
    children.push_back(RoadLook::CheckpointLabel(lx, ly, checkNumber));
  }
  json node = json::object();
  node["name"] = name;
  node["position"] = V3(p.entry.x, p.entry.y);
  node["rotation"] = V3(0, 0, NormDeg(p.entry.heading - 90.0f));
  node["components"] = json::array();
  node["components"].push_back(std::move(load));
  node["children"] = std::move(children);
  return node;
}

// Ties a recipe's pickup name to the type number, which also decides the gate rule in Pickup and
// the parts RoadLook builds.
struct PropKind {
  const char* name;
  int type;
  const char* path;
};
constexpr PropKind PROP_KINDS[] = {{"SPEEDUP", 0, "prefabs/props/speedup"},
                                   {"STAR", 1, "prefabs/props/star"},
                                   {"LEVELUP", 2, "prefabs/props/levelup"},
                                   {"FINISH", 3, "prefabs/props/finish"}};

// Point on a piece's centre line `at` along it, `side` to the right; heading there.
Pose PointOn(const Piece& p, float at, float side) {
  // The result is in the segment frame. The caller keeps `at` within the piece, as nothing is
  // clamped here.
  Pose out;
  if (p.straight) {
    ToSegment(p.entry, side, at, out.x, out.y);
    out.heading = p.entry.heading;
  } else {
    // Turns distance into degrees of turn: on radius 4, 3.14 along is about 45 degrees. The
    // distance is measured on the centre line even when the point lies to one side.
    float t = at / (p.radius * DEG);
    float lx, ly;
    ArcLocal(p, t, side, lx, ly);
    ToSegment(p.entry, lx, ly, out.x, out.y);
    out.heading = NormDeg(p.entry.heading + (p.clockwise ? -t : t));
  }
  return out;
}

float PieceLength(const Piece& p) { return p.straight ? p.length : p.radius * p.degrees * DEG; }

float PieceWidthAt(const Piece& p, float at) {
  float len = PieceLength(p);
  return p.widthIn + (p.widthOut - p.widthIn) * (len > 0 ? at / len : 0);
}

// What a recipe sets for all its pieces.
struct Settings {
  std::string name;
  float width = SegmentRecipe::DEFAULT_WIDTH;
  float radius = SegmentRecipe::DEFAULT_RADIUS;
  float offsetMv = SegmentRecipe::DEFAULT_OFFSET_MV;
  Ground ground = Ground::N;
  int bodyIndex = -1;
};

// Reads the recipe-wide values and also makes sure that "pieces" is a non-empty list. ReadPieces
// and Expand rely on this when they index the list and take the first and last piece.
Settings ReadSettings(const json& recipe, const std::string& file) {
  if (!recipe.is_object()) Fail(file, "a segment recipe must be a JSON object");
  if (!recipe.contains("name") || !recipe["name"].is_string())
    Fail(file, "the recipe needs a \"name\"");
  Settings s;
  s.name = recipe["name"].get<std::string>();
  s.width = Num(recipe, "width", SegmentRecipe::DEFAULT_WIDTH, file, "");
  s.radius = Num(recipe, "radius", SegmentRecipe::DEFAULT_RADIUS, file, "");
  s.offsetMv = Num(recipe, "offsetMv", SegmentRecipe::DEFAULT_OFFSET_MV, file, "");
  s.ground = ReadGround(recipe, Ground::N, file, "");
  if (recipe.contains("bodyIndex"))
    s.bodyIndex = Int(recipe["bodyIndex"], -1, SegmentRecipe::MAX_BODY_INDEX, file, "\"bodyIndex\"");
  if (!recipe.contains("pieces") || !recipe["pieces"].is_array() || recipe["pieces"].empty())
    Fail(file, "the recipe needs a non-empty \"pieces\" list");
  return s;
}

// The piece's kind and size: a straight's length, or an arc's turn and radius.
void ReadShape(const json& pj, const Settings& s, Piece& p, const std::string& file,
               const std::string& where) {
  // Each contains gives 0 or 1, so the sum counts the shape keys and catches both none and
  // several.
  int kinds = pj.contains("straight") + pj.contains("left") + pj.contains("right");
  if (kinds != 1) Fail(file, where + "needs exactly one of \"straight\", \"left\", \"right\"");
  if (pj.contains("straight")) {
    p.straight = true;
    p.length = Num(pj, "straight", 0, file, where);
    if (!(p.length > 0.05f)) Fail(file, where + "a straight needs a length above 0.05");
    if (p.length > SegmentRecipe::MAX_STRAIGHT)
      Fail(file, where + "a straight is at most " +
                     std::to_string(static_cast<int>(SegmentRecipe::MAX_STRAIGHT)) + " long");
  } else {
    p.straight = false;
    p.clockwise = pj.contains("right");
    p.degrees = Num(pj, p.clockwise ? "right" : "left", 0, file, where);
    // The side comes from the key, so a negative angle is refused rather than taken as a turn the
    // other way.
    if (!(p.degrees >= 5.0f && p.degrees <= 270.0f))
      Fail(file, where + "an arc turns between 5 and 270 degrees");
    p.radius = Num(pj, "radius", s.radius, file, where);
  }
}

// Width at both ends: a number, [from, to] on straights, or the previous piece's exit width.
void ReadWidth(const json& pj, size_t index, const Settings& s, float lastWidth, Piece& p,
               const std::string& file, const std::string& where) {
  // Without its own width a piece goes on with the one before: after a straight of [3, 2] the next
  // is 2 wide at both ends.
  p.widthIn = p.widthOut = index == 0 ? s.width : lastWidth;
  if (pj.contains("width")) {
    const json& w = pj["width"];
    if (w.is_number()) {
      p.widthIn = p.widthOut = Num(pj, "width", 0, file, where);
    } else if (w.is_array() && w.size() == 2 && w[0].is_number() && w[1].is_number()) {
      if (!p.straight) Fail(file, where + "only straights change width");
      // Num looks values up by key, so the two ends are wrapped in an object to get the same range
      // check as other numbers.
      const json ends{{"from", w[0]}, {"to", w[1]}};
      p.widthIn = Num(ends, "from", 0, file, where + "\"width\" ");
      p.widthOut = Num(ends, "to", 0, file, where + "\"width\" ");
    } else {
      Fail(file, where + "\"width\" must be a number or [from, to]");
    }
  }
  // Tested after all sources of width, so recipe defaults and inherited widths are held to it as
  // well.
  if (p.widthIn < 1.5f || p.widthOut < 1.5f) Fail(file, where + "the road is narrower than 1.5");
  // For a road 3 wide the radius must be above 2, which leaves more than 0.5 between the post and
  // the inner border.
  if (!p.straight && p.radius <= p.widthIn * 0.5f + 0.5f)
    Fail(file, where + "the arc radius leaves no room for the post inside the road");
}

// The order matters: the entry comes from the previous piece, ReadWidth needs the shape and radius
// from ReadShape, and Advance needs entry and shape to set the exit the next piece starts from.
// previous is null for the first piece, which keeps the default pose at the origin.
Piece ReadPiece(const json& pj, size_t index, const Settings& s, const Piece* previous,
                const std::string& file) {
  const std::string where = "piece " + std::to_string(index) + ": ";
  if (!pj.is_object()) Fail(file, where + "must be an object");
  Piece p;
  if (previous) p.entry = previous->exit;
  ReadShape(pj, s, p, file, where);
  ReadWidth(pj, index, s, previous ? previous->widthOut : s.width, p, file, where);
  p.offsetMv = Num(pj, "offsetMv", s.offsetMv, file, where);
  p.ground = ReadGround(pj, s.ground, file, where);
  p.openTowing = Flag(pj, "openTowing", file, where);
  p.carBeLow = Flag(pj, "carBeLow", file, where);
  p.bridge = Flag(pj, "bridge", file, where);
  if (p.bridge && !p.straight) Fail(file, where + "only straights carry a bridge");
  // Road length summed over the earlier pieces, so after pieces of 5 and 6.28 the third starts its
  // pattern at 11.28.
  p.phase = previous ? previous->phase + PieceLength(*previous) : 0.0f;
  p.prevGround = previous ? previous->ground : p.ground;
  Advance(p);
  return p;
}

// Reads front to back because each piece builds on the one before. The pointer to the last piece
// is used only while ReadPiece runs, before push_back adds the new one.
std::vector<Piece> ReadPieces(const json& recipe, const Settings& s, const std::string& file) {
  std::vector<Piece> pieces;
  const json& list = recipe["pieces"];
  pieces.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i)
    pieces.push_back(ReadPiece(list[i], i, s, pieces.empty() ? nullptr : &pieces.back(), file));
  return pieces;
}

// Exit direction relative to the entry (1 up, 2 right, 3 down, 4 left), checked against a
// "nextArrowType" the author wrote.
int ExitArrow(const json& recipe, const Pose& exit, const std::string& file) {
  // A right turn leaves heading 0, which gives -90 and so 270 here: arrow 2. The half degree of
  // slack absorbs rounding from many small arcs.
  float turn = NormDeg(exit.heading - 90.0f);
  int arrow = 0;
  if (std::fabs(turn) < 0.5f || std::fabs(turn - 360.0f) < 0.5f) arrow = 1;        // Up
  else if (std::fabs(turn - 270.0f) < 0.5f) arrow = 2;                             // Right
  else if (std::fabs(turn - 180.0f) < 0.5f) arrow = 3;                             // Down
  else if (std::fabs(turn - 90.0f) < 0.5f) arrow = 4;                              // Left
  else Fail(file, "the road must leave the segment turned by a multiple of 90 degrees (it turns " +
                      std::to_string(static_cast<int>(std::lround(turn))) + ")");
  // The written value is only compared; the arrow worked out from the road is what gets returned.
  if (recipe.contains("nextArrowType")) {
    if (!recipe["nextArrowType"].is_number_integer() || recipe["nextArrowType"].get<int64_t>() != arrow)
      Fail(file, "\"nextArrowType\" says " + recipe["nextArrowType"].dump() +
                     " but the road leaves with direction " + std::to_string(arrow));
  }
  return arrow;
}

// Builds the node "props<k>" for one pickup, in segment coordinates rather than under its piece. k
// is its place in the list and also names it in error messages.
json Pickup(const json& pr, int k, const std::vector<Piece>& pieces, const std::string& file) {
  const std::string where = "pickup " + std::to_string(k) + ": ";
  if (!pr.is_object() || !pr.contains("type") || !pr["type"].is_string())
    Fail(file, where + "needs a \"type\"");
  const std::string type = pr["type"].get<std::string>();
  const PropKind* kind = nullptr;
  for (const auto& pk : PROP_KINDS)
    if (type == pk.name) kind = &pk;
  if (!kind) Fail(file, where + "unknown type \"" + type + "\"");
  if (!pr.contains("piece") || !pr["piece"].is_number_integer())
    Fail(file, where + "needs the \"piece\" it lies on");
  const int64_t pieceIndex = pr["piece"].get<int64_t>();
  if (pieceIndex < 0 || pieceIndex >= static_cast<int64_t>(pieces.size()))
    Fail(file, where + "piece " + std::to_string(pieceIndex) + " does not exist");
  const Piece& p = pieces[static_cast<size_t>(pieceIndex)];
  float len = PieceLength(p);
  // Without "at" the pickup lies halfway along the piece, measured on the centre line.
  float along = Num(pr, "at", len * 0.5f, file, where);
  float side = Num(pr, "side", 0, file, where);
  if (along < 0 || along > len) Fail(file, where + "\"at\" lies beyond its piece");
  float w = PieceWidthAt(p, along);
  bool gate = kind->type == 2 || kind->type == 3;  // every car must take these
  // Gates stay on the centre line, and a "side" given for one is dropped without an error.
  if (gate) side = 0;
  // Keeps the centre at least 0.5 inside the border, using the width at this very spot: on a road
  // 3 wide, side may go up to 1.
  if (std::fabs(side) > w * 0.5f - 0.5f) Fail(file, where + "lies off the road");
  Pose pose = PointOn(p, along, side);
  std::string name = "props" + std::to_string(k);
  json widget{{"type", "PropsWidget"},
              {"mType", kind->type},
              {"prefabPath", kind->path},
              {"imgGo", Ref(name + "/img")},
              {"effectGo", Ref(name + "/effect")}};
  json node = json::object();
  node["name"] = name;
  node["position"] = V3(pose.x, pose.y);
  node["rotation"] = V3(0, 0, NormDeg(pose.heading - 90.0f));
  node["components"] = json::array();
  node["components"].push_back(std::move(widget));
  node["children"] = RoadLook::PickupParts(kind->type, w);
  return node;
}

void AddPickups(const json& recipe, const std::vector<Piece>& pieces, json& children,
                const std::string& file) {
  if (!recipe.contains("props")) return;
  if (!recipe["props"].is_array()) Fail(file, "\"props\" must be a list");
  int k = 0;
  for (const json& pr : recipe["props"]) children.push_back(Pickup(pr, k++, pieces, file));
}

// Start markers on the first piece, two columns, staggered, front first.
void AddStarts(const json& recipe, const Piece& p0, json& children, const std::string& file) {
  if (!recipe.contains("starts")) return;
  // Zero is allowed: the loop then adds no markers, but the flag is still placed and the piece
  // still has to be long enough.
  const int starts = Int(recipe["starts"], 0, SegmentRecipe::MAX_START_MARKERS, file, "\"starts\"");
  if (!p0.straight) Fail(file, "start markers need a straight first piece");
  const float rowGap = 1.15f;
  // The front row moves ahead as markers are added, so the last one stays at y = 3.6. Four markers
  // put the front at 3 + 3.45 + 0.6 = 7.05, and the piece must be at least 8.55 long to hold them
  // and the flag.
  float front = 3.0f + rowGap * static_cast<float>(std::max(0, starts - 1)) + 0.6f;
  if (front + 1.5f > p0.length)
    Fail(file, "the first piece is too short for " + std::to_string(starts) + " start markers");
  // A quarter of the width either side of the centre, capped at 0.9: 0.75 on a road 3 wide.
  float col = std::min(0.9f, p0.widthIn * 0.25f);
  children.push_back(RoadLook::StartFlag(front + 1.2f, p0.widthIn));
  for (int m = 0; m < starts; ++m) {
    float x = (m % 2 == 0) ? -col : col;
    float y = front - rowGap * static_cast<float>(m);
    children.push_back(RoadLook::StartMarker("startCheck" + std::to_string(m), x, y));
  }
}

// The footprint's size: the widest reach across the entry point and the farthest reach ahead.
json Footprint(const std::vector<Piece>& pieces) {
  // Starting from 0 means road behind the entry adds nothing to the height.
  float maxAbsX = 0, maxY = 0;
  for (const Piece& p : pieces) {
    float len = PieceLength(p);
    // Samples lie at most 0.5 apart along the centre line, so on arcs the size is a close
    // approximation, not an exact bound.
    int steps = std::max(2, static_cast<int>(std::ceil(len / 0.5f)));
    for (int s = 0; s <= steps; ++s) {
      float a = len * static_cast<float>(s) / static_cast<float>(steps);
      float w = PieceWidthAt(p, a) * 0.5f;
      for (float side : {-w, w}) {
        Pose q = PointOn(p, a, side);
        maxAbsX = std::max(maxAbsX, std::fabs(q.x));
        maxY = std::max(maxY, q.y);
      }
    }
  }
  // The width is symmetric about the entry: a road reaching 1.5 to the left and 5 to the right
  // counts as 10 wide.
  return V2(2 * maxAbsX, maxY);
}

}  // namespace

// All pieces are read and the exit direction is checked before any node is made, since pickups may
// lie on any piece and the footprint needs the whole road. The recipe itself is left unchanged.
json SegmentRecipe::Expand(const json& recipe, const std::string& file) {
  const Settings settings = ReadSettings(recipe, file);
  const std::vector<Piece> pieces = ReadPieces(recipe, settings, file);
  const Pose exit = pieces.back().exit;
  const int arrow = ExitArrow(recipe, exit, file);

  json children = json::array();
  int arcs = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Counted before the node is built, so the first arc gets checkpoint 1. Straight, left,
    // straight, right gives the arcs numbers 1 and 2.
    if (!pieces[i].straight) ++arcs;
    children.push_back(PieceJson(pieces[i], static_cast<int>(i), arcs));
  }
  AddPickups(recipe, pieces, children, file);
  AddStarts(recipe, pieces.front(), children, file);
  // An empty object at the exit pose, in the segment frame. The SegmentWidget below refers to it
  // by this name.
  children.push_back(json{{"name", "lastPoint"},
                          {"position", V3(exit.x, exit.y)},
                          {"rotation", V3(0, 0, NormDeg(exit.heading - 90.0f))}});

  json root = json::object();
  root["name"] = settings.name;
  root["components"] = json::array();
  root["components"].push_back(json{{"type", "SegmentWidget"},
                                    {"bodyIndex", settings.bodyIndex},
                                    {"nextArrowType", arrow},
                                    {"segSize", Footprint(pieces)},
                                    {"lastPoint", Ref("lastPoint")}});
  root["children"] = std::move(children);
  return root;
}

json SegmentRecipe::ExpandChecked(const json& recipe, const std::string& file) {
  json tree = Expand(recipe, file);
  // The builder's checks run on every load too, so that a template the checker would refuse
  // (a road over itself, a pickup off the road) stops the game at start-up, not mid-race.
  std::vector<std::string> problems;
  // Called for the problems it collects. Several may be found, but the error carries the first one
  // alone.
  SegmentShape::Read(tree, problems);
  if (!problems.empty()) Fail(file, problems.front());
  return tree;
}

// A digest of the expander's own sources, made by the build: trees expanded ahead of time by
// another version of this code are never taken for this one's.
#ifndef ZORVAN_SEGMENT_EXPANDER_DIGEST
#define ZORVAN_SEGMENT_EXPANDER_DIGEST ""
#endif

const char* SegmentRecipe::Fingerprint() { return ZORVAN_SEGMENT_EXPANDER_DIGEST; }

// Returns a value so that it can initialise the static below; it is always true and says nothing
// about the registration.
bool SegmentRecipe::Register() {
  eng::Resources::RegisterExpander(KIND, &SegmentRecipe::ExpandChecked, Fingerprint());
  return true;
}

// Its initialiser runs the registration while the program sets up its statics, so no explicit call
// is needed. The value is not read, hence maybe_unused.
[[maybe_unused]] static const bool segmentRecipeRegistered = SegmentRecipe::Register();
