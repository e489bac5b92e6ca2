#include "engine/app/sdl/WindowManagerCheck.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace eng {

bool HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // SDL loads Xlib at run time; so do we, so the game needs no X library to start elsewhere.
  static void* xlib = dlopen("libX11.so.6", RTLD_NOW);
  if (!xlib) return true;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                              unsigned long*, unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  auto internAtom = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
  auto getProperty = reinterpret_cast<GetProperty>(dlsym(xlib, "XGetWindowProperty"));
  auto xfree = reinterpret_cast<Free>(dlsym(xlib, "XFree"));
  if (!internAtom || !getProperty || !xfree) return true;
  Display* display = info.info.x11.display;
  // An EWMH window manager names its check window on the root window.
  Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window root = DefaultRootWindow(display);
  bool found = getProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
               type == XA_WINDOW && count == 1;
  if (data) xfree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

}  // namespace eng
