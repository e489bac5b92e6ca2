/*
 * Moves a fixed set of coloured pieces along paths computed afresh each frame from the piece's
 * index and the time since the element was enabled. Awake creates the pieces once, OnEnable only
 * restarts the clock, and Update does the rest, so showing the element again replays the same
 * burst without any other reset.
 */
#include "game/ui/race/Confetti.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

ZORVAN_COMPONENT(Confetti);

namespace {
const std::array<eng::Color, 5> COLORS{{{1.0f, 0.84f, 0.25f, 1.0f},
                                        {0.35f, 0.85f, 1.0f, 1.0f},
                                        {1.0f, 0.42f, 0.35f, 1.0f},
                                        {0.55f, 1.0f, 0.45f, 1.0f},
                                        {1.0f, 1.0f, 1.0f, 1.0f}}};
}  // namespace

void Confetti::Read(const eng::Fields& f) {
  f.Get("pieces", pieces);
  f.Get("seconds", seconds);
}

void Confetti::Awake() {
  eng::Scene& scene = eng::Scene::Current();
  // A negative count from the template becomes 0, and 400 is the most that is ever created.
  pieces = std::clamp(pieces, 0, 400);
  images_.clear();
  for (int i = 0; i < pieces; ++i) {
    eng::GameObject* g = scene.CreateObject("piece" + std::to_string(i), gameObject());
    auto* rt = g->AddComponent<eng::RectTransform>();
    // Anchored to the lower left corner, so Update can use plain coordinates from 0 to the
    // element's size.
    rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
    rt->sizeDelta = {18.0f, 10.0f};
    auto* img = g->AddComponent<eng::Image>();
    // Keeps the falling pieces from catching presses meant for buttons beneath them.
    img->raycastTarget = false;
    img->color = COLORS[static_cast<size_t>(i) % COLORS.size()];
    images_.push_back(img);
  }
}

void Confetti::OnEnable() { startedAt_ = eng::Time::realtimeSinceStartup(); }

void Confetti::Update() {
  auto* own = GetComponent<eng::RectTransform>();
  const eng::Vec2 size = own ? own->size() : eng::Vec2{720.0f, 1280.0f};
  const float t = static_cast<float>(eng::Time::realtimeSinceStartup() - startedAt_);
  for (size_t i = 0; i < images_.size(); ++i) {
    eng::Image* img = images_[i];
    // Two fractions from the index (Knuth's multiplicative hash) place and pace the piece.
    const uint32_t k = static_cast<uint32_t>(i) * 2654435761u;
    // For piece 1, k is 2654435761, so u is 0.761 and v, from the next three digits, is 0.435.
    // Both stay below 1.
    const float u = static_cast<float>(k % 1000u) / 1000.0f;
    const float v = static_cast<float>((k / 1000u) % 1000u) / 1000.0f;
    const float x = u * size.x + std::sin(t * (2.0f + 3.0f * v) + u * 6.28f) * 40.0f;
    // Pieces start 40 to 340 units above the top and fall at 380 to 640 units a second. With a
    // height of 1280 and v = 0 the piece would need about 3.6 seconds to reach -40, so the default
    // 2.5 seconds end it first.
    const float y = size.y + 40.0f + v * 300.0f - t * (380.0f + 260.0f * v);
    const bool shown = t < seconds && y >= -40.0f;
    if (img->gameObject()->activeSelf() != shown) img->gameObject()->SetActive(shown);
    if (!shown) continue;
    img->GetComponent<eng::RectTransform>()->anchoredPosition = {x, y};
    img->transform().SetLocalEulerAngles({0.0f, 0.0f, t * (180.0f + 240.0f * u) + v * 360.0f});
    // Fully opaque until the last second, then fading in step with the time left: at t = 2.0 of
    // 2.5 seconds the alpha is 0.5.
    img->color.a = std::clamp(seconds - t, 0.0f, 1.0f);
  }
}
