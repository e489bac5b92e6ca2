// shotgame: the game program as `zorvan` runs it (same command line, same scene), for the
// screenshot tool. The one difference: when the race world template does not carry the
// scenery yet, it adds it, so the pictures show the ground as the game is meant to dress it.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/CreateBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/GameApp.h"
#include "game/race/GameDrift.h"
#include "game/scenery/SceneryWidget.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  eng::ParseResult parsed = eng::ParseCommandLine(args);
  if (parsed.help || !parsed.ok) {
    if (!parsed.ok) std::fprintf(stderr, "shotgame: %s\n", parsed.error.c_str());
    std::fputs(eng::Usage(), parsed.ok ? stdout : stderr);
    return parsed.ok ? 0 : 2;
  }
  eng::Application app(parsed.config);
  if (!app.Init(eng::CreateBackend(parsed.config))) return 1;
  if (!GameApp::Setup(app)) return 1;
  eng::Scene& scene = eng::Scene::Current();
  if (!std::getenv("NOSCENERY") && !scene.FindObjectOfType<SceneryWidget>(true)) {
    eng::GameObject* world = scene.FindObject("RaceWorld", true);
    scene.CreateObject("scenery", world)->AddComponent<SceneryWidget>();
  }
  return app.Run();
}
