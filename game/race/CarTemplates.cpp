/*
 * Test-builds one copy of each row of the car table under an inactive holder, stops at the first
 * row that cannot be made or lacks its AE86Widget, and hands back the reason.
 */
#include "game/race/CarTemplates.h"

#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "game/track/Cars.h"
#include "game/track/Res.h"
#include "game/vehicles/AE86Widget.h"

std::string CarTemplates::FirstProblem() {
  eng::Scene& scene = eng::Scene::Current();
  // Under an inactive holder nothing wakes: no bodies, no sounds, no routines.
  eng::GameObject* holder = scene.CreateObject("carTemplateCheck");
  holder->SetActive(false);
  std::string problem;
  for (const CarInfo& car : Cars::CarInfos()) {
    const std::string path = std::string(Res::GAME_AE86_HEAD) + car.carCode;
    eng::GameObject* go = eng::Resources::Instantiate(path, holder);
    if (!go) problem = eng::Resources::LastError();
    else if (!go->GetComponent<AE86Widget>()) problem = path + ": the template has no AE86Widget";
    if (!problem.empty()) break;
  }
  // Also reached after a failure, because the loop breaks instead of returning.
  scene.DestroyImmediate(holder);
  return problem;
}
