/*
 * Turns one SDL event into at most one call on Input, and drops event types, keys and buttons it
 * has no mapping for. Mouse and finger positions both pass through the caller's toScreen, so they
 * reach Input in the same coordinates. The code keeps no state between events.
 */
#include "engine/app/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace eng {

namespace {

Key MapKey(SDL_Keycode k) {
  // The three range mappings need Key to list its letters, digits and function keys without gaps
  // and in SDL's order: SDLK_c is 2 past SDLK_a, so it becomes Key::A + 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::AppBack;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::Unknown;
  }
}

// On false `out` is left as it was, so the caller must test the result before using it.
bool MapPadButton(Uint8 b, PadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_GUIDE: out = PadButton::Guide; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
    default: return false;
  }
}

int MapButton(Uint8 b) {
  // SDL counts left, middle, right as 1, 2, 3, whereas Input is given left 0, right 1, middle 2,
  // so subtracting one would swap the last two. -1 marks a button to ignore.
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

void SdlInput::Translate(const SDL_Event& e, const ToScreen& toScreen, int windowW, int windowH) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // already seen as a touch
      Vec2 p = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      Input::OnMouseMove(p.x, p.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int b = MapButton(e.button.button);
      if (b < 0) return;
      Vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      Input::OnMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, p.x, p.y);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions arrive as fractions of the window, but toScreen expects points like the
      // mouse's, so they are scaled first: x 0.5 in a window 540 wide becomes 270.
      Vec2 p = toScreen(e.tfinger.x * static_cast<float>(windowW), e.tfinger.y * static_cast<float>(windowH));
      TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                         : e.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
      // SDL finger ids are 64-bit; the game only compares them.
      Input::OnTouch(static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF), phase, p.x, p.y);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key makes SDL send further key-down events marked as repeats. Dropping them means
      // Input hears one press and one release.
      if (e.key.repeat) return;
      Key k = MapKey(e.key.keysym.sym);
      if (k != Key::Unknown) Input::OnKey(k, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b{};
      // `b` holds a meaningful button only when MapPadButton succeeds. The device that sent the
      // event is not passed on, so all controllers act as one pad.
      if (MapPadButton(e.cbutton.button, b)) Input::OnPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

}  // namespace eng
