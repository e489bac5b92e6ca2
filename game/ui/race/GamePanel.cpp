#include "game/ui/race/GamePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRef.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiDraw.h"
#include "game/camera/DirectorWidget.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/race/RaceSfx.h"
#include "game/track/Levels.h"
#include "game/track/Res.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/race/PausePanel.h"
#include "game/ui/race/RaceResult.h"
#include "game/vehicles/AE86Widget.h"

ZORVAN_COMPONENT(GamePanel);

namespace {
constexpr const char* RESUME_ROUTINE = "GameResume";
constexpr const char* ENCOURAGE_ROUTINE = "Encourage";
constexpr const char* PASS_ROUTINE = "ToPassPanel";
// Above the world, below the interface canvas: the star bar and every panel (pause,
// settings, results) cover the HUD.
constexpr int HUD_LAYER = -1;
// Car speed in world units per second to the km/h the HUD shows.
constexpr float KMH_PER_UNIT = 18.0f;

const eng::Color TEXT{1.0f, 1.0f, 1.0f, 1.0f};
const eng::Color SHADE{0.0f, 0.0f, 0.0f, 0.45f};
const eng::Color ACCENT{1.0f, 0.84f, 0.25f, 1.0f};
const eng::Color LIGHT_OFF{0.25f, 0.05f, 0.05f, 1.0f};
const eng::Color LIGHT_RED{0.95f, 0.15f, 0.12f, 1.0f};
const eng::Color LIGHT_GREEN{0.2f, 0.9f, 0.3f, 1.0f};
const eng::Color BAR_BACK{0.0f, 0.0f, 0.0f, 0.35f};
const eng::Color FLAG_OTHER{1.0f, 1.0f, 1.0f, 0.8f};
// Bar colour per colour theme of the camera director.
const std::array<eng::Color, 4> PROGRESS_COLOR{{{1.0f, 0.78f, 0.2f, 1.0f},
                                                {0.35f, 0.85f, 1.0f, 1.0f},
                                                {0.55f, 1.0f, 0.45f, 1.0f},
                                                {1.0f, 0.5f, 0.75f, 1.0f}}};

const eng::Color INK{0.137f, 0.173f, 0.239f, 1.0f};

// Text with a soft drop shadow so it reads on any road or background colour.
void Label(std::string_view text, eng::UiRect r, float size, eng::Color c, eng::HAlign align,
           eng::FontFamily family = eng::FontFamily::Display) {
  eng::UiTextStyle st;
  st.fontSize = size;
  st.align = align;
  st.wrap = false;
  st.family = family;
  st.color = SHADE;
  eng::UiDraw::Text(text, {r.x + size * 0.06f, r.y - size * 0.06f, r.w, r.h}, st);
  st.color = c;
  eng::UiDraw::Text(text, r, st);
}

// Text that floats over the race (pop-ups, countdown, hints): a dark ink outline all round,
// so it reads over pale ice, ochre sand and red and white kerbs alike.
void Outlined(std::string_view text, eng::UiRect r, float size, eng::Color c, eng::HAlign align = eng::HAlign::Center) {
  eng::UiTextStyle st;
  st.fontSize = size;
  st.align = align;
  st.wrap = false;
  st.family = eng::FontFamily::Display;
  st.color = INK;
  const float d = std::max(2.0f, size * 0.05f);
  const float offsets[8][2] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
  for (const auto& o : offsets) eng::UiDraw::Text(text, {r.x + o[0], r.y + o[1] - d * 0.6f, r.w, r.h}, st);
  st.color = c;
  eng::UiDraw::Text(text, r, st);
}

eng::SpriteRef& Round() {
  static eng::SpriteRef sprite("sprites/ui/button_round.svg");
  return sprite;
}

void Disc(eng::Vec2 centre, float size, eng::Color c) {
  eng::UiImage img;
  img.sprite = &Round();
  img.rect = {centre.x - size * 0.5f, centre.y - size * 0.5f, size, size};
  img.color = c;
  eng::UiDraw::Image(img);
}

// The HUD's pictures, loaded once.
struct HudArt {
  eng::SpriteRef plate{"sprites/ui/pill_dark.svg"};
  eng::SpriteRef badge{"sprites/ui/hud/speed_badge.svg"};
  eng::SpriteRef score{"sprites/ui/hud/score_icon.svg"};
  eng::SpriteRef track{"sprites/ui/hud/progress_track.svg"};
  eng::SpriteRef fill{"sprites/ui/hud/progress_fill.svg"};
  eng::SpriteRef flagStart{"sprites/ui/hud/flag_start.svg"};
  eng::SpriteRef flagFinish{"sprites/ui/hud/flag_finish.svg"};
  eng::SpriteRef dotPlayer{"sprites/ui/hud/dot_player.svg"};
  eng::SpriteRef dotRival{"sprites/ui/hud/dot_rival.svg"};
  eng::SpriteRef hand{"sprites/ui/hand.svg"};
  eng::SpriteRef tap{"sprites/ui/tap_ring.svg"};
};

HudArt& Art() {
  static HudArt art;
  return art;
}

void Picture(eng::SpriteRef& sprite, eng::UiRect r, eng::Color c = {1, 1, 1, 1}) {
  eng::UiImage img;
  img.sprite = &sprite;
  img.rect = r;
  img.color = c;
  eng::UiDraw::Image(img);
}

// A dark glass plate (nine-sliced pill) behind a group of HUD text.
void Plate(eng::UiRect r, float alpha = 1.0f) {
  eng::UiImage img;
  img.sprite = &Art().plate;
  img.type = eng::UiImageType::Sliced;
  img.border = {30, 30, 30, 26};  // left, bottom, right, top
  img.borderScale = std::min(1.0f, r.h / 60.0f);
  img.rect = r;
  img.color = {1, 1, 1, alpha};
  eng::UiDraw::Image(img);
}

// The English place word ("1st", "2nd", "3rd", "4th") the rank pop-up starts with.
void PlacePopup(int32_t place, std::string& out) {
  const char* suffix = place == 1 ? "st" : place == 2 ? "nd" : place == 3 ? "rd" : "th";
  char buf[24];
  std::snprintf(buf, sizeof buf, "%d%s !!", place, suffix);
  out.assign(buf);
}
}  // namespace

void GamePanel::Awake() {
  if (UIManager* ui = UIManager::selfInstance) ui->gamePanel = this;
  RaceHud::Bind(this);
  // The prompt and the celebration are objects the race switches on and off; without a
  // layout they are empty stand-ins that this panel draws for.
  eng::Scene& scene = eng::Scene::Current();
  if (!guideGo) guideGo = scene.CreateObject("guideGo", gameObject());
  if (!celebrateGo) celebrateGo = scene.CreateObject("celebrateGo", gameObject());
  guideGo->SetActive(false);
  celebrateGo->SetActive(false);
}

void GamePanel::OnDestroy() {
  if (UIManager* ui = UIManager::selfInstance; ui && ui->gamePanel == this) ui->gamePanel = nullptr;
  if (RaceHud::Current() == this) RaceHud::Bind(nullptr);
}

void GamePanel::Read(const eng::Fields& f) {
  f.Ref("guideGo", guideGo);
  f.Ref("celebrateGo", celebrateGo);
  f.Get("countdownTim", countdownTim);
  f.Get("progressWidth", progressWidth);
}

void GamePanel::OnEnable() {
  cacheTimeScale = 1.0f;
  eng::Time::SetTimeScale(1.0f);
  HidePopup();
  cuntDown = false;
  isPaused = false;
  if (celebrateGo) celebrateGo->SetActive(false);
  if (guideGo) guideGo->SetActive(false);
  guideStep = 0;
  perfectNum = 0;
  rankCheckTim = 2.0f;
  lastRankIndex = nowRankIndex = NO_RANK;
  // Texts are looked up once, so nothing is built while the race runs.
  txtSpeedUp_ = Localization::getLocalString("txtSpeedUp", "SPEED UP");
  txtHold_ = Localization::getLocalString("txtGuideHold", "Hold to drift");
  txtRelease_ = Localization::getLocalString("txtGuideRelease", "Release to go straight");
  txtGo_ = Localization::getLocalString("txtGo", "GO!");
  txtGuideGo_ = Localization::getLocalString("txtGuideGo", "GO!!");
  txtFinish_ = Localization::getLocalString("txtFinish", "FINISH!");
  txtKmh_ = Localization::getLocalString("txtKmh", "km/h");
  txtPerfectFmt_ = Localization::getLocalString("txtPerfectFmt", "PERFECT x{0}");
  int32_t level = GameUser::Instance().curLevel;
  txtLevelStart_ = std::to_string(level + 1);
  txtLevelEnd_ = level >= static_cast<int32_t>(Levels::LevelInfos().size()) - 1 ? std::string("MAX")
                                                                              : std::to_string(level + 2);
  shownPerfect_ = -1;
  crashAt_ = celebrateAt_ = -1.0;
  labEncourage.reserve(32);
  perfectText_.reserve(48);
  if (layer_ < 0) layer_ = eng::UiDraw::AddLayer(HUD_LAYER, [this] { Draw(); });
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl) ui->kbl->onBackKeyEvent.Add(this, [this] { OnBackKeyEvent(); });
}

void GamePanel::OnDisable() {
  isEnd = false;
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl) ui->kbl->onBackKeyEvent.Remove(this);
  if (layer_ >= 0) eng::UiDraw::RemoveLayer(layer_);
  layer_ = -1;
}

void GamePanel::Update() {
  GameDrift* race = GameDrift::main;
  if (race && race->status == GameDrift::RUN && race->gameMode == GameDrift::LEVEL)
    UpdateProgress(eng::Time::deltaTime());
}

// ---- countdowns ------------------------------------------------------------------------

void GamePanel::GameStart() {
  isSuccessful = false;
  crashAt_ = celebrateAt_ = -1.0;
  nowScore = 0;
  perfectNum = 0;
  perfectTotal = 0;
  labLv.clear();
  HidePopup();
  rankCheckTim = 2.0f;
  lastRankIndex = nowRankIndex = NO_RANK;
  selfProgress = 0.0f;
  otherFlags.fill(-1.0f);
  if (celebrateGo) celebrateGo->SetActive(false);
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
  isEnd = true;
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

// ---- pause -----------------------------------------------------------------------------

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

// While paused the pause panel answers the back key (it resumes); here it only pauses.
void GamePanel::OnBackKeyEvent() { OnPause(); }

void GamePanel::OnRestart() {
  isEnd = false;
  isPaused = false;
  cacheTimeScale = 1.0f;
  eng::Time::SetTimeScale(1.0f);
  StopRoutine(RESUME_ROUTINE);
  StopRoutine(PASS_ROUTINE);
  // The menu prepares a fresh race as it shows; a game without one lays the race again and
  // counts it in.
  UIManager* ui = UIManager::selfInstance;
  if (ui && ui->meunPanel) {
    gameObject()->SetActive(false);
    ui->meunPanel->gameObject()->SetActive(true);
    ui->curMainPanel = ui->meunPanel;
    return;
  }
  if (GameDrift::main) GameDrift::main->GameInit();
  GameStart();
}

void GamePanel::OnApplicationPause(bool paused) {
  GameDrift* race = GameDrift::main;
  if (paused && race && race->status == GameDrift::RUN) OnPause();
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
  if (guideGo) guideGo->SetActive(false);
  guideStep = 0;
  if (!suc) crashAt_ = eng::Time::realtimeSinceStartup();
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
  if (GameDrift::main && GameDrift::main->runEnded) return;
  Popup(txtSpeedUp_, ENCOURAGE_LONG_ANIM);
}

void GamePanel::Popup(const std::string& text, int useAnim) {
  labEncourage.assign(text);
  StopRoutine(ENCOURAGE_ROUTINE);
  StartRoutine(ENCOURAGE_ROUTINE, Encourage(useAnim));
}

void GamePanel::HidePopup() {
  StopRoutine(ENCOURAGE_ROUTINE);
  encourageState = 0;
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

void GamePanel::ClearHoldGuide() {
  if (guideGo) guideGo->SetActive(false);
}

void GamePanel::FinishGuide() {
  guideStep = 0;
  if (guideGo) guideGo->SetActive(false);
  GameUser::Instance().guideStep += 1;
  GameUser::Save();
  if (GameUser::Instance().guideStep == 2) Popup(txtGuideGo_, ENCOURAGE_LONG_ANIM);
}

void GamePanel::Celebrate() {
  HidePopup();
  // The car's nose is on the line: the bar is full.
  selfProgress = 1.0f;
  celebrateAt_ = eng::Time::realtimeSinceStartup();
  if (celebrateGo) celebrateGo->SetActive(true);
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
    if (nowRankIndex <= 1 && nowRankIndex < cars - 1 && nowRankIndex < lastRankIndex) {
      PlacePopup(nowRankIndex + 1, labEncourage);
      StopRoutine(ENCOURAGE_ROUTINE);
      StartRoutine(ENCOURAGE_ROUTINE, Encourage(ENCOURAGE_SHORT_ANIM));
    }
    lastRankIndex = nowRankIndex;
  }
  // The bar fills up to the finish line itself.
  float len = race->FinishLen();
  auto fill = [len](const AE86Widget* c) {
    return len > 0.0f ? std::clamp((c->anchStartLen + c->anchMvLen) / len, 0.0f, 1.0f) : 0.0f;
  };
  bool crossed = celebrateGo && celebrateGo->activeSelf();
  selfProgress = crossed ? 1.0f : fill(race->mAE86);
  size_t c = 0;
  for (float& flag : otherFlags) {
    flag = -1.0f;
    while (c < race->allAE86s.size() && race->allAE86s[c] == race->mAE86) ++c;
    if (c >= race->allAE86s.size()) continue;
    flag = fill(race->allAE86s[c]);
    ++c;
  }
}

// ---- drawing ---------------------------------------------------------------------------

void GamePanel::DrawProgress(float w, float h) {
  GameDrift* race = GameDrift::main;
  HudArt& art = Art();
  float y = h - 236.0f;
  float x0 = (w - progressWidth) * 0.5f;
  int theme = race && race->gameDirector ? race->gameDirector->targetTheme : 0;
  eng::Color color = PROGRESS_COLOR[static_cast<size_t>(std::clamp(theme, 0, 3))];
  eng::UiImage bar;
  bar.sprite = &art.track;
  bar.type = eng::UiImageType::Sliced;
  bar.border = {16, 14, 16, 14};
  bar.rect = {x0, y - 16.0f, progressWidth, 32.0f};
  eng::UiDraw::Image(bar);
  bar.sprite = &art.fill;
  bar.type = eng::UiImageType::Filled;
  bar.fillAmount = selfProgress;
  bar.color = color;
  eng::UiDraw::Image(bar);
  // Flags at the ends, the level numbers on plates under them.
  Picture(art.flagStart, {x0 - 46.0f, y - 10.0f, 56.0f, 56.0f});
  Picture(art.flagFinish, {x0 + progressWidth - 12.0f, y - 10.0f, 56.0f, 56.0f});
  Plate({x0 - 58.0f, y - 66.0f, 80.0f, 44.0f}, 0.9f);
  Plate({x0 + progressWidth - 22.0f, y - 66.0f, 80.0f, 44.0f}, 0.9f);
  Label(txtLevelStart_, {x0 - 58.0f, y - 66.0f, 80.0f, 44.0f}, 28.0f, TEXT, eng::HAlign::Center);
  Label(txtLevelEnd_, {x0 + progressWidth - 22.0f, y - 66.0f, 80.0f, 44.0f}, 28.0f, TEXT, eng::HAlign::Center);
  for (float f : otherFlags)
    if (f >= 0.0f) Picture(art.dotRival, {x0 + f * progressWidth - 14.0f, y - 14.0f, 28.0f, 28.0f});
  Picture(art.dotPlayer, {x0 + selfProgress * progressWidth - 20.0f, y - 20.0f, 40.0f, 40.0f});
}

void GamePanel::DrawJuice(float w, float h) {
  double now = eng::Time::realtimeSinceStartup();
  // A crash is felt: a hot flash that fades in a third of a second.
  if (crashAt_ >= 0.0 && now - crashAt_ < 0.35) {
    float a = 0.6f * (1.0f - static_cast<float>((now - crashAt_) / 0.35));
    eng::UiDraw::Rect({0.0f, 0.0f, w, h}, {1.0f, 0.35f, 0.25f, a});
  }
  // A finish is celebrated: confetti falling and tumbling for two seconds. Each piece's
  // path follows from its index, so nothing is kept or drawn at random.
  if (celebrateAt_ < 0.0 || now - celebrateAt_ > 2.5) return;
  float t = static_cast<float>(now - celebrateAt_);
  static const std::array<eng::Color, 5> colors{{{1.0f, 0.84f, 0.25f, 1.0f},
                                                 {0.35f, 0.85f, 1.0f, 1.0f},
                                                 {1.0f, 0.42f, 0.35f, 1.0f},
                                                 {0.55f, 1.0f, 0.45f, 1.0f},
                                                 {1.0f, 1.0f, 1.0f, 1.0f}}};
  for (int i = 0; i < 56; ++i) {
    uint32_t k = static_cast<uint32_t>(i) * 2654435761u;
    float u = static_cast<float>(k % 1000u) / 1000.0f;
    float v = static_cast<float>((k / 1000u) % 1000u) / 1000.0f;
    float x = u * w + std::sin(t * (2.0f + 3.0f * v) + u * 6.28f) * 40.0f;
    float y = h + 40.0f + v * 300.0f - t * (380.0f + 260.0f * v);
    if (y < -40.0f) continue;
    eng::UiImage piece;
    piece.rect = {x - 9.0f, y - 5.0f, 18.0f, 10.0f};
    piece.rotation = t * (180.0f + 240.0f * u) + v * 360.0f;
    piece.color = colors[static_cast<size_t>(i) % colors.size()];
    piece.color.a = std::clamp(2.5f - t, 0.0f, 1.0f);
    eng::UiDraw::Image(piece);
  }
}

void GamePanel::Draw() {
  eng::Vec2 canvas = eng::UiDraw::canvasSize();
  float w = canvas.x, h = canvas.y;
  char buf[48];
  GameDrift* race = GameDrift::main;
  AE86Widget* car = race ? race->mAE86 : nullptr;
  HudArt& art = Art();

  // Top left: the speed level on its gauge badge, the speed on a plate under it. Top right:
  // the score (checkpoints) on a plate with its icon. The star bar sits between them.
  Picture(art.badge, {18.0f, h - 138.0f, 116.0f, 116.0f});
  Label(labLv.empty() ? std::string_view("S1") : std::string_view(labLv), {18.0f, h - 134.0f, 116.0f, 116.0f},
        40.0f, ACCENT, eng::HAlign::Center);
  if (car) {
    // A wrecked, finished or waiting car stands still whatever its last speed was.
    bool moving = race->status == GameDrift::RUN && car->isLife;
    int kmh = moving ? static_cast<int>(std::lround(car->mSpeed * KMH_PER_UNIT)) : 0;
    std::snprintf(buf, sizeof buf, "%d ", kmh);
    std::string_view num(buf);
    eng::UiTextStyle st;
    st.fontSize = 34.0f;
    st.family = eng::FontFamily::Display;
    float numW = eng::UiDraw::MeasureText(num, st).x;
    st.fontSize = 26.0f;
    st.family = eng::FontFamily::Text;
    float unitW = eng::UiDraw::MeasureText(txtKmh_, st).x;
    float plateW = std::max(150.0f, numW + unitW + 46.0f);
    Plate({20.0f, h - 200.0f, plateW, 54.0f});
    Label(num, {40.0f, h - 200.0f, numW + 4.0f, 54.0f}, 34.0f, TEXT, eng::HAlign::Left);
    Label(txtKmh_, {46.0f + numW, h - 202.0f, unitW + 4.0f, 54.0f}, 26.0f, {0.8f, 0.86f, 0.95f, 1.0f},
          eng::HAlign::Left, eng::FontFamily::Text);
  }
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(nowScore));
  Plate({w - 206.0f, h - 104.0f, 186.0f, 76.0f});
  Picture(art.score, {w - 198.0f, h - 98.0f, 64.0f, 64.0f});
  Label(buf, {w - 140.0f, h - 104.0f, 104.0f, 76.0f}, 52.0f, TEXT, eng::HAlign::Right);
  if (perfectNum > 1) {
    if (shownPerfect_ != perfectNum) {
      shownPerfect_ = perfectNum;
      perfectText_ = Localization::Format(txtPerfectFmt_, {std::to_string(perfectNum)});
    }
    Outlined(perfectText_, {w - 428.0f, h - 160.0f, 408.0f, 48.0f}, 34.0f, ACCENT, eng::HAlign::Right);
  }
  if (race && race->gameMode == GameDrift::LEVEL) DrawProgress(w, h);

  if (cuntDown) {
    // Three start lights: one more lights red each second, all turn green at GO.
    double left = countdownEnd_ - eng::Time::realtimeSinceStartup();
    int lit = left > 0.0 ? std::clamp(3 - static_cast<int>(std::ceil(left)) + 1, 1, 3) : 3;
    bool go = left <= 0.0;
    Plate({w * 0.5f - 190.0f, h * 0.55f + 170.0f, 380.0f, 120.0f}, 0.9f);
    for (int i = 0; i < 3; ++i) {
      eng::Color c = go ? LIGHT_GREEN : (i < lit ? LIGHT_RED : LIGHT_OFF);
      Disc({w * 0.5f + static_cast<float>(i - 1) * 110.0f, h * 0.55f + 230.0f}, 90.0f, c);
    }
    if (left > 0.0)
      std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(left)));
    else
      std::snprintf(buf, sizeof buf, "%s", txtGo_.c_str());
    Outlined(buf, {0.0f, h * 0.55f, w, 160.0f}, 150.0f, go ? LIGHT_GREEN : TEXT);
  }
  if (guideStep == 1 || guideStep == 2) {
    // The hint on a plate, and the hand that shows it: pressing (hold) or lifted (release).
    const std::string& hint = guideStep == 1 ? txtHold_ : txtRelease_;
    eng::UiTextStyle st;
    st.fontSize = 48.0f;
    st.family = eng::FontFamily::Display;
    float tw = std::min(w - 40.0f, eng::UiDraw::MeasureText(hint, st).x + 60.0f);
    Plate({(w - tw) * 0.5f, h * 0.3f - 6.0f, tw, 92.0f});
    Label(hint, {(w - tw) * 0.5f + 20.0f, h * 0.3f, tw - 40.0f, 80.0f}, 48.0f, TEXT, eng::HAlign::Center);
    float beat = static_cast<float>(std::fmod(eng::Time::realtimeSinceStartup(), 1.0));
    float lift = guideStep == 1 ? 0.0f : 40.0f;
    eng::Vec2 tip{w * 0.5f, h * 0.3f - 120.0f};
    if (guideStep == 1) {
      float s = 70.0f + 60.0f * beat;
      Picture(art.tap, {tip.x - s * 0.5f, tip.y - s * 0.5f, s, s}, {1, 1, 1, 1.0f - beat});
    }
    Picture(art.hand, {tip.x - 56.0f, tip.y - 146.0f + lift, 160.0f, 160.0f});
  }
  if (encourageState != 0)
    Outlined(labEncourage, {0.0f, h * 0.68f, w, 100.0f}, encourageState == 2 ? 76.0f : 60.0f, ACCENT);
  if (celebrateGo && celebrateGo->activeSelf())
    Outlined(txtFinish_, {0.0f, h * 0.6f, w, 140.0f}, 110.0f, ACCENT);
  DrawJuice(w, h);
}
