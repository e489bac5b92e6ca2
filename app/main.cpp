// zorvan: the game's program. Parses the command line (the engine's options and the game's),
// picks a backend (a window, or headless software drawing), lets the game build its scene and
// runs the frame loop.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/CreateBackend.h"
#include "game/GameApp.h"
#include "game/GameOptions.h"
#include "game/input/DesktopControls.h"

namespace {

// The game has been torn down (every component's OnDisable and OnDestroy ran, the profile
// and the log are written); what is left are the process's caches (templates, segment
// recipes, pictures and sounds) and the scene's objects. Freeing them one by one took most
// of the exit, and the system takes the whole process back at once. Sanitizer builds free
// everything as before, so the leak checker still sees a clean exit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool QUICK_EXIT = false;
#else
constexpr bool QUICK_EXIT = true;
#endif

void QuickExit(int code) {
  if (!QUICK_EXIT) return;
  std::fflush(nullptr);
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  eng::CommandLine cli;
  GameOptions options;
  GameOptions::Register(cli, options);
  eng::ParseResult parsed = cli.Parse(args);
  if (parsed.help) {
    std::fputs(cli.Usage().c_str(), stdout);
    std::fputs(DesktopControls::HELP, stdout);
    return 0;
  }
  if (parsed.ok) {
    std::string refused = options.Resolve();
    if (!refused.empty()) {
      parsed.ok = false;
      parsed.error = refused;
    }
  }
  if (!parsed.ok) {
    std::fprintf(stderr, "zorvan: %s\n%s", parsed.error.c_str(), cli.Usage().c_str());
    return 2;
  }
  int code = 0;
  if (GameApp::RunTool(options, code)) return code;

  {
    eng::Application app(parsed.config);
    if (!app.Init(eng::CreateBackend(parsed.config))) return 1;
    if (!GameApp::Setup(app, options)) return 1;
    code = app.Run();
    // QuickExit follows the teardown.
    if (QUICK_EXIT) app.LeaveSceneAtExit();
  }
  QuickExit(code);
  return code;
}
