/*
 * Runs a frame in a fixed sequence: the framed size goes to Screen, the device begins the frame,
 * the drawables are collected, sorted and drawn, and the overlay follows. Without a main camera
 * the background is black and no drawables are drawn, but the overlay still runs. The overlay
 * pointer is shared by all renderers.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"

namespace eng {

namespace {
SceneRenderer::Overlay g_overlay = nullptr;
}

void SceneRenderer::SetOverlay(Overlay overlay) { g_overlay = overlay; }

PixelRect SceneRenderer::Framing(int outputW, int outputH) {
  float w = static_cast<float>(std::max(1, outputW));
  float h = static_cast<float>(std::max(1, outputH));
  // The small tolerance keeps a 3:4 output unframed despite float rounding.
  if (w / h <= MAX_ASPECT + 1e-4f) return {0.0f, 0.0f, w, h};
  // An output of 1280 x 720 gives a strip 540 wide starting at x = 370.
  float fw = std::round(h * MAX_ASPECT);
  return {std::floor((w - fw) * 0.5f), 0.0f, fw, h};
}

void SceneRenderer::Draw(RenderDevice& device) {
  PixelRect vp = Framing(device.outputWidth(), device.outputHeight());
  Screen::SetSize(static_cast<int>(vp.w), static_cast<int>(vp.h));
  Camera* cam = Camera::main();
  device.BeginFrame(cam ? cam->backgroundColor : Color::Black(), vp);

  lastDrawn_ = 0;
  if (cam) {
    // The third value is pixels per world unit: 1280 high with orthographicSize 5 gives 128.
    DrawContext ctx{device, cam->WorldToPixels(vp), vp.h / (2.0f * std::max(1e-4f, cam->orthographicSize)), vp};
    items_.clear();
    for (Drawable* d : Drawable::All())
      items_.push_back({d->transform().position().z, d->sortingOrder, d->drawSequence(), d});
    // std::sort is not stable, so sequence must settle the remaining ties.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
      if (a.z != b.z) return a.z > b.z;
      if (a.order != b.order) return a.order < b.order;
      return a.sequence < b.sequence;
    });
    for (const Item& it : items_) it.drawable->Draw(ctx);
    lastDrawn_ = static_cast<int>(items_.size());
  }
  device.Flush();
  if (g_overlay) g_overlay(device);
  device.EndFrame();
}

}  // namespace eng
