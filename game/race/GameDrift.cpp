/*
 * Runs a race: lays the track, puts the cars on it, passes touches to the player's car and steps
 * everything once a frame. GameInit clears the last race, lays road and only then spawns cars,
 * since they take their places and first road piece from the first segment. GameStart sets the
 * race running, and GameFinish reports its result once. During an ENDLESS run Update also extends
 * the road ahead of the player and drops what lies far behind. These steps share mSegs, mTowings,
 * segLen and allAE86s, while cars, trails and lines come from static pools.
 */
#include "game/race/GameDrift.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Identity.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "engine/resources/Fields.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "game/camera/DirectorWidget.h"
#include "game/effects/EffectWidget.h"
#include "game/effects/TrailWidget.h"
#include "game/input/TouchBase.h"
#include "game/race/RaceHud.h"
#include "game/race/SegmentCacheFiller.h"
#include "game/persistence/GameUser.h"
#include "game/road/LoadWidget.h"
#include "game/utils/utils.h"
#include "game/track/Cars.h"
#include "game/track/Levels.h"
#include "game/track/Res.h"
#include "game/track/SegmentWidget.h"
#include "game/track/Segments.h"
#include "game/vehicles/AE86Widget.h"
#include "game/vehicles/LineWidget.h"
#include "game/vehicles/TowingWidget.h"

ZORVAN_COMPONENT(GameDrift);

GameDrift* GameDrift::main = nullptr;
eng::ObjectPool<AE86Widget> GameDrift::cacheCars;
eng::ObjectPool<TrailWidget> GameDrift::cacheTrails;
eng::ObjectPool<TrailWidget> GameDrift::spareTrails;
eng::ObjectPool<LineWidget> GameDrift::cacheLines;
int GameDrift::liveSegmentsMax = 0;
std::optional<uint32_t> GameDrift::seedOverride;

namespace {
// Seeds drawn after a --seed run asked for a repeatable race.
uint32_t g_seedSequence = 0;

// Steps the state by a fixed amount and returns a scrambled copy of it, so the same starting state
// replays the same numbers in the same order.
uint32_t SplitMix(uint32_t& s) {
  uint32_t z = (s += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

// A seed of -1 asks for a fresh one; any other value is used as it is, which makes the draws that
// follow repeatable.
void UpdateRandomState(int32_t seed) {
  eng::Random::InitState(seed == -1 ? GameDrift::FreshSeed() : seed);
}
}  // namespace

int32_t GameDrift::FreshSeed() {
  uint32_t h;
  if (seedOverride) {
    // Zero means the sequence has not started. Later calls carry on from the advanced state, so
    // each race of a --seed run gets its own seed, in the same order on every run.
    if (g_seedSequence == 0) g_seedSequence = *seedOverride;
    h = SplitMix(g_seedSequence);
  } else {
    h = static_cast<uint32_t>(std::hash<std::string>{}(eng::Identity::NewId128()));
  }
  int32_t hs = static_cast<int32_t>(h);
  // The magnitude is taken in unsigned arithmetic, because negating INT32_MIN as a signed number
  // would overflow.
  uint32_t absH = hs < 0 ? 0u - static_cast<uint32_t>(hs) : static_cast<uint32_t>(hs);
  int64_t ticks = static_cast<int64_t>(eng::Clock::UtcEpochSeconds() * 1e7) +
                  eng::Clock::LocalOffsetSeconds() * 10000000LL;
  // Ticks are 100 ns long, so this is the position within the current tenth of a second in steps
  // of 10 microseconds: ticks ending in 123456 give 1234. With a seed override it must be 0, or
  // the clock would spoil the repeat.
  uint32_t clockPart =
      seedOverride ? 0u : static_cast<uint32_t>((ticks % 1000000) / 100);
  return static_cast<int32_t>(absH + clockPart);
}

void GameDrift::Read(const eng::Fields& f) {
  f.Get("SpCars", SpCars);
  f.Ref("gameDirector", gameDirector);
}

void GameDrift::Awake() {
  // The towing posts of a whole run are kept in order (cars find their next post by its
  // index): room for a long ENDLESS run up front, so laying road does not grow the list.
  mTowings.reserve(TOWINGS_ROOM);
  mSegs.reserve(SEGS_ROOM);
  // Needs the same room as mSegs because GameClear swaps the two lists; otherwise the next race
  // would start with a list that has to grow.
  clearedSegs_.reserve(SEGS_ROOM);
  touchBase = GetComponent<TouchBase>();
  if (touchBase)
    touchBase->RegistTouchFunc([this](int index, TouchBase::TouchBaseType type, eng::Vec3 pos) {
      OnTouched(index, static_cast<int>(type), pos);
    });
}

void GameDrift::OnEnable() {
  main = this;
  Segments::initResource();
  // The cache's copies are made a frame at a time from here on (the first race's as it lays them).
  auto* filler = gameObject()->GetComponent<SegmentCacheFiller>();
  // Added once and then found again, so enabling the race repeatedly does not pile up fillers.
  if (!filler) filler = gameObject()->AddComponent<SegmentCacheFiller>();
  filler->SetEnabled(true);
}

// Disabling leaves main pointing at this race; the destructor clears it.
void GameDrift::OnDisable() {}

GameDrift::~GameDrift() {
  // Tested first so that a newer race which has already taken over main is not wiped out.
  if (main == this) main = nullptr;
}

// ---- race control ----------------------------------------------------------------------

void GameDrift::GameInit() {
  isNewGame = true;
  runEnded = false;
  runSucceeded = false;
  GameClear();
  // While the status is NONE the touch handlers drop their input, so a finger on the screen cannot
  // hook a car during set-up.
  status = NONE;
  GameUser& user = GameUser::Instance();
  gameMode = static_cast<GameMode>(user.gameMode);
  if (gameMode == ENDLESS) {
    if (gameDirector) gameDirector->UpdateTheme(true, true);
    int32_t s = FreshSeed();
    // Must come before UpdateSegment draws its first pieces. The guideStep test is the one BornCar
    // uses to choose the tutorial line-up, so the two have to change together.
    Segments::initRandom(s, user.guideStep < 2);
    UpdateSegment();
  } else {
    const auto& levels = Levels::LevelInfos();
    if (gameDirector && user.curLevel >= 0 && user.curLevel < static_cast<int>(levels.size()))
      gameDirector->UpdateTargetTheme(levels[static_cast<size_t>(user.curLevel)].themeIndex, true);
    // With a level index outside the table this lays nothing, and BornCar then leaves the race
    // without cars.
    ReadLevelSegment();
  }
  BornCar();
  // A car that could not be made is left out rather than raced as a hole in the list.
  std::erase(allAE86s, nullptr);
  // Road pieces are reused, so a piece remembered from the last race could turn up again and its
  // first point would be ignored.
  lastPointLoad = nullptr;
  if (gameDirector) {
    gameDirector->UpdateSize(utils::IsIphoneX(eng::Screen::width(), eng::Screen::height()) ? 11.0f : 9.0f,
                             true);
    eng::GameObject* flag = nullptr;
    // The first segment's own flag wins over one found anywhere in the scene; with neither,
    // SwitchWait is not called.
    if (!mSegs.empty()) flag = mSegs.front()->gameObject()->FindDeep("startFlag", false);
    if (!flag) flag = eng::Scene::Current().FindObject("startFlag");
    if (flag) gameDirector->SwitchWait(flag->transform().position());
  }
}

void GameDrift::GameClear() {
  // Post numbers restart at zero with this list, since AddSegments numbers new posts from its
  // size.
  mTowings.clear();
  segLen = 0.0f;
  // Cleared from a list of their own (clearing may reach back into the race); the two lists
  // trade their room, so the live one keeps enough for a race.
  std::vector<SegmentWidget*>& segs = clearedSegs_;
  segs.clear();
  segs.swap(mSegs);
  for (SegmentWidget* s : segs) s->Clear(false);
  segs.clear();
  std::vector<AE86Widget*> cars;
  cars.swap(allAE86s);
  for (AE86Widget* c : cars) c->Clear(false);
  // Stays null until BornCar runs, which tells UpdateSegment during set-up that there is no player
  // to measure from.
  mAE86 = nullptr;
}

void GameDrift::GameStart() {
  status = RUN;
  // Made on the first start and kept for later ones, under an inactive parent so the spares do not
  // run.
  if (!smokeSpares_) {
    smokeSpares_ = eng::Scene::Current().CreateObject("smokeSpares", gameObject());
    smokeSpares_->SetActive(false);
    EffectWidget::MakeSpares(smokeSpares_);
  }
  if (!trailSpares_) MakeTrailSpares();
  for (AE86Widget* c : allAE86s) c->isLife = true;
}

// Takes back what GameStart sets, the status and each car's isLife, and leaves track and positions
// alone, so a later GameStart carries on from the same spot.
void GameDrift::GamePause() {
  status = STOP;
  for (AE86Widget* c : allAE86s) c->isLife = false;
}

void GameDrift::GameFinish(bool suc) {
  // A crash in the finish slow motion and the slow motion's own end both report; the
  // first report is the run's result.
  if (runEnded) return;
  // Stays raised until GameInit or GameRevive lowers it; without that a revived run could not
  // report its second end.
  runEnded = true;
  runSucceeded = suc;
  status = STOP;
  if (RaceHud* hud = RaceHud::Current()) hud->GameFinish(suc);
}

// Clears only the result. The status is not touched, so the race does not run again until
// GameStart sets RUN.
void GameDrift::GameRevive() {
  isNewGame = false;
  runEnded = false;
  runSucceeded = false;
}

// ---- track -----------------------------------------------------------------------------

float GameDrift::FinishLen() const {
  // The finish distance is the full length with the last piece counted only up to its finish line.
  // For pieces of 30, 40 and 20 with a finishLen of 12, that is 90 - 20 + 12 = 82. A last piece
  // with no finishLen counts whole.
  if (mSegs.empty() || mSegs.back()->finishLen <= 0.0f) return segLen;
  return segLen - mSegs.back()->segmentLen + mSegs.back()->finishLen;
}

void GameDrift::AddSegments(const std::vector<SegmentWidget*>& segs) {
  for (SegmentWidget* s : segs) {
    if (!s) continue;
    // The list's current size is the next free post number, so pieces have to be added in driving
    // order.
    s->GetOrderTowing(static_cast<int>(mTowings.size()), mTowings);
    mSegs.push_back(s);
    segLen += s->segmentLen;
    // Room for every car of a race on each piece, so entering a piece allocates nothing.
    for (LoadWidget* l : s->allRunTimeLoads)
      if (l && l->passCars.capacity() < LoadWidget::PASS_CARS_ROOM) l->passCars.reserve(LoadWidget::PASS_CARS_ROOM);
  }
  // A high-water mark across races: neither trimming nor GameClear lowers it.
  liveSegmentsMax = std::max(liveSegmentsMax, static_cast<int>(mSegs.size()));
}

void GameDrift::ReadLevelSegment() {
  const auto& levels = Levels::LevelInfos();
  int k = GameUser::Instance().curLevel;
  if (k < 0 || k >= static_cast<int>(levels.size())) return;
  const LevelInfo& row = levels[static_cast<size_t>(k)];
  if (!row.segmentPrefabs) return;
  AddSegments(Segments::LoadSegs(nullptr, *row.segmentPrefabs));
}

void GameDrift::UpdateSegment() {
  eng::Vec2 c = gameDirector ? gameDirector->transform().position().xy() : eng::Vec2{};
  eng::Vec2 half = gameDirector ? gameDirector->halfCamSize : eng::Vec2{};
  // H is twice the height of the view. More than H of road is kept behind the player's piece, and
  // at least H / 2 is laid beyond it.
  float H = 4.0f * half.y;
  selfRect = {c.x - 2.0f * half.x, c.y - 2.0f * half.y, 4.0f * half.x, H};

  // Gives -1 when there is no player yet or the player's piece is not in the list; then nothing is
  // trimmed.
  auto playerIndex = [this]() -> int {
    if (!mAE86 || !mAE86->curSegment) return -1;
    auto it = std::find(mSegs.begin(), mSegs.end(), mAE86->curSegment);
    return it == mSegs.end() ? -1 : static_cast<int>(it - mSegs.begin());
  };

  int k = playerIndex();
  if (k > 0) {
    // Walks back from the piece behind the player until the lengths add up to more than H. With H
    // at 36, pieces of 20 and the player on piece 5, the sum is 20 at piece 4 and 40 at piece 3,
    // so cut is 3: pieces 0 to 2 go, 3 and 4 stay.
    float sum = 0.0f;
    int cut = -1;
    for (int i = k - 1; i >= 0; --i) {
      sum += mSegs[static_cast<size_t>(i)]->segmentLen;
      if (sum > H) {
        cut = i;
        break;
      }
    }
    if (cut >= 1) {
      for (int i = 0; i < cut; ++i) {
        SegmentWidget* s = mSegs.front();
        mSegs.erase(mSegs.begin());
        // The length shrinks together with mSegs, but mTowings is not trimmed, because cars hold
        // indexes into it that would shift.
        segLen -= s->segmentLen;
        s->Clear(false);
      }
    }
  }

  float P = 0.0f;
  // Looked up again because trimming has moved the indexes. P then reaches to the far end of the
  // player's piece, or stays 0 without a player. With H at 36 and pieces of 20, a player entering
  // the last piece has 0 beyond P, and one new piece is enough.
  k = playerIndex();
  for (int i = 0; i <= k; ++i) P += mSegs[static_cast<size_t>(i)]->segmentLen;

  // A generator that keeps returning nothing would hang the frame; the catalogue always
  // yields a segment within a few steps, so a generous bound only guards broken data.
  for (int guard = 0; guard < 256 && (mSegs.size() <= 1 || segLen - P < H / 2.0f); ++guard) {
    // A member list reused on every pass, so laying road in mid-race need not allocate a new one.
    laidScratch_.clear();
    Segments::RandomSeg(mSegs.empty() ? nullptr : mSegs.back(), laidScratch_);
    AddSegments(laidScratch_);
  }
}

void GameDrift::RecycleSegments(SegmentWidget* segWidget) { Segments::RecycleSegment(segWidget); }

// ---- cars ------------------------------------------------------------------------------

void GameDrift::BornCar() {
  startsPos.clear();
  if (mSegs.empty()) return;
  SegmentWidget* seg0 = mSegs.front();
  // Without "_start" in the path no markers are gathered, and StartMarker falls back to the
  // segment's origin for each car.
  if (seg0->prefabPath.find("_start") != std::string::npos) CollectStartMarkers(seg0);
  LoadWidget* startLoad = seg0->allRunTimeLoads.empty() ? nullptr : seg0->allRunTimeLoads.front();

  GameUser& user = GameUser::Instance();
  const Cars& cars = Cars::instance();
  const CarInfo* playerInfo = cars[user.curCar];
  // A selected car that is not in the table is replaced by the first row for this race; the
  // profile keeps its value.
  if (!playerInfo && !cars.carInfos.empty()) playerInfo = &cars.carInfos.front();
  if (!playerInfo) return;

  if (gameMode == LEVEL) {
    BornLevelCars(*playerInfo, seg0, startLoad);
    return;
  }

  // A new line-up seed is drawn only once hasFinishEndless has been set. Until then the generator
  // restarts from the same endlessFactor, so a retried race begins with the same draws.
  if (hasFinishEndless) {
    hasFinishEndless = false;
    endlessFactor = FreshSeed();
  }
  UpdateRandomState(endlessFactor);

  // A table with fewer than three cars falls through to the ENDLESS line-up, even in the tutorial.
  if (user.guideStep < 2 && cars.carInfos.size() >= 3) {
    // The tutorial race: the player between the first two cars of the table.
    mAE86 = NewCar(*playerInfo, StartMarker(seg0, 2), startLoad, false);
    allAE86s.push_back(mAE86);
    allAE86s.push_back(NewCar(cars[1], StartMarker(seg0, 0), startLoad, true));
    allAE86s.push_back(NewCar(cars[2], StartMarker(seg0, 1), startLoad, true));
    return;
  }
  BornEndlessCars(*playerInfo, seg0, startLoad);
}

// The start segment's "startCheck" markers, in sibling order, into startsPos.
void GameDrift::CollectStartMarkers(SegmentWidget* seg0) {
  std::vector<eng::GameObject*> markers;
  std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* g) {
    // An inactive object hides its whole branch, so markers below it are not used either.
    if (!g->activeInHierarchy()) return;
    if (g->name().find("startCheck") != std::string::npos) markers.push_back(g);
    for (const auto& ch : g->children()) walk(ch.get());
  };
  walk(seg0->gameObject());
  // Markers under different parents can have equal sibling indexes; the stable sort keeps those in
  // the order the walk met them.
  std::stable_sort(markers.begin(), markers.end(), [](eng::GameObject* a, eng::GameObject* b) {
    return a->GetSiblingIndex() < b->GetSiblingIndex();
  });
  for (eng::GameObject* m : markers) startsPos.push_back(m->transform().position());
}

// Start marker j, or the first segment's origin when there is no such marker.
eng::Vec3 GameDrift::StartMarker(SegmentWidget* seg0, int j) const {
  if (j >= 0 && j < static_cast<int>(startsPos.size())) return startsPos[static_cast<size_t>(j)];
  return seg0->transform().position();
}

// A LEVEL race: the player and the level's computer-driven cars on the level's markers.
void GameDrift::BornLevelCars(const CarInfo& playerInfo, SegmentWidget* seg0, LoadWidget* startLoad) {
  const GameUser& user = GameUser::Instance();
  const Cars& cars = Cars::instance();
  const auto& levels = Levels::LevelInfos();
  if (user.curLevel < 0 || user.curLevel >= static_cast<int>(levels.size())) return;
  const LevelInfo& L = levels[static_cast<size_t>(user.curLevel)];
  mAE86 = NewCar(playerInfo, StartMarker(seg0, L.playerCarPos), startLoad, false);
  allAE86s.push_back(mAE86);
  if (!L.aiCarCodes) return;
  for (size_t i = 0; i < L.aiCarCodes->size(); ++i) {
    const CarInfo* info = cars[(*L.aiCarCodes)[i]];
    if (!info) continue;
    // An unknown car code is skipped but still uses up its i, so the cars after it keep their own
    // markers. If the second of three codes is unknown, the third still takes entry 2. A missing
    // entry falls back to i itself.
    int pos = L.aiCarPoss && i < L.aiCarPoss->size() ? (*L.aiCarPoss)[i] : static_cast<int>(i);
    allAE86s.push_back(NewCar(*info, StartMarker(seg0, pos), startLoad, true));
  }
}

// An ENDLESS line-up: a drawn number of cars (never 4), the table's neighbours of the
// player's car, each put in at a drawn place.
void GameDrift::BornEndlessCars(const CarInfo& playerInfo, SegmentWidget* seg0, LoadWidget* startLoad) {
  const GameUser& user = GameUser::Instance();
  const Cars& cars = Cars::instance();
  int markers = static_cast<int>(startsPos.size());
  int n = eng::Random::Range(int32_t(2), int32_t(markers + 1));
  // A 4 is drawn again, and each retry also reseeds afresh, so the draws after it no longer follow
  // from endlessFactor.
  while (n == 4) {
    n = eng::Random::Range(int32_t(2), int32_t(markers + 1));
    UpdateRandomState(-1);
  }

  std::vector<const CarInfo*> lineUp{&playerInfo};
  int p = cars.IndexOf(playerInfo.carCode);
  int hi = p, lo = p, m = n - 1;
  int rows = static_cast<int>(cars.carInfos.size());
  // Moves outward from the player's row, one step up and one down per pass, until enough cars are
  // found or both ends of the table are passed. With 6 rows, the player on row 1 and n = 5, the
  // passes add rows 2 and 0, then 3, then 4. A short table gives fewer than n cars.
  while (m > 0 && (hi + 1 < rows || lo - 1 >= 0)) {
    --lo;
    ++hi;
    if (hi < rows) {
      // The place may be anywhere from the front to just past the last car. It decides the start
      // marker, and later insertions can still shift cars already placed, the player included.
      int at = eng::Random::Range(int32_t(0), int32_t(lineUp.size() + 1));
      lineUp.insert(lineUp.begin() + at, &cars.carInfos[static_cast<size_t>(hi)]);
      --m;
    }
    if (lo >= 0 && m > 0) {
      int at = eng::Random::Range(int32_t(0), int32_t(lineUp.size() + 1));
      lineUp.insert(lineUp.begin() + at, &cars.carInfos[static_cast<size_t>(lo)]);
      --m;
    }
  }
  for (size_t j = 0; j < lineUp.size(); ++j) {
    // The pointer test catches the fallback car, whose code differs from the stored curCar.
    bool isPlayer = lineUp[j]->carCode == user.curCar || lineUp[j] == &playerInfo;
    AE86Widget* car = NewCar(*lineUp[j], StartMarker(seg0, static_cast<int>(j)), startLoad, !isPlayer);
    if (isPlayer) mAE86 = car;
    allAE86s.push_back(car);
  }
}

AE86Widget* GameDrift::NewCar(const CarInfo& carInfo, eng::Vec3 bornPos, LoadWidget* startLoad,
                              bool byControl) {
  // A pooled car is reused only for the very same table row, compared by address, and only once it
  // has been deactivated.
  AE86Widget* car = cacheCars.TakeFirst([&carInfo](const AE86Widget* c) {
    return c->mCarInfo == &carInfo && !c->gameObject()->activeSelf();
  });
  if (!car) {
    // Start-up builds every car once, so this fails only if a template broke since; a car
    // that failed is left out of later races too, and said once, not on every spawn.
    static std::set<std::string, std::less<>> failed;
    if (failed.count(carInfo.carCode)) return nullptr;
    eng::GameObject* go =
        eng::Resources::Instantiate(std::string(Res::GAME_AE86_HEAD) + carInfo.carCode, gameObject());
    car = go ? go->GetComponent<AE86Widget>() : nullptr;
    if (!car) {
      failed.insert(carInfo.carCode);
      std::fprintf(stderr, "race: car \"%s\" cannot be made; it is left out of the race\n",
                   carInfo.carCode.c_str());
      if (go) eng::Scene::Current().Destroy(go);
      return nullptr;
    }
    // Brings a new car into the same inactive state as a pooled one, so the placing below happens
    // before either is activated.
    go->SetActive(false);
  }
  eng::GameObject* go = car->gameObject();
  go->SetParent(gameObject(), true);
  go->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  go->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
  go->transform().SetPosition(bornPos - eng::Vec3{0.0f, 0.6f, 0.0f});
  go->SetActive(true);
  // Activation gathers the bodies; place them without sweeping from the car's old spot.
  car->UpdatePosition(bornPos - eng::Vec3{0.0f, 0.6f, 0.0f}, true);
  car->Init86(&carInfo, startLoad, byControl);
  return car;
}

// Does not deactivate the car; NewCar passes over it for as long as it is still active.
void GameDrift::RecycAE86(AE86Widget* ae86) { cacheCars.Append(ae86); }

void GameDrift::PointCheck(LoadWidget* load) {
  // Only the latest piece is remembered: reports of A, A, B, A score three points, not four.
  if (load == lastPointLoad) return;
  lastPointLoad = load;
  load->SwitchCheckPoint(true);
  if (RaceHud* hud = RaceHud::Current()) hud->AddScore(1);
}

// ---- small pools -----------------------------------------------------------------------

void GameDrift::MakeTrailSpares() {
  // Set before any trail is built, so if building fails, later starts do not try again or repeat
  // the message; NewTrail can still build trails on demand.
  trailSpares_ = eng::Scene::Current().CreateObject("trailSpares", gameObject());
  trailSpares_->SetActive(false);
  for (int i = 0; i < TRAIL_SPARES; ++i) {
    eng::GameObject* go = eng::Resources::Instantiate(Res::GAME_PROPS_TRAIL, trailSpares_);
    TrailWidget* t = go ? go->GetComponent<TrailWidget>() : nullptr;
    if (!t) {
      std::fprintf(stderr, "race: trail \"%s\" cannot be made: %s\n", Res::GAME_PROPS_TRAIL,
                   go ? "it has no TrailWidget" : eng::Resources::LastError().c_str());
      if (go) eng::Scene::Current().Destroy(go);
      return;
    }
    go->SetActive(false);
    spareTrails.Append(t);
  }
}

// Tries the pool, then the spares if given, and only then builds a copy. A new copy comes back
// inactive so the caller can place it before switching it on, and null means none could be made.
template <class T>
T* GameDrift::FromPool(eng::ObjectPool<T>& pool, const char* prefab, const char* name,
                       eng::GameObject* useParent, eng::ObjectPool<T>* spares) {
  T* obj = pool.Take();
  if (!obj && spares) obj = spares->Take();
  if (!obj) {
    eng::GameObject* go = eng::Resources::Instantiate(prefab, useParent);
    obj = go ? go->GetComponent<T>() : nullptr;
    if (!obj) return nullptr;
    go->SetActive(false);
  }
  eng::GameObject* go = obj->gameObject();
  go->SetName(name);
  go->SetParent(useParent, false);
  go->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  return obj;
}

TrailWidget* GameDrift::NewTrail(eng::GameObject* useParent, eng::Vec3 bornPos, eng::Color color,
                                 float alphaScale) {
  TrailWidget* t = FromPool(cacheTrails, Res::GAME_PROPS_TRAIL, "trail", useParent, &spareTrails);
  if (!t) return nullptr;
  eng::GameObject* go = t->gameObject();
  go->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  go->transform().SetLocalPosition(bornPos);
  go->SetActive(true);
  t->InitTrail(color, alphaScale);
  return t;
}

void GameDrift::RecycleTrails(TrailWidget* trailWidget) { cacheTrails.Give(trailWidget); }

LineWidget* GameDrift::NewLine(eng::GameObject* useParent) {
  LineWidget* l = FromPool(cacheLines, Res::GAME_PROPS_LINE, "line", useParent);
  if (!l) return nullptr;
  eng::GameObject* go = l->gameObject();
  go->transform().SetLocalPosition({0.0f, 0.0f, 0.01f});
  go->SetActive(true);
  return l;
}

void GameDrift::RecycleLine(LineWidget* line) { cacheLines.Give(line); }

// ---- touch -----------------------------------------------------------------------------

void GameDrift::OnTouched(int index, int touchType, eng::Vec3 touchPos) {
  (void)index;
  // Every type other than begin and move counts as the end of the touch and lets go of the post.
  if (touchType == TouchBase::TouchBegan)
    StartTouch(touchPos);
  else if (touchType == TouchBase::TouchMove)
    HoldTouch(touchPos);
  else
    EndTouch(touchPos);
}

void GameDrift::StartTouch(eng::Vec3) {
  if (status != NONE && mAE86) mAE86->LockTowing();
}
void GameDrift::HoldTouch(eng::Vec3) {
  // Each move asks for the hook again, so LockTowing has to cope with repeated calls during one
  // press.
  if (status != NONE && mAE86) mAE86->LockTowing();
}
void GameDrift::EndTouch(eng::Vec3) {
  if (status != NONE && mAE86) mAE86->ClearLock(false);
}

// ---- the frame ---------------------------------------------------------------------------

void GameDrift::SortCars() {
  // Puts the leader first. The comparison follows every pointer, so the list must hold no null;
  // GameInit removes those after spawning. Cars with equal progress may come out in either order.
  std::sort(allAE86s.begin(), allAE86s.end(),
            [](const AE86Widget* x, const AE86Widget* y) { return x->Progress() > y->Progress(); });
}

void GameDrift::Update() {
  ++updatePass_;
  float ds = eng::Time::smoothDeltaTime();
  float du = eng::Time::unscaledDeltaTime();
  // Touches are handled before sorting and road laying, so a press or release counts in the same
  // frame.
  if (touchBase) touchBase->InvokeUpdate(ds);
  if (!onInvokeScaleUpdate.empty()) onInvokeScaleUpdate.Invoke(ds);
  if (!onInvokeUnscaleUpdate.empty()) onInvokeUnscaleUpdate.Invoke(du);
  if (status == RUN) {
    // Skipped unless the race is running, so the order of the cars stays as it was when the race
    // stopped or finished.
    SortCars();
    if (gameMode == ENDLESS) UpdateSegment();
  }
  // After everything above that may hook or release a car (and so take trails and smoke or
  // let them go), as the trails' and smokes' own updates came after the driver's.
  if (main == this) {
    // These calls advance all trails and released smoke at once, so only the race held by main
    // makes them; a second active one would step them twice a frame.
    TrailWidget::AdvanceAll(eng::Time::deltaTime(), updatePass_);
    EffectWidget::AdvanceReleased(eng::Time::deltaTime(), updatePass_);
  }
}
