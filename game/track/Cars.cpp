/*
 * Fills the one shared car list from table rows and finds cars by code with linear scans. Init
 * loads the cars first and only then checks the opponents of the level list against them. If no
 * levels are loaded, that check passes without testing anything.
 */
#include "game/track/Cars.h"

#include "game/track/Levels.h"
#include "game/track/Res.h"
#include "game/track/TableRows.h"

std::string Cars::lastError_;

namespace {
constexpr size_t CAR_CELLS = 5;
}

Cars& Cars::instance() {
  static Cars cars;
  return cars;
}

const CarInfo* Cars::operator[](std::string_view carCode) const {
  for (const auto& info : carInfos)
    if (info.carCode == carCode) return &info;
  return nullptr;
}

int Cars::IndexOf(std::string_view carCode) const {
  for (size_t i = 0; i < carInfos.size(); ++i)
    if (carInfos[i].carCode == carCode) return static_cast<int>(i);
  return -1;
}

bool Cars::Init() {
  std::vector<CSVReader::NumberedRow> rows;
  // An unreadable table also drops the cars of an earlier load.
  if (!TableRows::ReadFile(Res::DATA_CARS, rows, lastError_)) {
    instance().carInfos.clear();
    return false;
  }
  return Load(rows, Res::DATA_CARS) && CheckLevelCars(Levels::LevelInfos(), Res::DATA_LEVELS);
}

bool Cars::CheckLevelCars(const std::vector<LevelInfo>& levels, const std::string& levelSource) {
  const Cars& cars = instance();
  for (size_t k = 0; k < levels.size(); ++k) {
    if (!levels[k].aiCarCodes) continue;
    for (const auto& code : *levels[k].aiCarCodes) {
      if (cars[code]) continue;
      // The line is looked up in Levels by position, so it is right only when `levels` has the
      // same order as the list held there.
      return TableRows::Fail(levelSource, Levels::LineOf(k),
                             "car code \"" + code + "\" is not in " + Res::DATA_CARS, lastError_);
    }
  }
  return true;
}

bool Cars::Load(const std::vector<CSVReader::NumberedRow>& rows, const std::string& source) {
  auto& infos = instance().carInfos;
  infos.clear();
  auto readRow = [&infos](const CSVReader::NumberedRow& row) -> std::string {
    // Cells are indexed up to c[4] without a check, so a row needs at least CAR_CELLS cells.
    const auto& c = row.cells;
    CarInfo info;
    if (!CSVReader::ReadNumber(c[0], info.carIndex)) return "cell 0 (carIndex) \"" + c[0] + "\" is not a number";
    info.carCode = c[1];
    if (!CSVReader::ReadNumber(c[2], info.spendNum)) return "cell 2 (spendNum) \"" + c[2] + "\" is not a number";
    // A malformed colour does not fail the row; it becomes transparent black.
    info.trailColor = CSVReader::ReadColor(c[3]);
    info.lineColor = CSVReader::ReadColor(c[4]);
    infos.push_back(std::move(info));
    return {};
  };
  return TableRows::Load(rows, source, "a car", CAR_CELLS, readRow, lastError_);
}
