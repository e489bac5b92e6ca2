// enginedemo: the engine's drawing demo on its own, without the game. Takes the engine's
// options (--headless, --frames, --screenshot, --window...), e.g.
//   enginedemo --headless --frames 60 --screenshot demo.png

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/CreateBackend.h"
#include "tools/enginedemo/DemoScene.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  eng::CommandLine cli("enginedemo");
  eng::ParseResult parsed = cli.Parse(args);
  if (parsed.help) {
    std::fputs(cli.Usage().c_str(), stdout);
    return 0;
  }
  if (!parsed.ok) {
    std::fprintf(stderr, "enginedemo: %s\n%s", parsed.error.c_str(), cli.Usage().c_str());
    return 2;
  }
  eng::Application app(parsed.config);
  if (!app.Init(eng::CreateBackend(parsed.config))) return 1;
  if (!enginedemo::BuildDemoScene()) return 1;
  return app.Run();
}
