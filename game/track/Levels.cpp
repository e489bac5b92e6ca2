/*
 * Reads the level table into a list and checks it in two stages. Load parses the cells and tests
 * their ranges; CheckSegmentNames then compares the stored segment paths with the templates the
 * resources list, and Init skips it when Load fails. The level list and the list of file lines
 * grow together, so a fault found in the second stage can still be reported with its line.
 */
#include "game/track/Levels.h"

#include <set>

#include "engine/resources/Resources.h"
#include "game/track/Res.h"
#include "game/track/Segments.h"
#include "game/track/TableRows.h"

std::string Levels::lastError_;

namespace {
constexpr const char* SEGMENT_HEAD = "prefabs/segments/";
constexpr size_t LEVEL_CELLS = 6;

// One level row into `info`; "" when it is good, otherwise what is wrong with it.
std::string ReadLevelRow(const CSVReader::Row& c, LevelInfo& info) {
  if (!CSVReader::ReadNumber(c[0], info.index)) return "cell 0 (index) \"" + c[0] + "\" is not a number";
  // Empty cells are caught before splitting, because SplitList would return one empty item and the
  // track would hold a bare folder path.
  if (!c[1].empty()) {
    std::vector<std::string> paths;
    for (const auto& item : CSVReader::SplitList(c[1])) paths.push_back(SEGMENT_HEAD + item);
    info.segmentPrefabs = std::move(paths);
  }
  if (!c[2].empty()) info.aiCarCodes = CSVReader::SplitList(c[2]);
  if (!c[3].empty()) {
    std::vector<int32_t> poss;
    for (const auto& item : CSVReader::SplitList(c[3])) {
      int32_t v = 0;
      // Unlike the player's place below, these must be plain whole numbers: "1.5" is refused here.
      if (!CSVReader::ReadWholeNumber(item, v)) return "cell 3 (aiCarPoss) item \"" + item + "\" is not a whole number";
      if (v < 0 || v >= Levels::START_PLACES)
        return "cell 3 (aiCarPoss) item " + item + " is not a start place (0 to " +
               std::to_string(Levels::START_PLACES - 1) + ")";
      poss.push_back(v);
    }
    info.aiCarPoss = std::move(poss);
  }
  // An absent list counts as zero, so a level without opponents passes when both cells are empty.
  // Two codes with the single place "0" give 2 against 1 and fail the row.
  size_t codes = info.aiCarCodes ? info.aiCarCodes->size() : 0;
  size_t poss = info.aiCarPoss ? info.aiCarPoss->size() : 0;
  if (codes != poss)
    return "cells 2 and 3 differ in length: " + std::to_string(codes) + " car codes but " +
           std::to_string(poss) + " start places";
  if (!CSVReader::ReadNumber(c[4], info.playerCarPos)) return "cell 4 (playerCarPos) \"" + c[4] + "\" is not a number";
  // The range test sees the truncated value, so "2.7" counts as place 2 and "6" is refused.
  if (info.playerCarPos < 0 || info.playerCarPos >= Levels::START_PLACES)
    return "cell 4 (playerCarPos) " + c[4] + " is not a start place (0 to " +
           std::to_string(Levels::START_PLACES - 1) + ")";
  if (!CSVReader::ReadNumber(c[5], info.themeIndex)) return "cell 5 (themeIndex) \"" + c[5] + "\" is not a number";
  if (info.themeIndex < 0 || info.themeIndex >= Levels::THEME_COUNT)
    return "cell 5 (themeIndex) " + c[5] + " is not a theme (0 to " + std::to_string(Levels::THEME_COUNT - 1) + ")";
  return {};
}
}  // namespace

Levels& Levels::instance() {
  static Levels levels;
  return levels;
}

bool Levels::Init() {
  std::vector<CSVReader::NumberedRow> rows;
  if (!TableRows::ReadFile(Res::DATA_LEVELS, rows, lastError_)) {
    instance().levelInfos.clear();
    return false;
  }
  return Load(rows, Res::DATA_LEVELS) && CheckSegmentNames(Res::DATA_LEVELS);
}

// Takes a 0-based position in the level list, not the `index` cell of the row.
int Levels::LineOf(size_t position) {
  const auto& lines = instance().lines_;
  return position < lines.size() ? lines[position] : 0;
}

bool Levels::CheckSegmentNames(const std::string& source) {
  // The templates the cache holds: every one of the start, end, level-up and switch folders
  // and of the folders the body heads name.
  std::set<std::string> known;
  std::vector<std::string> folders = {Segments::segStart, Segments::segEnd, Segments::segLevelUp,
                                      Segments::segSwitch};
  for (const auto& head : Segments::segHeads) folders.push_back(head);
  // Cutting at the last slash leaves the folder to list, so "a/b/c" gives "a/b". Folders that
  // occur more than once do no harm, since the set keeps one copy of each path.
  for (const auto& f : folders)
    for (auto& path : eng::Resources::ListTemplates(f.substr(0, f.rfind('/'))))
      known.insert(std::move(path));
  const auto& infos = instance().levelInfos;
  for (size_t k = 0; k < infos.size(); ++k) {
    if (!infos[k].segmentPrefabs) continue;
    const auto& paths = *infos[k].segmentPrefabs;
    auto fail = [&](const std::string& what) { return TableRows::Fail(source, LineOf(k), what, lastError_); };
    // Paths are compared in full, with the prefix added while reading; the message cuts it off
    // again to show the name as the table has it.
    for (const auto& path : paths)
      if (!known.count(path))
        return fail("segment \"" + path.substr(std::string_view(SEGMENT_HEAD).size()) +
                    "\" is not a template of the segment folders");
    // The order of the list is the driving order, so only the first path is tested for "_start".
    if (!paths.empty() && paths.front().find("_start") == std::string::npos)
      return fail("the track must begin with a start segment, not \"" +
                  paths.front().substr(std::string_view(SEGMENT_HEAD).size()) + "\"");
  }
  return true;
}

bool Levels::Load(const std::vector<CSVReader::NumberedRow>& rows, const std::string& source) {
  auto& infos = instance().levelInfos;
  auto& lines = instance().lines_;
  infos.clear();
  lines.clear();
  // Each row is built in a local and stored only when it is good, so a faulty row adds to neither
  // list and positions in both keep matching.
  auto readRow = [&infos, &lines](const CSVReader::NumberedRow& row) -> std::string {
    LevelInfo info;
    std::string fault = ReadLevelRow(row.cells, info);
    if (!fault.empty()) return fault;
    infos.push_back(std::move(info));
    lines.push_back(row.line);
    return {};
  };
  return TableRows::Load(rows, source, "a level", LEVEL_CELLS, readRow, lastError_);
}
