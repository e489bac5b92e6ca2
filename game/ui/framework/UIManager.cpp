#include "game/ui/framework/UIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Random.h"
#include "engine/resources/Fields.h"
#include "game/race/GameDrift.h"
#include "game/race/InitScript.h"

UIManager* UIManager::selfInstance = nullptr;
float UIManager::gameNowWidth = 720.0f;

ZORVAN_COMPONENT(UIManager);

void UIManager::UpdateRandomState(int32_t seed) {
  if (seed == -1) seed = GameDrift::FreshSeed();
  eng::Random::InitState(seed);
}

void UIManager::FitCanvas(float screenWidth, float screenHeight) {
  if (screenWidth <= 0.0f || screenHeight <= 0.0f) return;
  float a = screenWidth / screenHeight;
  // Wider than the design: the canvas grows in width and keeps its height, so the
  // interface keeps its size in pixels of height. Taller screens keep the configured one.
  if (a > gameAspect) {
    gameNowWidth = a * (static_cast<float>(gameLimitWidth) / gameAspect);
    referenceResolution.x = gameNowWidth;
  }
  canSize = referenceResolution;
}

void UIManager::Read(const eng::Fields& f) {
  f.Get("gameAspect", gameAspect);
  f.Get("referenceResolution", referenceResolution);
  f.Ref("canvas", canvas);
}

void UIManager::Awake() {
  InitScript::InitAll();
  eng::Scene& scene = eng::Scene::Current();
  auto findComponentOn = [&](const char* name) -> eng::Component* {
    eng::GameObject* g = scene.FindObject(name, true);
    return g && !g->components().empty() ? g->components().front().get() : nullptr;
  };
  nativeReceiver = findComponentOn("PellixNative");
  adsReceiver = findComponentOn("PellixAds");
  kbl = findComponentOn("KeyBoardListener");
  if (!canvas) canvas = scene.FindObject("Canvas", true);
  canSize = referenceResolution;
  FitCanvas(static_cast<float>(eng::Input::screenWidth()), static_cast<float>(eng::Input::screenHeight()));
  selfInstance = this;
}

void UIManager::OnDestroy() {
  if (selfInstance == this) selfInstance = nullptr;
}
