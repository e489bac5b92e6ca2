// zorvan: the game's program. Parses the command line, picks a backend (a window, or
// headless software drawing), lets the game build its scene and runs the frame loop.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/CreateBackend.h"
#include "engine/app/DemoScene.h"
#include "game/GameApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  eng::ParseResult parsed = eng::ParseCommandLine(args);
  if (parsed.help) {
    std::fputs(eng::Usage(), stdout);
    return 0;
  }
  if (!parsed.ok) {
    std::fprintf(stderr, "zorvan: %s\n%s", parsed.error.c_str(), eng::Usage());
    return 2;
  }
  int code = 0;
  if (GameApp::RunTool(parsed.config, code)) return code;

  eng::Application app(parsed.config);
  if (!app.Init(eng::CreateBackend(parsed.config))) return 1;
  if (parsed.config.demo) return eng::BuildDemoScene() ? app.Run() : 1;
  if (!GameApp::Setup(app)) return 1;
  return app.Run();
}
