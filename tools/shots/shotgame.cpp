// shotgame: plays the game exactly as `zorvan` does (same command line, same race world) and
// takes one picture at the moment a scene asks for, judged from the race's own state rather
// than a frame number: "the player's car is drifting round a post on sand", "the player has
// just crashed". Races are not frame-exact between runs, so a fixed frame would sometimes
// catch the wrong moment. shots.sh runs it once per picture.
//
//   shotgame --scene NAME --out FILE [--open PANEL] [zorvan options: --mode, --level, --seed,
//            --autoplay, --input, --lang, --frames (the most frames to wait), --data-dir, --window ...]
//
// Interface scenes: "panel:PANEL" is the moment the panel (its class name) has been up for a
// second, its entry animation over; "panel:PANEL@N" waits N frames instead.
// "shown:PANEL/PATH@N" waits until the object at PATH below the panel has been shown for N
// frames (60 without @N): the revive offer, the next button after the count-up, the
// new-record ribbon. --drive-until FRAME lifts the built-in driver's hands at that frame,
// so an --autoplay run ends in a crash after a good run (a score worth a record). --open PANEL
// (or PANEL@FRAME) opens that panel over the menu once the menu is up, as its opener would (for the overlays
// the game opens by its own rules: the daily reward, the rate prompt). --profile FILE stores
// that profile (JSON, the stored form) in the data directory before the game starts, so a
// picture can show a returning player's progress, history and garage.
//
// Exits 1 (and says so) when the moment never comes within the frame budget.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/CreateBackend.h"
#include "engine/app/InputScript.h"
#include "engine/core/Scene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/GameApp.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"
#include "game/race/AutoDriver.h"
#include "game/race/GameDrift.h"
#include "game/road/LoadWidget.h"
#include "game/track/RoadMesh.h"
#include "game/track/SegmentWidget.h"
#include "game/ui/framework/BasePanel.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/GamePanel.h"
#include "game/vehicles/AE86Widget.h"

namespace {

struct Scene {
  const char* name;
  const char* what;
};

const Scene SCENES[] = {
    {"start", "the start grid, a few frames in"},
    {"drift", "the player's car held on a post in mid-bend"},
    {"sand", "a drift on a sand road"},
    {"ice", "a drift on an ice road"},
    {"narrow", "the end of the piece where the road narrows, the narrow road ahead"},
    {"crossing", "the player's car on the lower road, just before it passes under the bridge"},
    {"under", "the player's car on the lower road, right under the bridge"},
    {"finish", "the player's car just over the finish line"},
    {"crash", "the player's car just after it touched the road edge"},
    {"countdown", "the HUD during the start countdown"},
    {"panel:", "an interface panel, a second after it came up (panel:NAME or panel:NAME@FRAMES)"},
    {"shown:", "an element of a panel, a while after it was shown (shown:PANEL/PATH[@FRAMES])"},
};

// The loaded panel whose class is `name`, or nullptr.
BasePanel* PanelNamed(const std::string& name) {
  if (!UIManager::selfInstance) return nullptr;
  for (BasePanel* p : UIManager::selfInstance->panels())
    if (p->panelName() == name) return p;
  return nullptr;
}

bool PanelUp(const std::string& name) {
  BasePanel* p = PanelNamed(name);
  return p && p->gameObject()->activeInHierarchy();
}

// "PANEL/PATH": the object at PATH below that panel is showing.
bool ElementShown(const std::string& panelAndPath) {
  size_t slash = panelAndPath.find('/');
  if (slash == std::string::npos) return PanelUp(panelAndPath);
  BasePanel* p = PanelNamed(panelAndPath.substr(0, slash));
  if (!p || !p->gameObject()->activeInHierarchy()) return false;
  eng::GameObject* g = p->gameObject()->Find(std::string_view(panelAndPath).substr(slash + 1));
  return g && g->activeInHierarchy();
}

// "NAME@N" -> NAME and N (or `frames` when there is no @).
std::string SplitFrames(std::string name, int& frames) {
  if (size_t at = name.find('@'); at != std::string::npos) {
    frames = std::max(1, std::atoi(name.c_str() + at + 1));
    name.resize(at);
  }
  return name;
}

// The race's HUD is showing (the UI root's reference to it, whatever kind of panel it is).
bool HudUp() {
  const UIManager* ui = UIManager::selfInstance;
  return ui && ui->gamePanel && ui->gamePanel->gameObject()->activeInHierarchy();
}

// How much a road piece narrows along its length (0 for an even piece).
float TaperOf(const LoadWidget* load) {
  if (!load || !load->imgLoads) return 0.0f;
  eng::GameObject* road = load->imgLoads->Find("road");
  const RoadMesh* mesh = road ? road->GetComponent<RoadMesh>() : nullptr;
  return mesh ? mesh->look.widthIn - mesh->look.widthOut : 0.0f;
}

// Distance from `p` to the centre line of a raised (bridge) straight of `segment`; a large
// number when the segment has none.
float DistanceToBridge(const SegmentWidget* segment, eng::Vec2 p) {
  float best = 1e9f;
  if (!segment) return best;
  for (const LoadWidget* load : segment->allRunTimeLoads) {
    if (!load || !load->isStraight || !load->gameObject()->Find("railLeft")) continue;
    const eng::Transform& t = load->transform();
    eng::Vec2 a = t.position().xy(), dir = t.up();
    float along = std::clamp(eng::Vec2::Dot(p - a, dir), 0.0f, load->loadLen);
    best = std::min(best, (a + dir * along - p).Length());
  }
  return best;
}

// Watches the race once a frame and says when the scene's moment has come.
class Moment {
 public:
  explicit Moment(std::string scene) : scene_(std::move(scene)) {}

  bool Reached(long frame) {
    if (scene_.rfind("panel:", 0) == 0 || scene_.rfind("shown:", 0) == 0) {
      int frames = 60;
      std::string name = SplitFrames(scene_.substr(6), frames);
      return Settled(scene_[0] == 'p' ? PanelUp(name) : ElementShown(name), frames);
    }
    if (scene_ == "countdown") {
      GameDrift* r = GameDrift::main;
      return Settled(HudUp() && r && r->status == GameDrift::NONE, 20);  // headless counts 0.5 s
    }
    GameDrift* race = GameDrift::main;
    AE86Widget* car = race ? race->mAE86 : nullptr;
    if (!car) return false;
    if (scene_ == "start") return frame >= 24;
    if (scene_ == "crash") return Settled(car->crashCount > 0, 8);
    if (scene_ == "finish") return Settled(car->finishCount > 0, 14);
    LoadWidget* load = car->CurrentLoad();
    if (scene_ == "crossing") {
      bool under = car->isLife && load && load->carBeLow;
      float d = under ? DistanceToBridge(car->curSegment, car->transform().position().xy()) : 1e9f;
      return under && d > 2.0f && d < 4.5f;
    }
    if (scene_ == "under") {
      bool under = car->isLife && load && load->carBeLow;
      return under && DistanceToBridge(car->curSegment, car->transform().position().xy()) < 0.4f;
    }
    if (scene_ == "narrow") {
      // Near the end of the piece where the road narrows: the wide road behind, the narrow
      // road and its bends ahead.
      bool taper = car->isLife && load && load->isStraight && TaperOf(load) > 0.5f;
      return Settled(taper, 40);
    }
    // The drift scenes: the rope has been on a post for a moment, well into the bend.
    bool drifting = car->isLife && car->activeLock && load && !load->isStraight;
    if (scene_ == "sand") drifting = drifting && load->mType == LoadWidget::SAND;
    if (scene_ == "drift") drifting = drifting && car->towingIndex >= 3;  // trails behind it by then
    if (scene_ == "ice") drifting = drifting && load->mType == LoadWidget::ICE;

    return Settled(drifting, 24);
  }

 private:
  // True once `now` has held for `frames` frames in a row.
  bool Settled(bool now, int frames) {
    held_ = now ? held_ + 1 : 0;
    return held_ >= frames;
  }

  std::string scene_;
  int held_ = 0;
};

int Fail(const char* message, const std::string& detail) {
  std::fprintf(stderr, "shotgame: %s%s\n", message, detail.c_str());
  return 1;
}

// Stores the profile read from `file` in `dataDir` as the game stores its own, so start-up
// finds a returning player. Empty on success, else what is wrong.
std::string StoreProfile(const std::string& file, const std::string& dataDir) {
  if (dataDir.empty()) return "--profile needs --data-dir (it would overwrite the player's own profile)";
  std::string error;
  std::optional<std::string> text = eng::Files::ReadText(file, &error);
  if (!text) return file + ": " + error;
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) return file + ": is not a JSON object";
  eng::Paths::SetDataDir(dataDir);
  eng::Prefs::Reload();
  Storage::Init();
  GameUser::SetInstance(GameUser::FromJson(json));
  const bool saved = GameUser::Save();
  GameUser::SetInstance(GameUser{});
  return saved ? "" : dataDir + ": the profile could not be stored";
}

}  // namespace

int main(int argc, char** argv) {
  std::string scene, out, open, profile;
  long driveUntil = -1;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--scene" || a == "--out" || a == "--open" || a == "--profile") && i + 1 < argc) {
      (a == "--scene" ? scene : a == "--out" ? out : a == "--open" ? open : profile) = argv[++i];
    } else if (a == "--drive-until" && i + 1 < argc) {
      driveUntil = std::atol(argv[++i]);
    } else {
      rest.push_back(a);
    }
  }
  bool known = false;
  for (const Scene& s : SCENES)
    known = known || scene == s.name ||
            ((scene.rfind("panel:", 0) == 0 || scene.rfind("shown:", 0) == 0) && scene.size() > 6);
  if (!known || out.empty()) {
    std::fprintf(stderr, "usage: shotgame --scene NAME --out FILE [game options]\nscenes:\n");
    for (const Scene& s : SCENES) std::fprintf(stderr, "  %-9s %s\n", s.name, s.what);
    return 2;
  }
  eng::CommandLine cli("shotgame");
  GameOptions game;
  GameOptions::Register(cli, game);
  eng::ParseResult parsed = cli.Parse(rest);
  if (!parsed.ok) return Fail("", parsed.error);
  eng::AppConfig config = parsed.config;
  config.headless = true;
  config.screenshot.clear();  // the picture is taken here, at the scene's moment
  const long budget = config.frames > 0 ? config.frames : 6000;
  config.frames = -1;

  if (!profile.empty()) {
    if (std::string error = StoreProfile(profile, config.dataDir); !error.empty()) return Fail("", error);
  }

  eng::Application app(config);
  if (!app.Init(eng::CreateBackend(config))) return 1;
  if (!GameApp::Setup(app, game)) return 1;
  // Pictures show a player who has been through the first-race hints: the hint pauses the
  // race at the first bend and would hold the car there.
  GameUser::Instance().guideStep = std::max(GameUser::Instance().guideStep, 2);

  // The input script plays as it does in a normal run.
  if (!config.input.empty()) {
    std::vector<eng::InputEvent> events;
    std::string error;
    if (!eng::InputScript::Load(config.input, events, error)) return Fail("--input ", error);
    auto* player = eng::Scene::Current().CreateObject("InputScript")->AddComponent<eng::InputScriptPlayer>();
    player->file = config.input;
    player->Load(std::move(events));
  }
  int openAt = 90;  // the menu is up by then
  open = SplitFrames(open, openAt);
  if (!open.empty() && !PanelNamed(open)) return Fail("no panel named ", open);

  Moment moment(scene);
  for (long frame = 1; frame <= budget; ++frame) {
    if (!open.empty() && frame == openAt) {
      // Opened over the panel underneath, as an overlay's opener does.
      UIManager::selfInstance->prePanel = UIManager::selfInstance->curMainPanel;
      if (BasePanel* under = UIManager::selfInstance->curMainPanel) under->isEnd = true;
      PanelNamed(open)->gameObject()->SetActive(true);
    }
    if (frame == driveUntil) {
      for (AutoDriver* d : eng::Scene::Current().FindObjectsOfType<AutoDriver>()) d->SetEnabled(false);
    }
    app.Frame(1.0f / 60.0f);
    app.backend()->EndFrame();
    if (!moment.Reached(frame)) continue;
    eng::Backend* backend = app.backend();
    backend->DrawFrame();
    if (!backend->SaveScreenshot(out)) return Fail("could not write ", out);
    std::printf("%s: frame %ld -> %s\n", scene.c_str(), frame, out.c_str());
    return 0;
  }
  return Fail("the moment never came for scene ", scene + " within " + std::to_string(budget) + " frames");
}
