#include "game/ui/race/GamePanel.h"

#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiDraw.h"
#include "engine/core/Scene.h"
#include "game/camera/DirectorWidget.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/race/RaceSfx.h"
#include "game/track/Res.h"
#include "game/ui/framework/Localization.h"
#include "game/vehicles/AE86Widget.h"

ZORVAN_COMPONENT(GamePanel);

GamePanel* GamePanel::selfInstance = nullptr;

namespace {
constexpr const char* RESUME_ROUTINE = "GameResume";
constexpr const char* ENCOURAGE_ROUTINE = "Encourage";
constexpr const char* PASS_ROUTINE = "ToPassPanel";
// Above the world, below any panel that the interface puts on top.
constexpr int HUD_LAYER = 10;

const eng::Color TEXT{1.0f, 1.0f, 1.0f, 1.0f};
const eng::Color SHADE{0.0f, 0.0f, 0.0f, 0.45f};
const eng::Color ACCENT{1.0f, 0.84f, 0.25f, 1.0f};

// Text with a soft drop shadow so it reads on any road or background colour.
void Label(const char* text, eng::UiRect r, float size, eng::Color c, eng::HAlign align) {
  eng::UiTextStyle st;
  st.fontSize = size;
  st.align = align;
  st.wrap = false;
  st.color = SHADE;
  eng::UiDraw::Text(text, {r.x + size * 0.06f, r.y - size * 0.06f, r.w, r.h}, st);
  st.color = c;
  eng::UiDraw::Text(text, r, st);
}
}  // namespace

void GamePanel::Awake() {
  selfInstance = this;
  // The prompt and the celebration are objects the race switches on and off; without a
  // layout they are empty stand-ins that this panel draws for.
  eng::Scene& scene = eng::Scene::Current();
  if (!guideGo) guideGo = scene.CreateObject("guideGo", gameObject());
  if (!celebrateGo) celebrateGo = scene.CreateObject("celebrateGo", gameObject());
  guideGo->SetActive(false);
  celebrateGo->SetActive(false);
}

void GamePanel::OnDestroy() {
  if (selfInstance == this) selfInstance = nullptr;
}

void GamePanel::Read(const eng::Fields& f) {
  f.Ref("guideGo", guideGo);
  f.Ref("celebrateGo", celebrateGo);
  f.Get("countdownTim", countdownTim);
}

void GamePanel::OnEnable() {
  cacheTimeScale = 1.0f;
  eng::Time::SetTimeScale(1.0f);
  encourageState = 0;
  StopRoutine(ENCOURAGE_ROUTINE);
  cuntDown = false;
  if (celebrateGo) celebrateGo->SetActive(false);
  if (guideGo) guideGo->SetActive(false);
  guideStep = 0;
  perfectNum = 0;
  // Texts are looked up once, so nothing is built while the race runs.
  txtSpeedUp_ = Localization::getLocalString("txtSpeedUp", "SPEED UP");
  txtHold_ = Localization::getLocalString("txtGuideHold", "Hold to drift");
  txtRelease_ = Localization::getLocalString("txtGuideRelease", "Release to go straight");
  txtGo_ = Localization::getLocalString("txtGo", "GO!");
  txtFinish_ = Localization::getLocalString("txtFinish", "FINISH!");
  labEncourage.reserve(32);
  if (layer_ < 0) layer_ = eng::UiDraw::AddLayer(HUD_LAYER, [this] { Draw(); });
}

void GamePanel::OnDisable() {
  isEnd = false;
  if (layer_ >= 0) eng::UiDraw::RemoveLayer(layer_);
  layer_ = -1;
}

// ---- countdowns ------------------------------------------------------------------------

void GamePanel::GameStart() {
  isSuccessful = false;
  hasFinished = false;
  nowScore = 0;
  perfectTotal = 0;
  labLv.clear();
  if (celebrateGo) celebrateGo->SetActive(false);
  StopRoutine(PASS_ROUTINE);
  OnResume();
}

void GamePanel::OnResume() {
  isEnd = true;
  StartRoutine(RESUME_ROUTINE, GameResume());
}

void GamePanel::OnRevive() {
  if (GameDrift::main) GameDrift::main->GameRevive();
  isEnd = true;
  hasFinished = false;
  StartRoutine(RESUME_ROUTINE, GameRevive());
}

eng::Routine GamePanel::CountDownAndGo(bool startSound) {
  cuntDown = true;
  countdownEnd_ = eng::Time::realtimeSinceStartup() + countdownTim;
  RaceSfx::Play(Res::SFX_GAME_COUNTDOWN);
  co_await eng::WaitRealSeconds(countdownTim);
  eng::Time::SetTimeScale(cacheTimeScale);
  eng::Tweens::ResumeAll();
  if (GameDrift::main) GameDrift::main->GameStart();
  if (startSound) RaceSfx::Play(Res::SFX_START);
  co_await eng::WaitRealSeconds(1.0f);
  cuntDown = false;
  isEnd = false;
}

eng::Routine GamePanel::GameResume() { co_await CountDownAndGo(true); }

eng::Routine GamePanel::GameRevive() {
  GameDrift* race = GameDrift::main;
  if (race && race->mAE86) race->mAE86->ReviveSelf();
  if (race && race->gameDirector) race->gameDirector->DoubleCamera(0.0f, true, 1.2f);
  co_await CountDownAndGo(false);
}

// ---- end of a run ----------------------------------------------------------------------

void GamePanel::GameFinish(bool suc) {
  isEnd = true;
  hasFinished = true;
  isSuccessful = suc;
  cacheTimeScale = 1.0f;
  eng::Time::SetTimeScale(1.0f);
  eng::Tweens::PauseAll();
  StartRoutine(PASS_ROUTINE, PassLater(suc ? 0.1f : 2.5f));
}

eng::Routine GamePanel::PassLater(float delay) {
  co_await eng::WaitSeconds(delay);
  ToPassPanel();
}

void GamePanel::ToPassPanel() {
  isEnd = false;
  if (onPassPanel) onPassPanel();
}

// ---- pop-ups, tutorial, score ----------------------------------------------------------

void GamePanel::UpdateSpeedLevel(int nowLevel) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "S%d", nowLevel);
  labLv.assign(buf);
  Popup(txtSpeedUp_, ENCOURAGE_LONG_ANIM);
}

void GamePanel::Popup(const std::string& text, int useAnim) {
  labEncourage.assign(text);
  StopRoutine(ENCOURAGE_ROUTINE);
  StartRoutine(ENCOURAGE_ROUTINE, Encourage(useAnim));
}

eng::Routine GamePanel::Encourage(int useAnim) {
  encourageState = 0;
  co_await eng::WaitRealSeconds(0.1f);
  encourageState = useAnim;
  co_await eng::WaitRealSeconds(static_cast<float>(useAnim) * 1.6f);
  encourageState = 0;
}

void GamePanel::ActiveGuide(int step) {
  if (GameUser::Instance().guideStep > 1) return;
  guideStep = step;
  if (guideGo) guideGo->SetActive(step == 1 || step == 2);
}

void GamePanel::FinishGuide() {
  guideStep = 0;
  if (guideGo) guideGo->SetActive(false);
  GameUser::Instance().guideStep += 1;
  GameUser::Save();
  if (GameUser::Instance().guideStep == 2) Popup("GO!!", ENCOURAGE_LONG_ANIM);
}

void GamePanel::AddScore(int64_t addNum) { nowScore += addNum; }

void GamePanel::PerfectAdd(bool isPerfect) {
  if (!isPerfect) {
    perfectNum = 0;
    return;
  }
  ++perfectNum;
  ++perfectTotal;
}

// ---- drawing ---------------------------------------------------------------------------

void GamePanel::Draw() {
  eng::Vec2 canvas = eng::UiDraw::canvasSize();
  float w = canvas.x, h = canvas.y;
  char buf[48];
  GameDrift* race = GameDrift::main;
  AE86Widget* car = race ? race->mAE86 : nullptr;

  // Speed level and speed, top left; the score (checkpoints), top right.
  std::snprintf(buf, sizeof buf, "%s", labLv.empty() ? "S1" : labLv.c_str());
  Label(buf, {28.0f, h - 96.0f, 200.0f, 70.0f}, 60.0f, ACCENT, eng::HAlign::Left);
  if (car) {
    std::snprintf(buf, sizeof buf, "%d km/h", static_cast<int>(std::lround(car->mSpeed * 18.0f)));
    Label(buf, {30.0f, h - 146.0f, 260.0f, 44.0f}, 34.0f, TEXT, eng::HAlign::Left);
  }
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(nowScore));
  Label(buf, {w - 228.0f, h - 96.0f, 200.0f, 70.0f}, 60.0f, TEXT, eng::HAlign::Right);
  if (perfectNum > 1) {
    std::snprintf(buf, sizeof buf, "PERFECT x%d", perfectNum);
    Label(buf, {w - 328.0f, h - 146.0f, 300.0f, 44.0f}, 32.0f, ACCENT, eng::HAlign::Right);
  }

  if (cuntDown) {
    double left = countdownEnd_ - eng::Time::realtimeSinceStartup();
    if (left > 0.0)
      std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(left)));
    else
      std::snprintf(buf, sizeof buf, "%s", txtGo_.c_str());
    Label(buf, {0.0f, h * 0.55f, w, 200.0f}, 160.0f, TEXT, eng::HAlign::Center);
  }
  if (guideStep == 1 || guideStep == 2)
    Label((guideStep == 1 ? txtHold_ : txtRelease_).c_str(), {0.0f, h * 0.3f, w, 80.0f}, 52.0f,
          TEXT, eng::HAlign::Center);
  if (encourageState != 0)
    Label(labEncourage.c_str(), {0.0f, h * 0.68f, w, 100.0f}, encourageState == 2 ? 76.0f : 60.0f,
          ACCENT, eng::HAlign::Center);
  if (celebrateGo && celebrateGo->activeSelf())
    Label(txtFinish_.c_str(), {0.0f, h * 0.6f, w, 140.0f}, 110.0f, ACCENT, eng::HAlign::Center);
}
