#pragma once
// The root of an interface: a canvas of reference units, 720 wide at the design aspect
// 0.56, fitted to the game's view (eng::Screen). On a view taller than the design the
// canvas keeps its width and grows in height; on a wider one it keeps its height and grows
// in width, so the interface keeps its size in pixels of height. Landscape windows already
// frame the game in a portrait view (SceneRenderer::Framing), so the canvas sits centred
// there with the sides filled by the framing.
//
// Every element below the canvas object is laid out by its RectTransform and drawn after
// the world, depth first in sibling order (later siblings on top). Coordinates are canvas
// units, origin at the bottom-left, y up. The canvas registers one UiDraw layer while it is
// active; several canvases draw in ascending `sortOrder`.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDraw.h"

namespace eng {

class RectTransform;

class Canvas final : public Component {
 public:
  /// The one fit constant of the interface: width and design aspect of the reference canvas.
  static constexpr float REFERENCE_WIDTH = UiDraw::REFERENCE_WIDTH;
  static constexpr float DESIGN_ASPECT = UiDraw::DESIGN_ASPECT;

  int sortOrder = 0;

  /// Canvas size in units for the current view (also when no canvas exists).
  static Vec2 Size();
  /// Pixels of the view per canvas unit.
  static float Scale();
  /// View pixels (y down, as Input reports them) to canvas units (y up) and back.
  static Vec2 ScreenToCanvas(Vec2 screen);
  static Vec2 CanvasToScreen(Vec2 canvas);

  /// Active canvases, in drawing order. Borrowed; valid while they stay active.
  static const std::vector<Canvas*>& All();
  /// The first active canvas, or nullptr.
  static Canvas* main();

  /// The canvas's own rectangle (0, 0, Size()).
  RectTransform* rectTransform() const;

  /// Draws this canvas's tree (the UiDraw layer calls it; tests may call it inside a layer).
  void Draw();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Read(const Fields& f) override;

 private:
  int layer_ = -1;
};

}  // namespace eng
