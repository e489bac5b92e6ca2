/*
 * Holds the player's profile as one shared object and moves it to and from a single JSON setting.
 * ReadFromLocal parses the stored text, FromJson builds a profile from it and limits its numbers,
 * SetInstance installs it and CheckCompatible fits it to the current levels and version. Save goes
 * the other way through ToJson. A held choice replaces the live mode and level in what is written,
 * so the two can differ until it is released.
 */
#include "game/persistence/GameUser.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/platform/JsonRecord.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Printable.h"
#include "game/persistence/Storage.h"
#include "game/race/InitScript.h"
#include "game/track/Levels.h"

using eng::JsonRecord;

int32_t GameUser::CurrentVersion() { return InitScript::version; }

GameUser& GameUser::Instance() {
  static GameUser instance;
  return instance;
}

// Assigns into the same object, so references to Instance() stay valid, though not those to
// entries of its lists.
void GameUser::SetInstance(GameUser user) { Instance() = std::move(user); }

nlohmann::ordered_json GameUser::ToJson() const {
  nlohmann::ordered_json j;
  j["guideStep"] = guideStep;
  j["alreadyRate"] = alreadyRate;
  j["gameMode"] = static_cast<int32_t>(gameMode);
  j["lastRecord"] = lastRecord;
  j["bestRecord"] = bestRecord;
  nlohmann::ordered_json runs = nlohmann::ordered_json::array();
  for (const DataRecords& r : dataRecordsList) {
    nlohmann::ordered_json e;
    e["dateStr"] = r.dateStr;
    e["score"] = r.score;
    runs.push_back(std::move(e));
  }
  j["dataRecordsList"] = std::move(runs);
  j["curLevel"] = curLevel;
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const LevelRecords& r : levelRecordsList) {
    nlohmann::ordered_json e;
    e["levelIndex"] = r.levelIndex;
    e["levelRank"] = r.levelRank;
    e["levelDataStr"] = r.levelDataStr;
    levels.push_back(std::move(e));
  }
  j["levelRecordsList"] = std::move(levels);
  j["dateStr"] = dateStr;
  j["keepPlayTims"] = keepPlayTims;
  j["curCar"] = curCar;
  j["keepCars"] = keepCars;
  j["hasShowCars"] = hasShowCars;
  j["hasShowMode"] = hasShowMode;
  j["keepStars"] = keepStars;
  j["version"] = version;
  return j;
}

namespace {

template <class I>
void Clamp(I& value, I lo, I hi) {
  value = std::clamp(value, lo, hi);
}

}  // namespace

GameUser GameUser::FromJson(const nlohmann::json& j) {
  GameUser u;
  JsonRecord::Read(j, "guideStep", u.guideStep);
  JsonRecord::Read(j, "alreadyRate", u.alreadyRate);
  // The enum is set only for the two known modes; another number leaves the default in place.
  int32_t mode = u.gameMode;
  if (JsonRecord::Read(j, "gameMode", mode) && (mode == GameDrift::LEVEL || mode == GameDrift::ENDLESS))
    u.gameMode = static_cast<GameDrift::GameMode>(mode);
  JsonRecord::Read(j, "lastRecord", u.lastRecord);
  JsonRecord::Read(j, "bestRecord", u.bestRecord);
  JsonRecord::ReadList(j, "dataRecordsList", u.dataRecordsList,
                       [](const nlohmann::json& e, DataRecords& r) {
                         JsonRecord::Read(e, "dateStr", r.dateStr);
                         JsonRecord::Read(e, "score", r.score);
                       });
  JsonRecord::Read(j, "curLevel", u.curLevel);
  if (const nlohmann::json* list = JsonRecord::Find(j, "levelRecordsList"); list && list->is_array()) {
    // Entry i belongs to level i, so a malformed entry is kept as a fresh record in its place
    // rather than dropped, which would shift every later level.
    for (const nlohmann::json& e : *list) {
      LevelRecords r(static_cast<int32_t>(u.levelRecordsList.size()));
      JsonRecord::Read(e, "levelIndex", r.levelIndex);
      JsonRecord::Read(e, "levelRank", r.levelRank);
      JsonRecord::Read(e, "levelDataStr", r.levelDataStr);
      u.levelRecordsList.push_back(std::move(r));
    }
  }
  JsonRecord::Read(j, "dateStr", u.dateStr);
  JsonRecord::Read(j, "keepPlayTims", u.keepPlayTims);
  JsonRecord::Read(j, "curCar", u.curCar);
  JsonRecord::Read(j, "keepCars", u.keepCars);
  JsonRecord::Read(j, "hasShowCars", u.hasShowCars);
  JsonRecord::Read(j, "hasShowMode", u.hasShowMode);
  JsonRecord::Read(j, "keepStars", u.keepStars);
  JsonRecord::Read(j, "version", u.version);
  u.ClampStoredNumbers();
  return u;
}

// Returns true only for a stored profile that parsed to a JSON object. Each way out runs
// CheckCompatible, so even a new profile gets its level records and a car.
bool GameUser::ReadFromLocal() {
  std::string stored = Storage::ReadConfig(Storage::TypeInfos, "");
  profileFound_ = false;
  if (stored.empty()) {
    Instance().CheckCompatible();
    return false;
  }
  std::string error;
  std::optional<nlohmann::json> json = JsonRecord::Parse(stored, &error);
  if (!json || !json->is_object()) {
    std::fprintf(stderr, "profile: %s: the stored profile (setting \"%s\") is %s; starting with a new profile\n",
                 eng::Prefs::FilePath().c_str(), Storage::ValueKey(Storage::TypeInfos).c_str(),
                 json ? "not a JSON object" : eng::Printable("not valid JSON: " + error).c_str());
    const std::string key = Storage::ValueKey(Storage::TypeInfos);
    // Done before CheckCompatible, which can save the new profile under the same setting.
    eng::Prefs::KeepAside({key, Storage::HashKey(Storage::TypeInfos)}, "the stored profile was refused");
    SetInstance(GameUser{});
    Instance().CheckCompatible();
    return false;
  }
  SetInstance(FromJson(*json));
  Instance().CheckCompatible();
  profileFound_ = true;
  return true;
}

// Copies the current mode and level, so call it before changing them; a second call replaces the
// held pair.
void GameUser::HoldStoredChoice() { held_ = HeldChoice{Instance().gameMode, Instance().curLevel}; }

void GameUser::ReleaseStoredChoice() {
  if (!held_) return;
  Instance().gameMode = held_->gameMode;
  Instance().curLevel = held_->curLevel;
  held_.reset();
}

// A held choice changes only the JSON copy, so the running game keeps its own mode and level.
// Invalid UTF-8 in a string is replaced on dumping instead of raising an exception, so it does not
// stop the save.
bool GameUser::Save() {
  nlohmann::ordered_json j = Instance().ToJson();
  if (held_) {
    j["gameMode"] = static_cast<int32_t>(held_->gameMode);
    j["curLevel"] = held_->curLevel;
  }
  // Dumped straight from the ordered form, so the stored keys keep the field order.
  std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return Storage::WriteConfig(Storage::TypeInfos, text);
}

void GameUser::CheckCompatible() { CheckCompatible(Levels::LevelInfos().size()); }

void GameUser::CheckCompatible(size_t levelCount) {
  // With 20 records and 25 levels, records 20 to 24 are added and firstAdded is 20. If record 19
  // has a rank of 0 or more, curLevel becomes 20. An empty list gives firstAdded 0, which must
  // skip that step, as no record comes before it.
  std::optional<size_t> firstAdded;
  for (size_t i = levelRecordsList.size(); i < levelCount; ++i) {
    if (!firstAdded) firstAdded = i;
    levelRecordsList.emplace_back(static_cast<int32_t>(i));
  }
  if (firstAdded && *firstAdded > 0 && levelRecordsList[*firstAdded - 1].levelRank >= 0) {
    gameMode = GameDrift::LEVEL;
    curLevel = static_cast<int32_t>(*firstAdded);
  }
  if (keepCars.empty()) keepCars.push_back(curCar);
  // Save writes Instance(), so this profile must already be installed there, as ReadFromLocal
  // makes sure. New level records alone do not cause a write.
  if (version != InitScript::version) {
    version = InitScript::version;
    Save();
  }
}

// -1 is allowed for the last and best records and for a rank, while the other limits start at 0.
void GameUser::ClampStoredNumbers() {
  Clamp(guideStep, 0, MAX_COUNT);
  Clamp(lastRecord, int64_t{-1}, MAX_SCORE);
  Clamp(bestRecord, int64_t{-1}, MAX_SCORE);
  for (DataRecords& r : dataRecordsList) Clamp(r.score, int64_t{0}, MAX_SCORE);
  Clamp(curLevel, 0, MAX_LEVEL);
  for (LevelRecords& r : levelRecordsList) {
    Clamp(r.levelIndex, 0, MAX_LEVEL);
    Clamp(r.levelRank, -1, MAX_RANK);
  }
  Clamp(keepPlayTims, 0, MAX_COUNT);
  Clamp(keepStars, 0, MAX_STARS);
  Clamp(version, 0, MAX_COUNT);
}

void GameUser::AddStars(int64_t delta) {
  // Summed in 64 bits so that 32-bit counts cannot wrap before the clamp; 5 stars and a delta of
  // -8 leave 0.
  keepStars = static_cast<int32_t>(std::clamp<int64_t>(int64_t{keepStars} + delta, 0, MAX_STARS));
}

void GameUser::InsertDataRecord(DataRecords record) {
  // New entries go to the front, so the cut at the end drops the earliest added.
  dataRecordsList.insert(dataRecordsList.begin(), std::move(record));
  if (dataRecordsList.size() > MAX_DATA_RECORDS) dataRecordsList.resize(MAX_DATA_RECORDS);
}
