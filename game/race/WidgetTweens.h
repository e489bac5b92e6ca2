#pragma once
// The few tweens world objects use (a label or post pop, a pickup shrink, the car's slip
// spring-back), over the engine's tweening facility.

#include <functional>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace WidgetTweens {

enum class Ease { Linear, InSine, OutSine, OutBack, OutElastic };

void StopAll(eng::GameObject* obj);
/// Scale to `to` on every axis over `time` after `delay`.
void ScaleTo(eng::GameObject* obj, float to, float time, float delay, Ease ease);
/// The pop: stop, scale 1, up to 1.2 over 0.16 s (out-sine), back to 1 after 0.16 s (in-sine).
void Pop(eng::GameObject* obj);
/// A value from `from` to `to` over `time`, `onStep` called at every step.
void Value(eng::GameObject* obj, float from, float to, float time, Ease ease,
           std::function<void(float)> onStep);

}  // namespace WidgetTweens
