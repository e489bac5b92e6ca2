#pragma once
// The browser build's side of the page it runs in (tools/web/shell.html and page.js).
// Compiled for emscripten only: the browser calls the frame loop once per animation frame
// (a blocking loop would freeze the page), and the page reads the run report and learns when
// the run has ended.

#include <functional>

namespace eng::web {

/// Hands the loop to the browser's animation frames: `step` runs once per frame and returns
/// true when the loop is over. Returns to the browser at once and never to the caller (the
/// caller's stack stays as it is, so objects on it live on).
[[noreturn]] void RunInBrowser(std::function<bool()> step);

/// The run is over (`code` as the desktop program would exit with): the page shows it.
void RunEnded(int code);

}  // namespace eng::web
