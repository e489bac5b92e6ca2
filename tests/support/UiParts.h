#pragma once
// Interface pieces the toolkit, panel and input-script tests build their small scenes from,
// so each test shows only what it is about. Header-only: engine tests use it too.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

/// An element under `parent` centred on it (the layout's default anchors and pivot) at
/// `pos`, of `size`; with `image`, it carries a picture-less image (a raycast target).
inline eng::RectTransform* UiBox(eng::GameObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size,
                                 bool image = true) {
  eng::GameObject* g = eng::Scene::Current().CreateObject(name, parent);
  auto* rt = g->AddComponent<eng::RectTransform>();
  rt->anchoredPosition = pos, rt->sizeDelta = size;
  if (image) g->AddComponent<eng::Image>();
  return rt;
}

/// A button on such a box, naming its handler (and its place in a list: `index`).
inline eng::Button* UiButton(eng::GameObject* parent, const char* name, const char* handler, int index,
                             eng::Vec2 pos, eng::Vec2 size) {
  auto* b = UiBox(parent, name, pos, size)->gameObject()->AddComponent<eng::Button>();
  b->handler = handler;
  b->index = index;
  return b;
}

/// A rectangle stretched over the whole of its parent, as a panel's root has.
inline eng::RectTransform* UiStretch(eng::GameObject* g) {
  auto* rt = g->AddComponent<eng::RectTransform>();
  rt->anchorMin = {0, 0}, rt->anchorMax = {1, 1}, rt->sizeDelta = {0, 0};
  return rt;
}
