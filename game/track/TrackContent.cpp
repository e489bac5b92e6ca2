/*
 * Checks segment templates, generated tracks and level rows, collecting problems as text instead
 * of stopping at the first. CheckSegments must run first: it fills `shapes`, where CheckChain
 * looks up the segments for CheckEndless and CheckLevels, and with an empty map their tracks would
 * be reported as naming segments that do not exist. Within CheckSegments, the set of endless paths
 * grows while the body variants are checked, so the check that uses the set comes last.
 */
#include "game/track/TrackContent.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/resources/Resources.h"
#include "game/track/CarInfo.h"
#include "game/track/Segments.h"

namespace {
// Widths between the two limits belong to neither kind: a piece 3.0 wide fails as narrow and as
// ordinary.
constexpr float NARROW_MAX = 2.6f;
constexpr float WIDE_MIN = 3.2f;

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Gives the surface number that a piece's `mType` must equal. The first match wins, and -1 means
// that the path names none of the three surfaces.
int FolderGround(const std::string& path) {
  if (Contains(path, "/sand/")) return 1;
  if (Contains(path, "/ice/")) return 2;
  if (Contains(path, "/n/")) return 0;
  return -1;
}
}  // namespace

std::vector<std::string> TrackContent::CheckSegments() {
  std::vector<std::string> problems;
  ReadShapes(problems);
  std::set<std::string> endless(Segments::EndlessSegPaths().begin(), Segments::EndlessSegPaths().end());
  for (int i = 0; i < Segments::TOTAL_LEVEL_NUM; ++i) {
    CheckBodyVariants(i, endless, problems);
    CheckVariantsDiffer(i, problems);
  }
  CheckNamedSegments(problems);
  CheckEndlessSegments(endless, problems);
  return problems;
}

// Every template of the segment folders, read into `shapes`.
void TrackContent::ReadShapes(std::vector<std::string>& problems) {
  // Starting empty keeps shapes from an earlier run from hiding a template that has since gone.
  shapes.clear();
  std::vector<std::string> folders = {Segments::segStart, Segments::segEnd, Segments::segLevelUp,
                                      Segments::segSwitch};
  // A head is a path prefix to which the variant number is appended, so the part after its last
  // slash is cut off to leave the folder.
  for (const auto& head : Segments::segHeads) folders.push_back(head.substr(0, head.rfind('/')));
  for (const auto& folder : folders) {
    auto paths = eng::Resources::ListTemplates(folder);
    if (paths.empty()) problems.push_back(folder + ": the folder holds no templates");
    for (const auto& path : paths) {
      const nlohmann::json* tmpl = eng::Resources::LoadTemplate(path);
      if (!tmpl) {
        problems.push_back(path + ": " + eng::Resources::LastError());
        continue;
      }
      std::vector<std::string> found;
      SegmentShape shape = SegmentShape::Read(*tmpl, found);
      for (const auto& f : found) problems.push_back(path + ": " + f);
      // A shape is stored even when reading it found faults, so the later checks still cover it;
      // only templates that fail to load stay out of the map.
      shapes[path] = std::move(shape);
    }
  }
}

// The variants of body level i: present, carrying i, of their folder's width and surface.
// Each is one the ENDLESS generator may lay.
void TrackContent::CheckBodyVariants(int i, std::set<std::string>& endless, std::vector<std::string>& problems) {
  for (int j = 0; j < Segments::segNums[i]; ++j) {
    std::string path = Segments::segHeads[i] + std::to_string(j);
    // Added before the lookup, so a missing variant is in the set too; CheckEndlessSegments skips
    // it, and it is reported once, here.
    endless.insert(path);
    auto it = shapes.find(path);
    if (it == shapes.end()) {
      problems.push_back(path + ": body variant missing");
      continue;
    }
    const SegmentShape& s = it->second;
    if (s.bodyIndex != i)
      problems.push_back(path + ": bodyIndex is " + std::to_string(s.bodyIndex) + ", expected " + std::to_string(i));
    // Every fourth level is narrow: 3, 7, 11 and so on.
    bool narrow = i % 4 == 3;
    for (const auto& p : s.pieces) {
      // Both ends of a piece must fit. The loop stops at the first misfit, so a variant gets at
      // most one width report, and likewise one surface report below.
      if (narrow ? (p.widthIn > NARROW_MAX || p.widthOut > NARROW_MAX) : (p.widthIn < WIDE_MIN || p.widthOut < WIDE_MIN)) {
        problems.push_back(path + ": piece '" + p.name + "' is not " + (narrow ? "narrow" : "of the ordinary width"));
        break;
      }
    }
    int ground = FolderGround(path);
    for (const auto& p : s.pieces)
      if (p.mType != ground) {
        problems.push_back(path + ": piece '" + p.name + "' has the wrong surface for its folder");
        break;
      }
  }
}

// Variants of one head differ in shape.
void TrackContent::CheckVariantsDiffer(int i, std::vector<std::string>& problems) {
  // Maps a road's signature to the last variant that had it.
  std::map<std::string, std::string> seen;
  for (int j = 0; j < Segments::segNums[i]; ++j) {
    std::string path = Segments::segHeads[i] + std::to_string(j);
    auto it = shapes.find(path);
    if (it == shapes.end()) continue;
    std::string sig;
    for (const auto& p : it->second.pieces) {
      // A straight of length 12.5 followed by a 90 degree clockwise bend gives "S25R90". Lengths
      // are compared to the nearest half unit and bends to the nearest degree, so smaller
      // differences do not make two variants distinct.
      sig += p.straight ? 'S' : (p.clockwise ? 'R' : 'L');
      sig += std::to_string(p.straight ? std::lround(p.length * 2) : std::lround(p.bendDegree));
    }
    if (seen.count(sig)) problems.push_back(path + ": same road as " + seen[sig]);
    // Overwritten each time, so the third of three equal roads is reported against the second, not
    // the first.
    seen[sig] = path;
  }
}

// The start, level-up, end and switch segments: present and carrying what their role needs.
void TrackContent::CheckNamedSegments(std::vector<std::string>& problems) {
  for (const auto& path : Segments::NamedSegPaths()) {
    auto it = shapes.find(path);
    if (it == shapes.end()) {
      problems.push_back(path + ": named segment missing");
      continue;
    }
    const SegmentShape& s = it->second;
    // Only an index that names a real body level is refused; a negative one passes.
    if (s.bodyIndex >= 0 && s.bodyIndex < Segments::TOTAL_LEVEL_NUM)
      problems.push_back(path + ": a special segment must not carry a body index");
    // The role is taken from the path, so a segment that matches none of these patterns gets only
    // the body index check.
    if (Contains(path, "_start") && (s.startMarkers.size() < 6 || !s.hasStartFlag))
      problems.push_back(path + ": a start segment needs at least 6 start markers and a startFlag");
    if (Contains(path, "bodyLevelUp/")) {
      bool levelUp = std::any_of(s.props.begin(), s.props.end(), [](const auto& p) { return p.type == 2; });
      if (!levelUp) problems.push_back(path + ": a level-up segment needs a LEVELUP pickup");
    }
    // The folder comes from the path, but "_end" is looked for in the name stored in the shape.
    if (Contains(path, "bodyEnd/") && !Contains(s.name, "_end"))
      problems.push_back(path + ": an end segment's name must contain \"_end\"");
  }
}

// What the ENDLESS generator lays exits straight on and stays between its entry and exit.
void TrackContent::CheckEndlessSegments(const std::set<std::string>& endless, std::vector<std::string>& problems) {
  for (const auto& path : endless) {
    auto it = shapes.find(path);
    if (it == shapes.end()) continue;
    const SegmentShape& s = it->second;
    // With 1 here, the heading formula in Segments::LoadSegs returns the heading it was given: for
    // heading 3, (1 + 3 - 2) % 4 + 1 is 3.
    if (s.nextArrowType != 1) problems.push_back(path + ": the ENDLESS track lays it, so it must exit straight on (Up)");
    // The entry line is y = 0 and the exit line is the height of `lastPoint`, with 0.01 of slack:
    // an exit at 20 allows a road from -0.01 to 20.01.
    if (s.minY < -0.01f || s.maxY > s.lastPoint.y + 0.01f)
      problems.push_back(path + ": the ENDLESS track lays it, so its road must stay between its entry and exit lines");
  }
}

// Checks each join between neighbours, then the layout of the track as a whole. `what` opens each
// message, so the caller can tell which track it concerns.
std::vector<std::string> TrackContent::CheckChain(const std::vector<std::string>& paths,
                                                  const std::string& what) {
  std::vector<std::string> problems;
  std::vector<const SegmentShape*> track;
  for (size_t k = 0; k < paths.size(); ++k) {
    auto it = shapes.find(paths[k]);
    if (it == shapes.end()) {
      problems.push_back(what + ": segment " + std::to_string(k) + " \"" + paths[k] + "\" does not exist");
      // Nothing after a gap can be joined or laid, so the chain ends here with the problems found
      // so far.
      return problems;
    }
    // The join below takes the front and back piece, which an empty list does not have; the layout
    // check is skipped as well.
    if (it->second.pieces.empty()) return problems;
    if (!track.empty()) {
      const auto& a = track.back()->pieces.back();
      const auto& b = it->second.pieces.front();
      // Widths of 3.50 and 3.55 still join; 3.50 and 3.60 do not.
      if (std::fabs(a.widthOut - b.widthIn) > 0.06f)
        problems.push_back(what + ": the road changes width from " + paths[k - 1] + " to " + paths[k]);
      if (a.mType != b.mType)
        problems.push_back(what + ": the surface changes abruptly from " + paths[k - 1] + " to " + paths[k]);
    }
    // Each pass either appends or returns, so `track` stays in step with `paths`, and its last
    // entry is segment k - 1 on the next pass. The pointers stay valid because the map is not
    // changed here.
    track.push_back(&it->second);
  }
  for (auto& p : TrackLayout::Check(track, paths)) problems.push_back(what + ": " + p);
  return problems;
}

std::vector<std::string> TrackContent::CheckEndless(const std::vector<int>& seeds, int count) {
  std::vector<std::string> problems;
  for (int seed : seeds) {
    // Each seed is planned in both orders, and the message tells them apart.
    for (bool follow : {false, true}) {
      auto paths = Segments::PlanTrack(seed, count, follow);
      auto found = CheckChain(paths, "ENDLESS seed " + std::to_string(seed) + (follow ? " (follow order)" : ""));
      problems.insert(problems.end(), found.begin(), found.end());
    }
  }
  return problems;
}

std::vector<std::string> TrackContent::CheckLevels(const std::vector<LevelInfo>& levels,
                                                   const std::vector<CarInfo>& cars) {
  std::vector<std::string> problems;
  std::set<std::string> codes;
  for (const auto& c : cars) codes.insert(c.carCode);
  if (cars.size() < 3) problems.push_back("the car table needs at least three cars");
  if (!codes.count("AE86")) problems.push_back("the car table has no \"AE86\"");
  for (size_t k = 0; k < levels.size(); ++k) {
    const LevelInfo& L = levels[k];
    // Gives both the row's position in the list and the index it carries, since the two may
    // differ.
    const std::string what = "level " + std::to_string(k) + " (index " + std::to_string(L.index) + ")";
    if (!L.segmentPrefabs || L.segmentPrefabs->empty()) {
      problems.push_back(what + ": no segments");
      continue;
    }
    const auto& paths = *L.segmentPrefabs;
    auto chain = CheckChain(paths, what);
    problems.insert(problems.end(), chain.begin(), chain.end());
    auto first = shapes.find(paths.front());
    if (!Contains(paths.front(), "_start")) problems.push_back(what + ": the track must begin with a start segment");
    if (!Contains(paths.back(), "_end")) problems.push_back(what + ": the track must end with an end segment");
    // If the first segment is unknown there are no markers, so every start place of the level is
    // reported too.
    size_t markers = first != shapes.end() ? first->second.startMarkers.size() : 0;
    // The player's place goes in first, so an AI car that claims it is reported as sharing.
    std::set<int> places{L.playerCarPos};
    if (L.playerCarPos < 0 || static_cast<size_t>(L.playerCarPos) >= markers)
      problems.push_back(what + ": the player's start place " + std::to_string(L.playerCarPos) + " has no marker");
    if (L.aiCarCodes) {
      for (size_t i = 0; i < L.aiCarCodes->size(); ++i) {
        const std::string& code = (*L.aiCarCodes)[i];
        if (!codes.count(code)) problems.push_back(what + ": car code \"" + code + "\" is not in the car table");
        // A car with no place listed gets -1 and is reported as having no marker; a second such
        // car is also reported as sharing place -1.
        int pos = L.aiCarPoss && i < L.aiCarPoss->size() ? (*L.aiCarPoss)[i] : -1;
        // Places count from 0, so six markers allow 0 to 5.
        if (pos < 0 || static_cast<size_t>(pos) >= markers)
          problems.push_back(what + ": start place " + std::to_string(pos) + " of \"" + code + "\" has no marker");
        if (!places.insert(pos).second)
          problems.push_back(what + ": two cars share start place " + std::to_string(pos));
      }
    }
  }
  return problems;
}
