#pragma once
// The segment catalogue, the segment cache and the seeded ENDLESS track generator.
// The race driver asks RandomSeg for the next stretch of an ENDLESS track and LoadSegs for a
// LEVEL track; segments handed back go through RecycleSegment.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class SegmentWidget;
namespace eng {
class GameObject;
}

class Segments final {
 public:
  static constexpr int TOTAL_LEVEL_NUM = 12;
  static constexpr int NORMAL_LOAD = 0;
  static constexpr int NORMAL_NARROW_LOAD = 3;
  static constexpr int SAND_LOAD = 4;
  static constexpr int SAND_NARROW_LOAD = 7;
  static constexpr int ICE_LOAD = 8;
  static constexpr int ICE_NARROW_LOAD = 11;

  static constexpr const char* GAME_SEGMENT_HEAD = "prefabs/segments/";
  static constexpr const char* segStart = "prefabs/segments/bodyStart/";
  static constexpr const char* segEnd = "prefabs/segments/bodyEnd/";
  static constexpr const char* segLevelUp = "prefabs/segments/bodyLevelUp/";
  static constexpr const char* segSwitch = "prefabs/segments/switch/";

  static constexpr const char* start_SegPath = "prefabs/segments/bodyStart/seg_start";
  static constexpr const char* start_Sand_SegPath = "prefabs/segments/bodyStart/seg_start_sand";
  static constexpr const char* start_Ice_SegPath = "prefabs/segments/bodyStart/seg_start_ice";
  static constexpr const char* end_SegPath = "prefabs/segments/bodyEnd/seg_end";
  static constexpr const char* end_Sand_SegPath = "prefabs/segments/bodyEnd/seg_end_sand";
  static constexpr const char* end_Ice_SegPath = "prefabs/segments/bodyEnd/seg_end_ice";
  static constexpr const char* levelUp_SegPath = "prefabs/segments/bodyLevelUp/seg_levelup";
  static constexpr const char* levelUp_Sand_SegPath =
      "prefabs/segments/bodyLevelUp/seg_levelup_sand";
  static constexpr const char* levelUp_Ice_SegPath = "prefabs/segments/bodyLevelUp/seg_levelup_ice";
  static constexpr const char* levelUp_Nar_SegPath =
      "prefabs/segments/bodyLevelUp/seg_levelup_narrow";
  static constexpr const char* levelUp_Sand_Nar_SegPath =
      "prefabs/segments/bodyLevelUp/seg_levelup_sand_narrow";
  static constexpr const char* levelUp_Ice_Nar_SegPath =
      "prefabs/segments/bodyLevelUp/seg_levelup_ice_narrow";
  static constexpr const char* nToNarrow_SegPath = "prefabs/segments/switch/seg_n_to_narrow";
  static constexpr const char* sandToNarrow_SegPath = "prefabs/segments/switch/seg_sand_to_narrow";
  static constexpr const char* iceToNarrow_SegPath = "prefabs/segments/switch/seg_ice_to_narrow";
  static constexpr const char* nToWide_SegPath = "prefabs/segments/switch/seg_n_to_wide";
  static constexpr const char* sandToWide_SegPath = "prefabs/segments/switch/seg_sand_to_wide";
  static constexpr const char* iceToWide_SegPath = "prefabs/segments/switch/seg_ice_to_wide";
  static constexpr const char* nToSand_SegPath = "prefabs/segments/switch/seg_n_to_sand";
  static constexpr const char* nToSand_Nar_SegPath =
      "prefabs/segments/switch/seg_n_to_sand_narrow";
  static constexpr const char* nToIce_SegPath = "prefabs/segments/switch/seg_n_to_ice";
  static constexpr const char* nToIce_Nar_SegPath = "prefabs/segments/switch/seg_n_to_ice_narrow";
  static constexpr const char* sandToN_SegPath = "prefabs/segments/switch/seg_sand_to_n";
  static constexpr const char* sandToN_Nar_SegPath =
      "prefabs/segments/switch/seg_sand_to_n_narrow";
  static constexpr const char* sandToIce_SegPath = "prefabs/segments/switch/seg_sand_to_ice";
  static constexpr const char* sandToIce_Nar_SegPath =
      "prefabs/segments/switch/seg_sand_to_ice_narrow";
  static constexpr const char* iceToN_SegPath = "prefabs/segments/switch/seg_ice_to_n";
  static constexpr const char* iceToN_Nar_SegPath = "prefabs/segments/switch/seg_ice_to_n_narrow";
  static constexpr const char* iceToSand_SegPath = "prefabs/segments/switch/seg_ice_to_sand";
  static constexpr const char* iceToSand_Nar_SegPath =
      "prefabs/segments/switch/seg_ice_to_sand_narrow";

  static const std::array<std::string, TOTAL_LEVEL_NUM> segHeads;
  static const std::array<int32_t, TOTAL_LEVEL_NUM> segNums;

  /// Every named special segment path (start, end, level-up and switch), in catalogue order.
  static const std::vector<std::string>& NamedSegPaths();
  /// The special paths the ENDLESS generator can lay (they must exit straight on).
  static const std::vector<std::string>& EndlessSegPaths();
  /// Every body variant path of every head, level 0 first.
  static std::vector<std::string> AllBodyPaths();
  /// The same paths by level, made once and kept for the whole run.
  static const std::vector<std::vector<std::string>>& BodyPathCatalogue();
  /// Level index whose head names this body path, or -1.
  static int BodyIndexOfPath(std::string_view path);

  // ---- generator state ----
  /// Borrowed; the scene container of the cache, valid while the scene lives.
  static eng::GameObject* segCotain;
  static int32_t randomSend;
  static int32_t segNum;
  static int32_t mainSegNum;
  static int32_t nowLevel;
  /// The cache: resource path -> every copy made of that template (borrowed; owned by the
  /// scene under segCotain).
  static std::map<std::string, std::vector<SegmentWidget*>, std::less<>> allSingleSeg;
  /// Per level, the body paths still to draw and those handed back. They view the body
  /// catalogue's own texts, so moving a path between the lists never allocates.
  static std::vector<std::vector<std::string_view>> allsegs;
  static std::vector<std::vector<std::string_view>> outsegs;

  /// Finds the container "segCotain" and enters every template of the sixteen folders in the
  /// cache (checked; their copies follow, see CacheSegs). A second call in the same scene only adds templates not cached yet;
  /// in a new scene (a different container, told by its id) the cache is rebuilt. A cache
  /// whose container was destroyed is emptied before anything else uses it.
  static void initResource();
  /// The first fault met by the last initResource (a template that cannot be made, with the
  /// loader's message naming its file; a missing container), or empty.
  static const std::string& LastError();
  /// Enters every template in the folders of the given paths (each path up to its last "/")
  /// in the cache, checked, without a copy yet: a copy is made when the track first lays it
  /// or by CacheOneMore, so start-up makes only the copies the first race lays.
  static void CacheSegs(const std::vector<std::string>& segPaths);
  /// Makes the copy of the next entered template that has none yet, in catalogue order; false
  /// once each has one. The race driver's SegmentCacheFiller calls it once a frame.
  static bool CacheOneMore();
  /// Makes every missing copy now (tools and tests that want the whole cache at once).
  static void CacheAll();
  /// Lays the segments at `paths` in order after preSeg (or at the origin, heading up) and
  /// returns them active. A path missing from the cache is reported and skipped.
  static std::vector<SegmentWidget*> LoadSegs(SegmentWidget* preSeg, const std::vector<std::string>& paths);
  /// The same, appending the laid segments to `out` (the race's streaming; allocates nothing
  /// once the cache is warm).
  static void LoadSegs(SegmentWidget* preSeg, const std::vector<std::string_view>& paths,
                       std::vector<SegmentWidget*>& out);
  /// Shows the spill over the join of `seg` with the segment laid before it where the two
  /// meet on different surfaces, and hides a spill a reused copy showed for another
  /// neighbour (LoadSegs does this for every segment it lays).
  static void JoinSurfaces(SegmentWidget* before, SegmentWidget& seg);
  /// The next stretch of the ENDLESS track, laid after preSeg; may be empty.
  static std::vector<SegmentWidget*> RandomSeg(SegmentWidget* preSeg);
  /// The same, appending to `out`.
  static void RandomSeg(SegmentWidget* preSeg, std::vector<SegmentWidget*>& out);
  /// A segment was handed back: its body path goes on its level's hand-back list.
  static void RecycleSegment(SegmentWidget* segWidget);

  /// Starts a new ENDLESS track; followOrder keeps every level's variants in natural order.
  static void initRandom(int32_t send, bool followOrder = false);
  /// The level of the next main step.
  static int32_t NextLevel();
  /// The paths of the next generator step (advances the generator like RandomSeg does, without
  /// laying anything). May be empty.
  static std::vector<std::string> NextSegPaths();
  /// The same step, its paths put in `out` (cleared first). They view texts that live for the
  /// whole run.
  static void NextSegPaths(std::vector<std::string_view>& out);
  /// Notes that the body segment at `prefabPath` of level `bodyIndex` was handed back.
  static void RecyclePath(int32_t bodyIndex, const std::string& prefabPath);

  /// The paths laid by the first `count` generator steps after initRandom(seed, followOrder),
  /// each segment handed back as soon as the next one is laid.
  static std::vector<std::string> PlanTrack(int32_t seed, int count, bool followOrder);
};
