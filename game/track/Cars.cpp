#include "game/track/Cars.h"

#include <iostream>

#include "game/track/Levels.h"
#include "game/track/Res.h"
#include "engine/platform/Printable.h"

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
  if (!CSVReader::ReadNumbered(Res::DATA_CARS, rows)) {
    instance().carInfos.clear();
    lastError_ = eng::Printable(CSVReader::LastError());
    std::cerr << lastError_ << "\n";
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
      lastError_ = eng::Printable(levelSource + " line " + std::to_string(Levels::LineOf(k)) +
                                  ": car code \"" + code + "\" is not in " + Res::DATA_CARS);
      std::cerr << lastError_ << "\n";
      return false;
    }
  }
  return true;
}

bool Cars::Load(const std::vector<CSVReader::NumberedRow>& rows, const std::string& source) {
  auto& infos = instance().carInfos;
  infos.clear();
  lastError_.clear();
  auto fail = [&](int line, const std::string& what) {
    lastError_ = eng::Printable(source + " line " + std::to_string(line) + ": " + what);
    std::cerr << lastError_ << "\n";
    return false;
  };
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    const auto& c = row.cells;
    // A carriage return would end up in the rope colour and quietly make it transparent.
    if (!c.empty() && !c.back().empty() && c.back().back() == '\r')
      return fail(row.line, "the line ends with a carriage return: the tables use line-feed line ends");
    if (c.size() < CAR_CELLS)
      return fail(row.line, "a car row needs 5 cells separated by '|', found " +
                                std::to_string(c.size()));
    CarInfo info;
    if (!CSVReader::ReadNumber(c[0], info.carIndex))
      return fail(row.line, "cell 0 (carIndex) \"" + c[0] + "\" is not a number");
    info.carCode = c[1];
    if (!CSVReader::ReadNumber(c[2], info.spendNum))
      return fail(row.line, "cell 2 (spendNum) \"" + c[2] + "\" is not a number");
    info.trailColor = CSVReader::ReadColor(c[3]);
    info.lineColor = CSVReader::ReadColor(c[4]);
    infos.push_back(std::move(info));
  }
  return true;
}
