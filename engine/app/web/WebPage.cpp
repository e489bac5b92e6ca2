#include "engine/app/web/WebPage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <string>

#include "engine/app/Application.h"

namespace eng::web {

namespace {

std::function<bool()>& Step() {
  static std::function<bool()> step;
  return step;
}

void OnAnimationFrame() {
  if (Step() && Step()()) emscripten_cancel_main_loop();
}

}  // namespace

void RunInBrowser(std::function<bool()> step) {
  Step() = std::move(step);
  EM_ASM({ Module.zorvanLooping = true; });
  // 0 frames per second: the browser's requestAnimationFrame sets the pace (the display's
  // rate; none while the page is hidden). Simulating an infinite loop leaves the caller's
  // stack in place.
  emscripten_set_main_loop(OnAnimationFrame, 0, 1);
  __builtin_unreachable();
}

void RunEnded(int code) {
  EM_ASM({ if (Module.zorvanEnded) Module.zorvanEnded($0); }, code);
}

}  // namespace eng::web

/// window.zorvanReport(): the report's JSON text at this moment, as --report would write it.
/// The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zorvan_report() {
  static std::string text;
  eng::Application* app = eng::Application::Current();
  text = app ? app->ReportText() : std::string("{}\n");
  return text.c_str();
}

#endif  // __EMSCRIPTEN__
