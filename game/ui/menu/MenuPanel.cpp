/*
 * Runs the main menu and hands control to the race or to overlays. OnEnable prepares the race and
 * fills the boxes through UpdateMenu; when the entry animation ends, OnAfterAnimIn may open the
 * daily rewards or the car offer. The shared flag isEnd blocks the buttons while an overlay, a
 * share or a closing transition owns the screen, so the handlers test it first. An entry that ends
 * while isEnd is set is put off and replayed by OnBackPanel. The decisions themselves are taken by
 * MenuRules.
 */
#include "game/ui/menu/MenuPanel.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioSystem.h"
#include "game/bridge/Leaderboards.h"
#include "game/bridge/PellixAds.h"
#include "game/bridge/PellixAdsInstance.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/track/Cars.h"
#include "game/track/Levels.h"
#include "game/track/Res.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/TextFormat.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/menu/LocalNotice.h"
#include "game/ui/menu/MenuRules.h"
#include "game/ui/menu/ShareFiles.h"
#include "game/ui/race/GamePanel.h"

ZORVAN_PANEL(MenuPanel, meunPanel);

namespace {
void Click() { AudioSystem::PlayOneShotEffect(Res::SFX_BTN); }
}  // namespace

MenuPanel::MenuPanel() {
  Handle("OnStartGame", [this] { OnStartGame(); });
  Handle("OnSwitchMode", [this] { OnSwitchMode(); });
  Handle("OnCars", [this] { OnCars(); });
  Handle("OnLevels", [this] { OnLevels(); });
  Handle("OnRecords", [this] { OnRecords(); });
  Handle("OnSettings", [this] { OnSettings(); });
  Handle("OnHowToPlay", [this] { OnHowToPlay(); });
  Handle("OnShare", [this] { OnShare(); });
  Handle("OnRank", [this] { OnRank(); });
  Handle("OnOtherGames", [this](eng::Button& b) { OnOtherGames(b.index); });
}

void MenuPanel::Read(const eng::Fields& f) {
  BasePanel::Read(f);
  f.Ref("singleGo", singleGo);
  f.Ref("multGo", multGo);
  f.Get("logoEN", logoEN);
  f.Get("logoCN", logoCN);
  f.Ref("lastRect", lastRect);
  f.Ref("bestRect", bestRect);
  f.Ref("logoGo", logoGo);
  f.Ref("guideGo", guideGo);
  f.Ref("modeTipGo", modeTipGo);
  f.Ref("levelsGo", levelsGo);
  f.Ref("recordsGo", recordsGo);
  f.Ref("goLeftLast", goLeftLast);
  f.Ref("goLeftLevel", goLeftLevel);
  f.Ref("goRightBest", goRightBest);
  f.Ref("goRightLevel", goRightLevel);
  f.Ref("labBest", labBest);
  f.Ref("labNow", labNow);
  f.Ref("labLevel", labLevel);
  f.Ref("labPassed", labPassed);
}

void MenuPanel::Start() {
  BasePanel::Start();
  // The flag picks one of two logo sprites: the Chinese one for CHINA_FLAG, the English one for
  // every other language.
  if (logoGo) logoGo->SetSprite(Localization::getCurFlag() == Localization::CHINA_FLAG ? logoCN : logoEN);
  // The boxes follow the canvas width, so wide screens get wider boxes.
  eng::Vec2 size{UIManager::gameNowWidth * INFO_WIDTH_SHARE, INFO_HEIGHT};
  if (lastRect) lastRect->sizeDelta = size;
  if (bestRect) bestRect->sizeDelta = size;
}

void MenuPanel::ShowModeElements(bool show) {
  for (eng::GameObject* go : {goLeftLast, goLeftLevel, goRightBest, goRightLevel, singleGo, multGo, levelsGo, recordsGo})
    ShowPart(go, show);
}

void MenuPanel::OnEnable() {
  // Shown for a moment so that the base step translates their captions.
  ShowModeElements(true);
  BasePanel::OnEnable();
  if (UIManager::selfInstance) UIManager::selfInstance->curMainPanel = this;
  // From here on the mode and level are the player's own choice again, even after a race
  // the command line picked.
  GameUser::ReleaseStoredChoice();
  // The race is prepared before UpdateMenu, which prefers the race's own mode to the one in the
  // profile.
  if (GameDrift::main) GameDrift::main->GameInit();
  ShowPart(guideGo, true);
  ShowPart(modeTipGo, false);
  UpdateMenu();
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Add(this, [this] { OnBackKeyEvent(); });
}

void MenuPanel::OnDisable() {
  BasePanel::OnDisable();
  // Pairs with the Add in OnEnable, so the back key reaches the menu only while it is enabled.
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Remove(this);
}

void MenuPanel::UpdateMenu() {
  // Everything is hidden first, so each mode below only has to switch on its own four parts.
  ShowModeElements(false);
  const GameUser& user = GameUser::Instance();
  // The profile's mode counts only when there is no race object.
  bool endless = GameDrift::main ? GameDrift::main->gameMode == GameDrift::ENDLESS : user.gameMode == GameDrift::ENDLESS;
  if (endless) {
    for (eng::GameObject* go : {singleGo, goLeftLast, goRightBest, recordsGo}) ShowPart(go, true);
    if (labBest) labBest->SetText(MenuRules::RecordText(user.bestRecord));
    if (labNow) labNow->SetText(MenuRules::RecordText(user.lastRecord));
    return;
  }
  for (eng::GameObject* go : {multGo, goLeftLevel, goRightLevel, levelsGo}) ShowPart(go, true);
  // Levels are stored from 0 and shown from 1: curLevel 4 reads as 5.
  if (labLevel) labLevel->SetText(TextFormat::N0(static_cast<int64_t>(user.curLevel) + 1));
  if (labPassed) {
    int64_t passed = 0;
    // A place of 0 or more means passed. Records for levels beyond the table are left out, so they
    // cannot add to the count shown against the table's size.
    for (const LevelRecords& r : user.levelRecordsList)
      if (r.levelRank >= 0 && r.levelIndex < static_cast<int32_t>(Levels::LevelInfos().size())) ++passed;
    passedText_ = TextFormat::N0(passed) + "/" + TextFormat::N0(static_cast<int64_t>(Levels::LevelInfos().size()));
    labPassed->SetText(passedText_);
  }
}

void MenuPanel::OnSwitchMode() {
  if (isEnd) return;
  ShowPart(modeTipGo, false);
  Click();
  // The switch starts from the mode the race really has, so the player gets the other mode even
  // where the profile differs from it.
  MenuRules::SwitchMode(GameUser::Instance(), GameDrift::main ? GameDrift::main->gameMode : GameUser::Instance().gameMode);
  if (GameDrift::main) GameDrift::main->GameInit();
  // Comes after GameInit for the same reason as in OnEnable: the boxes are chosen by the race's
  // mode.
  UpdateMenu();
}

void MenuPanel::OnStartGame() {
  if (isEnd) return;
  ShowPart(guideGo, false);
  if (UIManager::selfInstance) UIManager::selfInstance->prePanel = this;
  // The swap is passed to NextFunction as a step. Within it the menu goes off and the race panel
  // comes on before GameStart is called on that panel.
  NextFunction(Function([this] {
    gameObject()->SetActive(false);
    GamePanel* hud = UIManager::selfInstance ? UIManager::selfInstance->gamePanel : nullptr;
    if (hud) hud->gameObject()->SetActive(true);
    // The level start is reported with the index counted from 0, so the level the menu shows as 5
    // is sent as "level4".
    if (GameDrift::main && GameDrift::main->gameMode == GameDrift::LEVEL)
      PellixAds::invokeAds(PellixAds::IA_LEVEL_START, "level" + std::to_string(GameUser::Instance().curLevel));
    if (hud) hud->GameStart();
  }));
}

BasePanel* MenuPanel::Overlay(std::string_view className) {
  if (!UIManager::selfInstance) return nullptr;
  // By class name, so the menu opens every overlay the game has without depending on the
  // overlays' own headers; panels that were never shown have not named themselves yet, so
  // the name comes from the type.
  for (BasePanel* p : UIManager::selfInstance->panels()) {
    int status = 0;
    // The typeid of the dereferenced pointer names the panel's real class, not BasePanel. The
    // demangled name must equal className exactly, and its buffer is allocated by the call, hence
    // the free below.
    char* name = abi::__cxa_demangle(typeid(*p).name(), nullptr, nullptr, &status);
    bool match = status == 0 && name && className == name;
    std::free(name);
    if (match) return p;
  }
  return nullptr;
}

void MenuPanel::OpenOverlay(BasePanel* overlay) {
  // Returning before isEnd is set matters: with no overlay to come back from, the menu would stay
  // blocked.
  if (!overlay) return;
  isEnd = true;
  if (UIManager::selfInstance) UIManager::selfInstance->prePanel = this;
  overlay->gameObject()->SetActive(true);
}

void MenuPanel::OnCars() {
  if (isEnd) return;
  Click();
  OpenOverlay(Overlay("SkinsPanel"));
}

void MenuPanel::OnLevels() {
  if (isEnd) return;
  Click();
  OpenOverlay(Overlay("LevelPanel"));
}

void MenuPanel::OnRecords() {
  if (isEnd) return;
  Click();
  OpenOverlay(Overlay("HistoryPanel"));
}

void MenuPanel::OnSettings() {
  if (isEnd) return;
  Click();
  OpenOverlay(Overlay("SettingPanel"));
}

void MenuPanel::OnHowToPlay() {
  if (isEnd) return;
  Click();
  OpenOverlay(Overlay("HowToPlayPanel"));
}

void MenuPanel::OnOtherGames(int) {
  if (isEnd) return;
  Click();
}

void MenuPanel::OnRank() {
  if (isEnd) return;
  Click();
  Leaderboards::SignInOnce();
  // The mode picks both the board and the score: a score worked out from the level records in
  // LEVEL mode, the best record otherwise.
  GameDrift::GameMode mode = GameDrift::main ? GameDrift::main->gameMode : GameUser::Instance().gameMode;
  const GameUser& user = GameUser::Instance();
  int64_t score = mode == GameDrift::LEVEL ? Leaderboards::LevelScore(user.levelRecordsList) : user.bestRecord;
  const std::string board = Leaderboards::Board(mode);
  // The score is sent before the board is opened, so the request to show it follows the newest
  // result.
  Leaderboards::ReportScore(board, score);
  PellixAdsInstance* ads = PellixAdsInstance::instance();
  // With no ads object the scope falls back to the default value of AdData.
  Leaderboards::ShowBoard(board, ads ? ads->adData.rankScope : AdData{}.rankScope);
}

void MenuPanel::OnShare() {
  if (isEnd) return;
  Click();
  // Set before the routine starts, so a second tap during the waits cannot begin another capture;
  // MenuShare clears it.
  isEnd = true;
  StartRoutine("MenuShare", MenuShare());
}

eng::Routine MenuPanel::MenuShare() {
  co_await eng::WaitSeconds(SHARE_FIRST_WAIT);
  const std::string path = ShareFiles::SharePath();
  ShareFiles::StartCapture(path);
  co_await eng::WaitSeconds(SHARE_CAPTURE_WAIT);
  // Looks for the file up to 10 more times, 0.1 s apart, and stops as soon as it exists. With the
  // 0.1 s and 0.5 s before it, the waits add up to 1.6 s at most.
  for (int i = 0; i < SHARE_CHECKS && !eng::Files::Exists(path); ++i) co_await eng::WaitSeconds(SHARE_CHECK_WAIT);
  isEnd = false;
  // A capture that never appeared shares nothing; the menu is usable again either way.
  if (eng::Files::Exists(path)) ShareFiles::Share(path);
}

void MenuPanel::OnBackPanel() {
  // The base step runs first; the entry is then tried again, and if isEnd is still set it is
  // simply put off once more.
  BasePanel::OnBackPanel();
  if (afterAnimInWaiting) OnAfterAnimIn();
}

void MenuPanel::OnBackKeyEvent() {
  // While an overlay is up or a share is running, the back key must not leave the game from here.
  if (isEnd) return;
  MenuRules::LeaveGame();
}

void MenuPanel::OnAfterAnimIn() {
  // A second overlay over the first would close back to it and it back to the second, for
  // ever: the daily reward could then be claimed again on every round.
  if (isEnd) {
    afterAnimInWaiting = true;
    return;
  }
  afterAnimInWaiting = false;
  if (firstIn) {
    // Cleared before anything opens, so the next entry takes the car offer branch instead.
    firstIn = false;
    // The reminder is requested on the first entry of the run whether or not the day is new.
    if (LocalNotice::ShouldAsk()) RequestLocalNotice();
    // EnterDay stores the date as it answers, so calling it a second time on the same day would
    // not open the rewards.
    if (MenuRules::EnterDay(GameUser::Instance(), MenuRules::Today())) OpenOverlay(Overlay("DailyPanel"));
  } else {
    CheckCarsShow();
  }
  // Checked in both branches, even when an overlay has just opened; the tip then shows on the menu
  // beneath it.
  if (MenuRules::TakeModeTip(GameUser::Instance(), levelPlayTimes)) ShowPart(modeTipGo, true);
}

bool MenuPanel::CheckCarsShow() {
  // The car found serves only as a yes or no: the skins panel is opened without being told which
  // one it was.
  if (!MenuRules::CarToOffer(againButton, GameUser::Instance(), Cars::CarInfos())) return false;
  BasePanel* skins = Overlay("SkinsPanel");
  if (!skins) return false;
  OpenOverlay(skins);
  return true;
}

void MenuPanel::RequestLocalNotice() { LocalNotice::RequestLocalNotice(); }
void MenuPanel::AddNotification() { LocalNotice::AddNotification(); }
void MenuPanel::OnRequestLocalNotice(int32_t type, const std::string& msg) { LocalNotice::OnRequestLocalNotice(type, msg); }
