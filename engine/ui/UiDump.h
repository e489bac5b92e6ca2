#pragma once
// --dump-ui FILE: a JSON list of the active interface elements at the end of a run, in
// drawing order. Each entry:
//   "name"     the object's name (a label's name is its text key)
//   "panel"    the panel it belongs to (panelOf; by default the canvas child it sits under)
//   "rect"     [x, y, w, h] in canvas units, x from the left and y down from the top,
//              the same space --input uses
//   "visible"  on the canvas and not fully transparent
//   "handler", "index", "interactable"   buttons only ("index" when the list set one)
//   "text", "text_width", "text_height", "font_size"   labels: the text shown, the size it
//              is drawn at after best fit
//   "sprite"   images with a picture: its resource path
//   "fill"     filled images: the fill amount

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class GameObject;

class UiDump final {
 public:
  /// Names the panel an element belongs to; the game sets it (its panel class names).
  static std::function<std::string(GameObject& element)>& panelOf();
  static nlohmann::json Build();
  /// False, with a message on stderr, when the file cannot be written.
  static bool Write(const std::string& file);
};

}  // namespace eng
