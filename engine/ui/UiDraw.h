#pragma once
// Screen-space drawing for the interface: plain rectangles, images (simple, nine-slice or
// filled horizontally, vertically or radially), text and nested clip rectangles (scroll
// views). Coordinates are canvas units with the origin at the bottom-left of the game's
// view and y up. The canvas is 720 units wide at the design aspect 0.56; on a wider view it
// grows in width and keeps its height, on a taller one it keeps its width.
//
// The UI toolkit registers layers with AddLayer; the scene renderer calls them after the
// world, in layer order, and they call the drawing functions. Drawing outside a layer
// (no frame being drawn) does nothing.

#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/Screen.h"
#include "engine/render/TextLayout.h"

namespace eng {

class RenderDevice;
class SpriteRef;

struct UiRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // bottom-left corner and size
};

enum class UiImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

struct UiImage {
  SpriteRef* sprite = nullptr;  // nullptr: a plain rectangle of `color`
  UiRect rect;
  Color color;
  UiImageType type = UiImageType::Simple;
  SliceBorder border;
  float borderScale = 1.0f;  // canvas units per picture pixel for the slice borders
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  float rotation = 0.0f;     // degrees, counter-clockwise about the rect's centre
};

struct UiTextStyle {
  float fontSize = 32.0f;    // canvas units
  Color color;
  HAlign align = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = true;          // wrap at the rect's width
  float lineSpacing = 1.0f;
  FontFamily family = FontFamily::Text;  // Display: titles, captions and numbers
};

class UiDraw final {
 public:
  static constexpr float REFERENCE_WIDTH = 720.0f;
  /// The design aspect is the view's own (one constant for the framing and the canvas).
  static constexpr float DESIGN_ASPECT = Screen::DESIGN_ASPECT;

  /// Canvas size in units and pixels per unit for the current eng::Screen.
  static Vec2 canvasSize();
  static float scale();
  /// Screen pixels (eng::Screen, y down) to canvas units (y up) and back.
  static Vec2 ScreenToCanvas(Vec2 screen);
  static Vec2 CanvasToScreen(Vec2 canvas);

  static void Rect(const UiRect& rect, const Color& color);
  static void Image(const UiImage& image);
  static void Text(std::string_view text, const UiRect& rect, const UiTextStyle& style);
  /// Size in canvas units of text laid out with `style` (wrapping at `maxWidth`, 0 none).
  static Vec2 MeasureText(std::string_view text, const UiTextStyle& style, float maxWidth = 0.0f);

  /// Clips drawing to `rect` intersected with the current clip, until the matching PopClip.
  static void PushClip(const UiRect& rect);
  static void PopClip();

  /// A drawing pass of the UI; layers run in ascending `order`, ties in adding order.
  static int AddLayer(int order, std::function<void()> draw);
  static void RemoveLayer(int id);

  /// The scene renderer's call, after the world.
  static void DrawLayers(RenderDevice& device);
};

}  // namespace eng
