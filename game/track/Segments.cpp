/*
 * Plans the ENDLESS track as a seeded sequence of segment paths. After the start segment, steps
 * alternate between one body variant of the current level and the level-up and switch segments
 * that lead into the next, level 11 leading back to 0. Body paths are drawn from allsegs, come
 * back through RecyclePath into outsegs, and refill allsegs once it is empty. This state is static
 * and shared, so initRandom must run before the first step, and PlanTrack discards any track in
 * progress.
 */
#include "game/track/Segments.h"

#include "game/utils/utils.h"

// The index is ground * 4 + body, with ground 0 for n, 1 for sand and 2 for ice, so 6 is sand
// body2. segNums and the switch in NextSegPaths rely on the same order.
const std::array<std::string, Segments::TOTAL_LEVEL_NUM> Segments::segHeads = {
    "prefabs/segments/body0/n/seg_0_",    "prefabs/segments/body1/n/seg_1_",
    "prefabs/segments/body2/n/seg_2_",    "prefabs/segments/body3/n/seg_3_",
    "prefabs/segments/body0/sand/seg_0_", "prefabs/segments/body1/sand/seg_1_",
    "prefabs/segments/body2/sand/seg_2_", "prefabs/segments/body3/sand/seg_3_",
    "prefabs/segments/body0/ice/seg_0_",  "prefabs/segments/body1/ice/seg_1_",
    "prefabs/segments/body2/ice/seg_2_",  "prefabs/segments/body3/ice/seg_3_",
};
// Variants count from 0, so the 8 of level 0 are seg_0_0 to seg_0_7. The second shuffle pass in
// initRandom needs at least three variants per level, or its modulo would divide by zero.
const std::array<int32_t, Segments::TOTAL_LEVEL_NUM> Segments::segNums = {8, 6, 6, 6, 7, 6,
                                                                          6, 6, 7, 6, 6, 6};

eng::GameObject* Segments::segCotain = nullptr;
int32_t Segments::randomSend = 65535;
int32_t Segments::segNum = 0;
int32_t Segments::mainSegNum = 0;
int32_t Segments::nowLevel = 0;
std::map<std::string, std::vector<SegmentWidget*>, std::less<>> Segments::allSingleSeg;
std::vector<std::vector<std::string_view>> Segments::allsegs;
std::vector<std::vector<std::string_view>> Segments::outsegs;

const std::vector<std::string>& Segments::NamedSegPaths() {
  static const std::vector<std::string> paths = {
      start_SegPath,        start_Sand_SegPath,       start_Ice_SegPath,
      end_SegPath,          end_Sand_SegPath,         end_Ice_SegPath,
      levelUp_SegPath,      levelUp_Sand_SegPath,     levelUp_Ice_SegPath,
      levelUp_Nar_SegPath,  levelUp_Sand_Nar_SegPath, levelUp_Ice_Nar_SegPath,
      nToNarrow_SegPath,    sandToNarrow_SegPath,     iceToNarrow_SegPath,
      nToWide_SegPath,      sandToWide_SegPath,       iceToWide_SegPath,
      nToSand_SegPath,      nToSand_Nar_SegPath,      nToIce_SegPath,
      nToIce_Nar_SegPath,   sandToN_SegPath,          sandToN_Nar_SegPath,
      sandToIce_SegPath,    sandToIce_Nar_SegPath,    iceToN_SegPath,
      iceToN_Nar_SegPath,   iceToSand_SegPath,        iceToSand_Nar_SegPath,
  };
  return paths;
}

// Apart from the start path, these are the paths named in the switch of NextSegPaths; one added
// there belongs here too.
const std::vector<std::string>& Segments::EndlessSegPaths() {
  static const std::vector<std::string> paths = {
      start_SegPath,           levelUp_SegPath,      levelUp_Sand_SegPath,
      levelUp_Ice_SegPath,     levelUp_Nar_SegPath,  levelUp_Sand_Nar_SegPath,
      levelUp_Ice_Nar_SegPath, nToNarrow_SegPath,    sandToNarrow_SegPath,
      iceToNarrow_SegPath,     nToWide_SegPath,      sandToWide_SegPath,
      iceToWide_SegPath,       nToSand_SegPath,      sandToIce_SegPath,
      iceToN_SegPath,
  };
  return paths;
}

const std::vector<std::vector<std::string>>& Segments::BodyPathCatalogue() {
  // allsegs and outsegs hold views into these strings, so the catalogue must not change once
  // built.
  static const std::vector<std::vector<std::string>> catalogue = [] {
    std::vector<std::vector<std::string>> c(TOTAL_LEVEL_NUM);
    for (int i = 0; i < TOTAL_LEVEL_NUM; ++i)
      for (int j = 0; j < segNums[i]; ++j) c[i].push_back(segHeads[i] + std::to_string(j));
    return c;
  }();
  return catalogue;
}

std::vector<std::string> Segments::AllBodyPaths() {
  std::vector<std::string> paths;
  for (const auto& level : BodyPathCatalogue()) paths.insert(paths.end(), level.begin(), level.end());
  return paths;
}

int Segments::BodyIndexOfPath(std::string_view path) {
  for (int i = 0; i < TOTAL_LEVEL_NUM; ++i) {
    const std::string& head = segHeads[i];
    // A bare head is refused, since a number must follow. That number is not checked against
    // segNums: a path ending in seg_1_99 still yields level 1, and RecyclePath then finds no match
    // for it.
    if (path.size() <= head.size() || path.substr(0, head.size()) != head) continue;
    std::string_view rest = path.substr(head.size());
    bool digits = true;
    for (char c : rest) digits = digits && c >= '0' && c <= '9';
    if (digits) return i;
  }
  return -1;
}

void Segments::initRandom(int32_t send, bool followOrder) {
  randomSend = send;
  segNum = 0;
  mainSegNum = 0;
  allsegs.clear();
  outsegs.clear();
  nowLevel = 0;
  // Seeding comes before the draws below, whose number and order decide the track: adding or
  // dropping one gives the same seed a different track.
  utils::setRandomSeed(send);
  const auto& catalogue = BodyPathCatalogue();
  for (int i = 0; i < TOTAL_LEVEL_NUM; ++i) {
    std::vector<std::string_view> list;
    list.reserve(static_cast<size_t>(segNums[i]));
    for (int j = 0; j < segNums[i]; ++j) {
      std::string_view name = catalogue[static_cast<size_t>(i)][static_cast<size_t>(j)];
      if (followOrder) {
        list.push_back(name);
      } else {
        int32_t k = utils::getRandomBySeed();
        // The range includes the end of the list: with 3 entries placed, a draw of 5 gives 5 % 4 =
        // 1, and 3 would append.
        size_t at = static_cast<size_t>(k) % (list.size() + 1);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), name);
      }
    }
    if (!followOrder) {
      // One more pass that moves every entry off the front to an inner position.
      size_t n = list.size();
      for (size_t step = 0; step < n; ++step) {
        std::string_view taken = list.front();
        list.erase(list.begin());
        int32_t k = utils::getRandomBySeed();
        // Of 8 entries 7 remain here, so the position is 1 to 6: the taken entry lands neither at
        // the front nor at the very end.
        size_t at = 1 + static_cast<size_t>(k) % (list.size() - 1);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), taken);
      }
    }
    allsegs.push_back(std::move(list));
    // Room for every variant, so handing segments back never allocates.
    outsegs.emplace_back().reserve(static_cast<size_t>(segNums[i]));
  }
}

// An odd mainSegNum means the current level's body step is done and a level change is due. The
// result is not wrapped, so it is 12 after level 11.
int32_t Segments::NextLevel() { return (mainSegNum % 2 != 0) ? nowLevel + 1 : nowLevel; }

void Segments::NextSegPaths(std::vector<std::string_view>& out) {
  out.clear();
  segNum += 1;
  int32_t v = NextLevel();
  // This step leaves mainSegNum at 0, so the next one draws a body segment of level 0.
  if (segNum == 1) {
    out.push_back(start_SegPath);
    return;
  }
  v %= TOTAL_LEVEL_NUM;
  if (v == nowLevel) {
    // Counted before the lists are looked at, so a body step that finds nothing to draw still lets
    // the following step change level.
    mainSegNum += 1;
    if (nowLevel < 0 || nowLevel >= static_cast<int32_t>(allsegs.size())) return;
    auto& a = allsegs[nowLevel];
    auto& o = outsegs[nowLevel];
    // Handed-back paths return in the order they came back, without a new shuffle.
    if (a.empty()) {
      a.insert(a.end(), o.begin(), o.end());
      o.clear();
    }
    if (a.empty()) return;
    out.push_back(a.front());
    a.erase(a.begin());
    return;
  }
  mainSegNum += 1;
  auto paths = [&out](std::initializer_list<std::string_view> list) { out.assign(list); };
  // Each case lists the way into level v in driving order. Entering 4 from narrow level 3 takes
  // the narrow level-up, then the widening, then the change to sand.
  switch (v) {
    case 0:
      paths({levelUp_Ice_Nar_SegPath, iceToWide_SegPath, iceToN_SegPath});
      break;
    case 1:
    case 2:
      paths({levelUp_SegPath});
      break;
    case 3:
      paths({levelUp_SegPath, nToNarrow_SegPath});
      break;
    case 4:
      paths({levelUp_Nar_SegPath, nToWide_SegPath, nToSand_SegPath});
      break;
    case 5:
    case 6:
      paths({levelUp_Sand_SegPath});
      break;
    case 7:
      paths({levelUp_Sand_SegPath, sandToNarrow_SegPath});
      break;
    case 8:
      paths({levelUp_Sand_Nar_SegPath, sandToWide_SegPath, sandToIce_SegPath});
      break;
    case 9:
    case 10:
      // Every other level-up of a ground lays its level-up segment; ice does the same, so the
      // cars' speed level climbs on every level of the cycle.
      paths({levelUp_Ice_SegPath});
      break;
    case 11:
      paths({levelUp_Ice_SegPath, iceToNarrow_SegPath});
      break;
    default:
      break;
  }
  nowLevel = v;
}

std::vector<std::string> Segments::NextSegPaths() {
  std::vector<std::string_view> views;
  NextSegPaths(views);
  return std::vector<std::string>(views.begin(), views.end());
}

void Segments::RecyclePath(int32_t bodyIndex, const std::string& prefabPath) {
  if (bodyIndex < 0 || bodyIndex >= static_cast<int32_t>(outsegs.size())) return;
  auto& o = outsegs[bodyIndex];
  // Refusing duplicates keeps the list within the capacity reserved by initRandom.
  for (std::string_view p : o)
    if (p == prefabPath) return;
  // The list holds the catalogue's own text of the path; one that is not a variant of this
  // level's head has no place on it.
  for (const std::string& known : BodyPathCatalogue()[static_cast<size_t>(bodyIndex)])
    if (known == prefabPath) {
      // Storing a view of prefabPath instead would dangle once the caller's string is gone.
      o.push_back(known);
      return;
    }
}

std::vector<std::string> Segments::PlanTrack(int32_t seed, int count, bool followOrder) {
  initRandom(seed, followOrder);
  std::vector<std::string> laid;
  for (int call = 0; call < count; ++call) {
    for (auto& path : NextSegPaths()) {
      // The previous path goes back before the next is added, so the last one laid is never handed
      // back. Special segments get index -1, which RecyclePath ignores.
      if (!laid.empty()) RecyclePath(BodyIndexOfPath(laid.back()), laid.back());
      laid.push_back(std::move(path));
    }
  }
  return laid;
}
