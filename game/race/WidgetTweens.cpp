/*
 * Translates the race's small set of eases and tween calls into the engine's tween parameters.
 */
#include "game/race/WidgetTweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace WidgetTweens {
namespace {
eng::EaseType ToEngine(Ease e) {
  switch (e) {
    case Ease::Linear: return eng::EaseType::Linear;
    case Ease::InSine: return eng::EaseType::InSine;
    case Ease::OutSine: return eng::EaseType::OutSine;
    case Ease::OutBack: return eng::EaseType::OutBack;
    case Ease::OutElastic: return eng::EaseType::OutElastic;
  }
  // Reached only by a value outside the enum, as each named ease returns above.
  return eng::EaseType::Linear;
}
}  // namespace

void StopAll(eng::GameObject* obj) {
  if (obj) eng::Tweens::Stop(obj);
}

// Leaves tweens already on the object running, which lets Pop queue two in a row.
void ScaleTo(eng::GameObject* obj, float to, float time, float delay, Ease ease) {
  if (!obj) return;
  eng::TweenParams params;
  params.delay = delay;
  params.ease = ToEngine(ease);
  eng::Tweens::ScaleTo(obj, {to, to, to}, time, std::move(params));
}

// Stopping and resetting first makes a repeated pop start from scale 1 instead of competing with
// the previous one. The second tween's delay equals the first one's duration, so the shrink begins
// as the growth ends and the whole pop lasts 0.32 s.
void Pop(eng::GameObject* obj) {
  if (!obj) return;
  eng::Tweens::Stop(obj);
  obj->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  ScaleTo(obj, 1.2f, 0.16f, 0.0f, Ease::OutSine);
  ScaleTo(obj, 1.0f, 0.16f, 0.16f, Ease::InSine);
}

void Value(eng::GameObject* obj, float from, float to, float time, Ease ease,
           std::function<void(float)> onStep) {
  eng::TweenParams params;
  params.ease = ToEngine(ease);
  eng::Tweens::Value(obj, from, to, time, std::move(onStep), std::move(params));
}

}  // namespace WidgetTweens
