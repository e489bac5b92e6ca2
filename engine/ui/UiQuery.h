#pragma once
// Finding interface elements from outside: the buttons --input's "click" taps and the list
// of active elements --dump-ui writes.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Button;
class GameObject;
class ScrollView;

class UiQuery final {
 public:
  /// The active, visible, interactable button with this handler; with index >= 0 the one
  /// whose `index` is that (or, when no button of the handler sets an index, the index-th in
  /// hierarchy order). Buttons scrolled out of their viewport count; `outOfView` says so.
  static Button* FindButton(std::string_view handler, int index, bool* outOfView = nullptr);
  /// The scroll view a button sits in, or nullptr.
  static ScrollView* ScrollViewOf(const Button& button);
  /// Active scroll views with a reveal hook (recycling lists).
  static void RevealingLists(std::vector<ScrollView*>& out);
  /// Whether the element is drawn at all: active, inside the canvas and not fully transparent.
  static bool Visible(const GameObject& obj);
  /// Every active element below the active canvases, depth first in drawing order.
  static void ActiveElements(std::vector<GameObject*>& out);
};

}  // namespace eng
