#include "game/ui/race/GamePanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/bridge/PellixAds.h"
#include "game/camera/DirectorWidget.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/race/RaceSfx.h"
#include "game/track/Levels.h"
#include "game/track/Res.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/TextFormat.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/menu/SettingPanel.h"
#include "game/ui/race/PausePanel.h"
#include "game/ui/race/RaceResult.h"
#include "game/vehicles/AE86Widget.h"

ZORVAN_PANEL(GamePanel, gamePanel);

namespace {
constexpr const char* RESUME_ROUTINE = "GameResume";
constexpr const char* ENCOURAGE_ROUTINE = "Encourage";
constexpr const char* PASS_ROUTINE = "ToPassPanel";
// Car speed in world units per second to the km/h the HUD shows.
constexpr float KMH_PER_UNIT = 18.0f;

const eng::Color TEXT{1.0f, 1.0f, 1.0f, 1.0f};
const eng::Color LIGHT_OFF{0.25f, 0.05f, 0.05f, 1.0f};
const eng::Color LIGHT_RED{0.95f, 0.15f, 0.12f, 1.0f};
const eng::Color LIGHT_GREEN{0.2f, 0.9f, 0.3f, 1.0f};

void Show(eng::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
void Show(eng::Component* c, bool on) {
  if (c) Show(c->gameObject(), on);
}
}  // namespace

GamePanel::GamePanel() {
  Handle("OnPause", [this] { OnPause(); });
  Handle("OnSetting", [this] { OnSetting(); });
}

void GamePanel::Read(const eng::Fields& f) {
  BasePanel::Read(f);
  f.Ref("labLv", labLv);
  f.Ref("labSpeed", labSpeed);
  f.Ref("labScore", labScore);
  f.Ref("labPerfect", labPerfect);
  f.Ref("labEncourage", labEncourage);
  f.Ref("animEncourage", animEncourage);
  f.Ref("cuntDown", cuntDown);
  f.Ref("labCount", labCount);
  f.RefList("lights", lights);
  f.Ref("celebrateGo", celebrateGo);
  f.Ref("crashFlash", crashFlash);
  f.Ref("goProgress", goProgress);
  f.Get("progressColor", progressColor);
  f.Ref("topProgress", topProgress);
  f.Ref("startPoint", startPoint);
  f.Ref("endPoint", endPoint);
  f.Ref("labStart", labStart);
  f.Ref("labEnd", labEnd);
  f.Ref("selfFlag", selfFlag);
  f.RefList("otherFlags", otherFlags);
  f.Get("progressWidth", progressWidth);
  f.Ref("guideGo", guideGo);
  f.Ref("guideAnim", guideAnim);
  f.Get("lvECColor", lvECColor);
  f.Get("countdownTim", countdownTim);
}

void GamePanel::Awake() {
  BasePanel::Awake();
  if (UIManager* ui = UIManager::selfInstance) ui->gamePanel = this;
  RaceHud::Bind(this);
}

void GamePanel::OnDestroy() {
  if (UIManager* ui = UIManager::selfInstance; ui && ui->gamePanel == this) ui->gamePanel = nullptr;
  if (RaceHud::Current() == this) RaceHud::Bind(nullptr);
}

void GamePanel::OnEnable() {
  cacheTimeScale = 1.0f;
  eng::Time::SetTimeScale(1.0f);
  Show(labLv, true);
  HidePopup();
  Show(cuntDown, false);
  Show(celebrateGo, false);
  Show(crashFlash, false);
  isPaused = false;
  settingsPaused_ = false;
  // The prompt is up while the base step runs, so its labels are translated too.
  Show(guideGo, true);
  BasePanel::OnEnable();
  Show(guideGo, false);
  guideStep = 0;
  perfectNum = 0;
  // Texts are looked up once, so nothing is built while the race runs.
  txtSpeedUp_ = Localization::getLocalString("txtSpeedUp", "SPEED UP");
  txtGo_ = Localization::getLocalString("txtGo", "GO!");
  txtGuideGo_ = Localization::getLocalString("txtGuideGo", "GO!!");
  txtPerfectFmt_ = Localization::getLocalString("txtPerfectFmt", "PERFECT x{0}");
  text_.reserve(48);
  shownKmh_ = shownPerfect_ = shownCount_ = -2;
  shownScore_ = -1;
  ShowMode();
  UpdateTexts();
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl) ui->kbl->onBackKeyEvent.Add(this, [this] { OnBackKeyEvent(); });
}

void GamePanel::OnDisable() {
  BasePanel::OnDisable();
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl) ui->kbl->onBackKeyEvent.Remove(this);
}

void GamePanel::ShowMode() {
  GameDrift* race = GameDrift::main;
  const bool level = race && race->gameMode == GameDrift::LEVEL;
  Show(goProgress, level);
  if (!level) return;
  rankCheckTim = 2.0f;
  lastRankIndex = nowRankIndex = NO_RANK;
  ShowLevelNumbers();
  UpdateProgress(0.0f);
}

void GamePanel::ShowLevelNumbers() {
  const int32_t level = GameUser::Instance().curLevel;
  if (labStart) labStart->SetText(TextFormat::N0(static_cast<int64_t>(level) + 1));
  if (labEnd)
    labEnd->SetText(level >= static_cast<int32_t>(Levels::LevelInfos().size()) - 1
                        ? std::string("MAX")
                        : TextFormat::N0(static_cast<int64_t>(level) + 2));
}

void GamePanel::Update() {
  GameDrift* race = GameDrift::main;
  // The window lost its focus during a countdown (nothing to pause then): the race stops
  // as soon as it would run, rather than racing on with nobody watching.
  if (eng::applicationPaused() && race && race->status == GameDrift::RUN && !isEnd) OnPause();
  if (race && race->status == GameDrift::RUN && race->gameMode == GameDrift::LEVEL)
    UpdateProgress(eng::Time::deltaTime());
  UpdateTexts();
  if (cuntDown && cuntDown->activeSelf()) UpdateCountdown();
}

void GamePanel::UpdateTexts() {
  GameDrift* race = GameDrift::main;
  AE86Widget* car = race ? race->mAE86 : nullptr;
  // A wrecked, finished or waiting car stands still whatever its last speed was.
  const bool moving = car && race->status == GameDrift::RUN && car->isLife;
  const int kmh = moving ? static_cast<int>(std::lround(car->mSpeed * KMH_PER_UNIT)) : 0;
  if (labSpeed && kmh != shownKmh_) {
    shownKmh_ = kmh;
    TextFormat::N0Into(kmh, text_);
    labSpeed->SetText(text_);
  }
  if (labScore && nowScore != shownScore_) {
    shownScore_ = nowScore;
    TextFormat::N0Into(nowScore, text_);
    labScore->SetText(text_);
  }
  const int perfect = perfectNum > 1 ? perfectNum : 0;
  if (labPerfect && perfect != shownPerfect_) {
    shownPerfect_ = perfect;
    Show(labPerfect, perfect > 0);
    if (perfect > 0) {
      TextFormat::N0Into(perfect, text_);
      Localization::FormatInto(txtPerfectFmt_, text_, perfectText_);
      labPerfect->SetText(perfectText_);
    }
  }
}

void GamePanel::UpdateCountdown() {
  // Three start lights: one more lights red each second, all turn green at GO.
  const double left = countdownEnd_ - eng::Time::realtimeSinceStartup();
  const int count = left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
  if (count == shownCount_) return;
  shownCount_ = count;
  const int lit = count > 0 ? std::clamp(4 - count, 1, 3) : 3;
  for (size_t i = 0; i < lights.size(); ++i)
    if (lights[i]) lights[i]->color = count == 0 ? LIGHT_GREEN : (static_cast<int>(i) < lit ? LIGHT_RED : LIGHT_OFF);
  if (!labCount) return;
  if (count > 0) {
    TextFormat::N0Into(count, text_);
    labCount->SetText(text_);
  } else {
    labCount->SetText(txtGo_);
  }
  labCount->color = count == 0 ? LIGHT_GREEN : TEXT;
}

// ---- countdowns ------------------------------------------------------------------------

void GamePanel::GameStart() {
  isSuccessful = false;
  nowScore = 0;
  perfectNum = 0;
  perfectTotal = 0;
  // Every car starts a race at speed level 1; the badge shows it until the first level-up.
  if (labLv) labLv->SetText("S1");
  HidePopup();
  if (topProgress) topProgress->fillAmount = 0.0f;
  for (eng::RectTransform* flag : otherFlags) Show(flag, false);
  // The race is prepared by now (the HUD may have come up before it was): the bar and its
  // level numbers follow its mode.
  ShowMode();
  Show(celebrateGo, false);
  Show(crashFlash, false);
  StopRoutine(PASS_ROUTINE);
  OnResume();
}

void GamePanel::OnResume() {
  isEnd = true;
  isPaused = false;
  StartRoutine(RESUME_ROUTINE, GameResume());
}

void GamePanel::OnRevive() {
  if (GameDrift::main) GameDrift::main->GameRevive();
  Show(crashFlash, false);
  isEnd = true;
  StartRoutine(RESUME_ROUTINE, GameRevive());
}

eng::Routine GamePanel::CountDownAndGo(bool revive) {
  Show(cuntDown, true);
  countdownEnd_ = eng::Time::realtimeSinceStartup() + countdownTim;
  shownCount_ = -2;
  UpdateCountdown();
  RaceSfx::Play(Res::SFX_GAME_COUNTDOWN);
  co_await eng::WaitRealSeconds(countdownTim);
  // The world stays frozen only for a tutorial prompt still waiting for the finger. A
  // prompt answered during the pause (the touch reaches the car while it is stopped) has
  // already run time again, and the frozen scale would then stop the race for good.
  if (cacheTimeScale == 0.0f && !GuideWaiting()) cacheTimeScale = 1.0f;
  eng::Time::SetTimeScale(cacheTimeScale);
  eng::Tweens::ResumeAll();
  GameDrift* race = GameDrift::main;
  // A revived LEVEL race starts its level again as far as the plugin's analytics go.
  if (revive && race && race->gameMode == GameDrift::LEVEL)
    PellixAds::invokeAds(PellixAds::IA_LEVEL_START, "level" + std::to_string(GameUser::Instance().curLevel));
  if (race) race->GameStart();
  if (!revive) RaceSfx::Play(Res::SFX_START);
  co_await eng::WaitRealSeconds(1.0f);
  Show(cuntDown, false);
  isEnd = false;
}

eng::Routine GamePanel::GameResume() { co_await CountDownAndGo(false); }

eng::Routine GamePanel::GameRevive() {
  GameDrift* race = GameDrift::main;
  if (race && race->mAE86) race->mAE86->ReviveSelf();
  if (race && race->gameDirector) race->gameDirector->DoubleCamera(0.0f, true, 1.2f);
  co_await CountDownAndGo(true);
}

// ---- pause and settings ----------------------------------------------------------------

void GamePanel::OnPause() {
  GameDrift* race = GameDrift::main;
  if (isEnd || !race || race->status == GameDrift::STOP) return;
  isEnd = true;
  isPaused = true;
  race->GamePause();
  // A pause during a tutorial prompt comes back to the prompt, with the world still frozen.
  cacheTimeScale = eng::Time::timeScale();
  eng::Time::SetTimeScale(0.0f);
  if (UIManager* ui = UIManager::selfInstance; ui && ui->pausePanel) ui->pausePanel->gameObject()->SetActive(true);
  RaceSfx::Play(Res::SFX_BTN);
}

void GamePanel::OnSetting() {
  if (isEnd) return;
  RaceSfx::Play(Res::SFX_BTN);
  UIManager* ui = UIManager::selfInstance;
  if (!ui || !ui->settingPanel) return;
  isEnd = true;
  // The race does not run on behind the settings: it stops as a pause stops it.
  GameDrift* race = GameDrift::main;
  if (race && race->status == GameDrift::RUN) {
    race->GamePause();
    cacheTimeScale = eng::Time::timeScale();
    eng::Time::SetTimeScale(0.0f);
    settingsPaused_ = true;
  }
  ui->prePanel = this;
  ui->settingPanel->gameObject()->SetActive(true);
}

void GamePanel::OnBackPanel() {
  BasePanel::OnBackPanel();
  // Back from the settings: a race they paused is counted back in.
  if (settingsPaused_) {
    settingsPaused_ = false;
    OnResume();
  }
}

// While paused the pause panel answers the back key (it resumes); here it only pauses.
void GamePanel::OnBackKeyEvent() { OnPause(); }

void GamePanel::OnApplicationPause(bool paused) {
  GameDrift* race = GameDrift::main;
  if (paused && race && race->status == GameDrift::RUN) OnPause();
}

void GamePanel::OnRestart() {
  isEnd = false;
  isPaused = false;
  cacheTimeScale = 1.0f;
  eng::Time::SetTimeScale(1.0f);
  StopRoutine(RESUME_ROUTINE);
  StopRoutine(PASS_ROUTINE);
  // The race is left unfinished, so no result screen saves: the stars picked up on its road
  // are the player's and are kept now, before anything else can end the game.
  GameUser::Save();
  // The menu prepares a fresh race as it shows; a game without one lays the race again and
  // counts it in.
  UIManager* ui = UIManager::selfInstance;
  if (ui && ui->meunPanel) {
    NextPanel(ui->meunPanel->gameObject());
    return;
  }
  if (GameDrift::main) GameDrift::main->GameInit();
  GameStart();
}

// ---- end of a run ----------------------------------------------------------------------

void GamePanel::GameFinish(bool suc) {
  isEnd = true;
  isSuccessful = suc;
  cacheTimeScale = 1.0f;
  eng::Time::SetTimeScale(1.0f);
  eng::Tweens::PauseAll();
  // Nothing cheers over a wreck, and the finish shows its own celebration.
  HidePopup();
  Show(guideGo, false);
  guideStep = 0;
  // A crash is felt: the flash plays as it comes up.
  if (!suc) Show(crashFlash, true);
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
  if (labLv) labLv->SetText("S" + TextFormat::N0(nowLevel));
  if (GameDrift::main && GameDrift::main->runEnded) return;
  Popup(txtSpeedUp_, ENCOURAGE_LONG_ANIM);
}

void GamePanel::Popup(const std::string& text, int useAnim) {
  if (labEncourage) {
    labEncourage->SetText(text);
    labEncourage->color = lvECColor;
  }
  StopRoutine(ENCOURAGE_ROUTINE);
  StartRoutine(ENCOURAGE_ROUTINE, Encourage(useAnim));
}

void GamePanel::HidePopup() {
  StopRoutine(ENCOURAGE_ROUTINE);
  SetEncourage(0);
}

void GamePanel::SetEncourage(int state) {
  if (animEncourage) animEncourage->SetInteger(eng::Animator::ANIM_STATE, state);
}

int GamePanel::EncourageState() const {
  return animEncourage ? animEncourage->GetInteger(eng::Animator::ANIM_STATE) : 0;
}

eng::Routine GamePanel::Encourage(int useAnim) {
  SetEncourage(0);
  co_await eng::WaitRealSeconds(0.1f);
  SetEncourage(useAnim);
  co_await eng::WaitRealSeconds(static_cast<float>(useAnim) * 1.6f);
  SetEncourage(0);
}

void GamePanel::ActiveGuide(int step) {
  if (GameUser::Instance().guideStep > 1) return;
  guideStep = step;
  Show(guideGo, step == 1 || step == 2);
  if (guideAnim && (step == 1 || step == 2)) guideAnim->SetInteger(eng::Animator::ANIM_STATE, step == 1 ? 0 : 1);
}

bool GamePanel::GuideWaiting() const {
  if (guideStep != 1 && guideStep != 2) return false;
  // The hold prompt goes away as the car hooks, before its step ends.
  return !guideGo || guideGo->activeSelf();
}

void GamePanel::ClearHoldGuide() { Show(guideGo, false); }

void GamePanel::FinishGuide() {
  guideStep = 0;
  Show(guideGo, false);
  GameUser::Instance().guideStep += 1;
  GameUser::Save();
  if (GameUser::Instance().guideStep == 2) Popup(txtGuideGo_, ENCOURAGE_LONG_ANIM);
}

void GamePanel::Celebrate() {
  HidePopup();
  // The car's nose is on the line: the bar is full.
  if (topProgress) topProgress->fillAmount = 1.0f;
  if (selfFlag && topProgress)
    if (auto* bar = topProgress->GetComponent<eng::RectTransform>())
      selfFlag->anchoredPosition = bar->anchoredPosition + eng::Vec2{0.5f * progressWidth, 0.0f};
  Show(celebrateGo, true);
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

// ---- progress and rank -----------------------------------------------------------------

float GamePanel::SelfProgress() const { return topProgress ? topProgress->fillAmount : 0.0f; }

void GamePanel::UpdateProgress(float timDelta) {
  GameDrift* race = GameDrift::main;
  if (!race || !race->mAE86) return;
  rankCheckTim -= timDelta;
  if (rankCheckTim <= 0.0f) {
    rankCheckTim = 16777215.0f;
    nowRankIndex = RaceResult::RankIndex(*race);
  }
  if (nowRankIndex != NO_RANK) {
    nowRankIndex = RaceResult::RankIndex(*race);
    int32_t cars = static_cast<int32_t>(race->allAE86s.size());
    if (nowRankIndex <= 1 && nowRankIndex < cars - 1 && nowRankIndex < lastRankIndex)
      Popup(TextFormat::PlacePopup(nowRankIndex + 1), ENCOURAGE_SHORT_ANIM);
    lastRankIndex = nowRankIndex;
  }
  if (!topProgress) return;
  // The bar fills up to the finish line itself; once the line is crossed it is full.
  const float len = race->FinishLen();
  auto fill = [len](const AE86Widget* c) {
    return len > 0.0f ? std::clamp((c->anchStartLen + c->anchMvLen) / len, 0.0f, 1.0f) : 0.0f;
  };
  const bool crossed = celebrateGo && celebrateGo->activeSelf();
  const float f = crossed ? 1.0f : fill(race->mAE86);
  topProgress->fillAmount = f;
  auto* bar = topProgress->GetComponent<eng::RectTransform>();
  const eng::Vec2 p0 = bar ? bar->anchoredPosition : eng::Vec2{};
  if (selfFlag) selfFlag->anchoredPosition = p0 + eng::Vec2{(f - 0.5f) * progressWidth, 0.0f};
  // The other cars' markers in rank order; markers left over stay hidden.
  size_t c = 0;
  for (eng::RectTransform* flag : otherFlags) {
    while (c < race->allAE86s.size() && race->allAE86s[c] == race->mAE86) ++c;
    const bool shown = c < race->allAE86s.size();
    Show(flag, shown);
    if (!shown) continue;
    if (flag) flag->anchoredPosition = p0 + eng::Vec2{(fill(race->allAE86s[c]) - 0.5f) * progressWidth, 0.0f};
    ++c;
  }
  const int theme = race->gameDirector ? race->gameDirector->targetTheme : 0;
  if (!progressColor.empty()) {
    topProgress->color = progressColor[static_cast<size_t>(std::clamp(theme, 0, static_cast<int>(progressColor.size()) - 1))];
    if (startPoint) startPoint->color = topProgress->color;
    if (endPoint) endPoint->color = topProgress->color;
  }
}
