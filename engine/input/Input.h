#pragma once
// The player's input as the game reads it: touches (finger id, phase, position), the mouse
// and a few keys. The Application calls BeginFrame() once per frame before the backend polls;
// it ages the previous frame's phases (Began/Moved -> Stationary, Ended/Canceled dropped) and
// key and button edges. The backend then feeds what it polled (OnTouch, OnMouseButton,
// OnMouseMove, OnKey, SetScreenSize), which the game sees in the same frame.
// Tests inject through Inject*: the same events, queued and fed right after the next
// BeginFrame, so a touch injected between two StepEngineFrame calls reaches the next Update
// exactly as a polled one would.
//
// Positions are screen pixels with y pointing down, as the platform reports them.
// While no real finger touches the screen, the left mouse button appears as finger 0 and a
// held Space key as finger KEY_FINGER_ID at the screen centre, so game code that only reads
// touches plays with the mouse, the keyboard or a game controller on the desktop (Space and
// the controller's A, X and Y buttons all hold the same emulated finger). A press and a release that
// arrive within one frame are both seen: Began in that frame, Ended in the next.
//
// Backends: SDL also turns touches into synthetic mouse events (which == SDL_TOUCH_MOUSEID);
// drop those, or a touch would be counted twice. Convert SDL's normalised touch positions to
// pixels before calling OnTouch. Map SDLK_AC_BACK to Key::AppBack.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  /// Movement since the previous frame, in pixels.
  Vec2 deltaPosition;
};

/// The keys the game and its debugging shortcuts use. Escape is the back key.
enum class Key : uint8_t {
  Unknown = 0,
  Escape,
  AppBack,  // the platform's own back button (Android), read like Escape
  Space,
  Return,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  COUNT
};

/// Buttons of a game controller, by position (SDL's game-controller layout: A is the bottom
/// face button, B the right one).
enum class PadButton : uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  COUNT
};

/// What the desktop's keys and a game controller ask of the game, beside holding:
///   Back        Escape, the platform back button, controller B
///   Pause       P, controller Start
///   ToggleSound M (the stored sound switch)
///   Fullscreen  F11 (the window backend acts on it)
/// Holding, like a finger: Space and controller A, X and Y.
enum class Action : uint8_t { Back, Pause, ToggleSound, Fullscreen };

class Input final {
 public:
  /// Finger id of the touch that a held Space key produces.
  static constexpr int KEY_FINGER_ID = 1000;
  /// Finger id the UI query uses for the mouse pointer itself.
  static constexpr int MOUSE_POINTER_ID = -1;

  // ---- frame and feeding (Application, backends, tests) ----
  /// Ages last frame's phases and key/button edges. Called before events are polled.
  static void BeginFrame();
  static void SetScreenSize(int width, int height);
  /// phase is Began, Moved, Ended or Canceled (Stationary is derived, never fed).
  static void OnTouch(int fingerId, TouchPhase phase, float x, float y);
  static void OnMouseMove(float x, float y);
  /// button 0 left, 1 right, 2 middle.
  static void OnMouseButton(int button, bool down, float x, float y);
  static void OnKey(Key key, bool down);
  /// A game controller's button (the backend merges every connected controller).
  static void OnPadButton(PadButton button, bool down);
  /// Forgets every touch, button and key (tests; focus loss).
  static void Reset();

  // Injection for tests: queued, then fed through the calls above by the next BeginFrame.
  static void InjectTouch(int fingerId, TouchPhase phase, Vec2 pos);
  static void InjectMouseMove(Vec2 pos);
  static void InjectMouseButton(int button, bool down, Vec2 pos);
  static void InjectKey(Key key, bool down);
  static void InjectPadButton(PadButton button, bool down);

  // ---- queries (game code) ----
  /// Touches of this frame: real fingers in the order they landed, or else the emulated
  /// mouse finger (id 0) and Space finger (id KEY_FINGER_ID).
  static int touchCount();
  /// i in [0, touchCount()); out of range gives a default Touch.
  static Touch GetTouch(int i);
  /// True when at least one real finger is on the screen (emulation is then off).
  static bool realTouchActive();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  /// The back key went down this frame (Escape, the platform back button, controller B).
  static bool backKeyDown();
  /// One of the action's keys or buttons went down this frame.
  static bool actionDown(Action action);

  static bool GetPadButton(PadButton button);
  static bool GetPadButtonDown(PadButton button);

  static int screenWidth();
  static int screenHeight();

  // ---- the UI layer's pointer test ----
  /// (fingerId, screen position) -> whether that pointer is over an interface element.
  using PointerOverUI = std::function<bool(int fingerId, Vec2 screenPos)>;
  /// The UI layer installs its test here; nullptr removes it (then nothing is over UI).
  static void SetPointerOverUI(PointerOverUI test);
  /// Whether the mouse pointer is over an interface element.
  static bool IsPointerOverUI();
  /// Whether the touch with this finger id is over an interface element. The Space finger
  /// never is (it has no real position); an unknown finger id is not either.
  static bool IsPointerOverUI(int fingerId);

 private:
  struct Finger {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 delta;
    bool endPending = false;  // lifted in the frame it landed: Ended next frame
    TouchPhase endPhase = TouchPhase::Ended;
  };
  struct Button {
    bool held = false, down = false, up = false;
    bool releasePending = false;  // pressed and released within one frame
  };
  static Finger* FindFinger(int fingerId);
  /// Ends the button's frame; true while it still says "up" (released within a frame).
  static bool AgeButton(Button& b);
  static void PressButton(Button& b, bool down);
  static void RebuildTouches();
  static void SetHoldSource(unsigned bit, bool down);

  struct Injected {
    enum class Kind : uint8_t { Touch, MouseMove, MouseButton, Key, Pad } kind;
    int id;  // finger id, button or key
    TouchPhase phase;
    bool down;
    Vec2 pos;
  };

  struct State {
    std::vector<Finger> fingers;
    std::array<Button, 3> mouse{};
    Vec2 mousePos, mouseDelta;
    std::array<Button, static_cast<size_t>(Key::COUNT)> keys{};
    std::array<Button, static_cast<size_t>(PadButton::COUNT)> pad{};
    /// The hold that Space and the controller's face buttons make together: held while any
    /// of them is (`holdSources`, a bit per source).
    Button hold;
    unsigned holdSources = 0;
    /// A button was pressed or released since the last frame began, or still reads "up":
    /// the next frame ages the buttons.
    bool buttonsChanged = false;
    int width = 720, height = 1280;
    PointerOverUI overUI;
    std::vector<Touch> touches;  // this frame's view, rebuilt on every change
    std::vector<Injected> injected;
  };
  static State s_;
};

}  // namespace eng
