#include "game/GameApp.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/RunReport.h"
#include "engine/core/Scene.h"
#include "engine/platform/LargePages.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "engine/resources/AssetRoots.h"
#include "engine/resources/Resources.h"
#include "game/bridge/BridgeLog.h"
#include "game/bridge/DesktopHost.h"
#include "game/bridge/HostPlugin.h"
#include "game/bridge/PellixAdsInstance.h"
#include "game/bridge/PellixNativeInstance.h"
#include "game/input/DesktopControls.h"
#include "game/persistence/GameUser.h"
#include "game/race/AutoDriver.h"
#include "game/race/CarTemplates.h"
#include "game/race/GameDrift.h"
#include "game/ui/race/RaceSession.h"
#include "game/track/Cars.h"
#include "game/track/Levels.h"
#include "game/track/Segments.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/race/GamePanel.h"

namespace {
constexpr const char* RACE_WORLD = "prefabs/race/world";
constexpr const char* WINDOW_ICON = "icons/zorvan";
}

bool GameApp::RunTool(const GameOptions& options, int& exitCode) {
  if (!options.listTrack) return false;
  for (const std::string& path :
       Segments::PlanTrack(static_cast<int32_t>(options.listTrackSeed), options.listTrackCount,
                           options.followOrder))
    std::printf("%s\n", path.c_str());
  exitCode = 0;
  return true;
}

bool GameApp::Setup(eng::Application& app, const GameOptions& options) {
  const eng::AppConfig& c = app.config();

  if (eng::Resources::Roots().empty()) {
    std::fprintf(stderr, "zorvan: the game's assets are missing: looked for %s\n",
                 eng::AssetRoots::Searched(eng::AssetRoots::ProgramDir()).c_str());
    return false;
  }
  if (!c.dataDir.empty()) eng::Paths::SetDataDir(c.dataDir);
  BridgeLog::SetEcho(c.verbose);
  if (app.backend()) {
    if (auto icon = eng::Resources::Locate(WINDOW_ICON, {".svg", ".png"})) app.backend()->SetIcon(*icon);
  }
  // On the desktop the native services are answered by the desktop host; --lang stands in
  // for the language the phone would report.
  HostPlugin::Install(std::make_unique<DesktopHost>(c.lang));

  eng::Scene& scene = eng::Scene::Current();
  // The bridge's receivers come first, so the UI root finds them when it is created.
  scene.CreateObject("PellixNative")->AddComponent<PellixNativeInstance>();
  scene.CreateObject("PellixAds")->AddComponent<PellixAdsInstance>();
  // Creating the UI root runs the one-time start-up: storage, tables, texts, sounds, profile.
  scene.CreateObject("UIRoot")->AddComponent<UIManager>();
  for (const std::string* error : {&Levels::LastError(), &Cars::LastError()}) {
    if (error->empty()) continue;
    std::fprintf(stderr, "zorvan: %s\n", error->c_str());
    return false;
  }
  if (Levels::LevelInfos().empty() || Cars::CarInfos().empty()) {
    std::fprintf(stderr, "zorvan: the level and car tables hold no rows\n");
    return false;
  }

  // --mode starts a race of that mode and level at once. It is the command line's pick, not
  // the player's: the profile keeps storing the mode and level the player chose.
  GameUser& user = GameUser::Instance();
  if (!options.mode.empty()) {
    if (options.mode == "level" &&
        (options.level < 0 || options.level >= static_cast<int>(Levels::LevelInfos().size()))) {
      std::fprintf(stderr, "zorvan: --level %d: the level table has levels 0 to %zu\n", options.level,
                   Levels::LevelInfos().size() - 1);
      return false;
    }
    GameUser::HoldStoredChoice();
    if (options.mode == "level") {
      user.gameMode = GameDrift::LEVEL;
      user.curLevel = options.level;
    } else {
      user.gameMode = GameDrift::ENDLESS;
    }
  }
  if (c.seed) {
    eng::Random::InitState(static_cast<int32_t>(*c.seed));
    GameDrift::seedOverride = *c.seed;
  }

  scene.CreateObject("DesktopControls")->AddComponent<DesktopControls>();
  // The driver's finger goes down before the race driver reads the touches of the frame.
  if (options.autoplay) scene.CreateObject("AutoDriver")->AddComponent<AutoDriver>();
  if (!eng::Resources::Instantiate(RACE_WORLD)) {
    std::fprintf(stderr, "zorvan: %s\n", eng::Resources::LastError().c_str());
    return false;
  }
  // The race world fills the segment cache as it wakes; a template that does not build
  // stops the game here rather than leaving a hole in some later track.
  if (!Segments::LastError().empty()) {
    std::fprintf(stderr, "zorvan: %s\n", Segments::LastError().c_str());
    return false;
  }
  // Cars are made from their templates as races start: a car code without one that builds
  // would crash a race, so it stops the game here with the template named.
  if (const std::string car = CarTemplates::FirstProblem(); !car.empty()) {
    std::fprintf(stderr, "zorvan: %s\n", car.c_str());
    return false;
  }
  // The panels come after the race world: the screens call into the race as they show.
  std::string panelError;
  if (!UIManager::selfInstance->LoadPanels(panelError)) {
    std::fprintf(stderr, "zorvan: %s\n", panelError.c_str());
    return false;
  }
  // Without --mode the game opens at the main menu, which prepares the race behind itself;
  // the HUD comes up when the player starts.
  const bool atMenu = options.mode.empty() && UIManager::selfInstance->meunPanel;
  RaceSession* session = scene.CreateObject("RaceSession")->AddComponent<RaceSession>();
  session->quitOnEnd = c.headless && !atMenu;
  session->toMenu = atMenu;
  session->countdown = c.headless ? 0.5f : 3.0f;
  if (atMenu) {
    session->showMenu = [] { UIManager::selfInstance->meunPanel->gameObject()->SetActive(true); };
    if (GamePanel* hud = UIManager::selfInstance->gamePanel) hud->gameObject()->SetActive(false);
    session->showMenu();
  }

  app.OnReport([options, session] {
    GameDrift* race = GameDrift::main;
    GameDrift::GameMode mode = race ? race->gameMode : GameUser::Instance().gameMode;
    eng::RunReport::Set("mode", std::string(mode == GameDrift::LEVEL ? "level" : "endless"));
    eng::RunReport::Set("level", options.mode.empty() ? GameUser::Instance().curLevel : options.level);
    eng::RunReport::Set("profile_found", GameUser::ProfileFound());
    if (UIManager::selfInstance) UIManager::selfInstance->Report();
    session->Report();
  });
  // Everything loaded so far is what the menus read; the races, and all that they lay, are
  // made from here on, and a race frame walks them cold (see LargePages.h).
  eng::LargePages::HeapFromHere();
  return true;
}
