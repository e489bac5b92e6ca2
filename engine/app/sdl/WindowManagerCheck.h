#pragma once
// Whether a window manager looks after the window, so that SDL's fullscreen (which asks the
// manager for it) can work. A bare X server has none: the request goes unanswered while SDL
// takes the window for screen-sized, and the window backend then makes fullscreen itself.

struct SDL_Window;

namespace eng {

/// False only on X11 with no EWMH window manager running (none announces itself on the root
/// window); true on Wayland, on other drivers and when it cannot be told.
bool HasWindowManager(SDL_Window* window);

}  // namespace eng
