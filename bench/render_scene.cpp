// Time per frame of a race-like scene drawn by the software renderer at 720x1280: 300
// sprites, 40 text labels, 6 trails and 4 particle systems, with the camera following.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/headless/HeadlessBackend.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Time.h"

namespace {

// Builds a busy scene in the engine's global scene, then times frames of it, each covering both
// the engine update and the drawing. The constructor also runs the warm-up frames, so building and
// warming stay outside the timed loop. Every frame goes through Step, which moves the cars, then
// the camera, then one label before updating and drawing.
const char* const CARS[] = {"sprites/cars/ae86", "sprites/cars/buggy", "sprites/cars/taxi", "sprites/cars/van",
                            "sprites/cars/formula", "sprites/cars/rally"};

struct RaceScene {
  std::unique_ptr<eng::HeadlessBackend> backend;
  eng::Camera* camera = nullptr;
  std::vector<eng::GameObject*> cars;
  std::vector<eng::TextMesh*> labels;

  RaceScene() {
    eng::Scene::Current().Clear();
    eng::Time::Reset();
    eng::Time::SetFixedStep(1.0f / 60.0f);
    backend = std::make_unique<eng::HeadlessBackend>();
    eng::AppConfig c;
    c.headless = true;
    c.windowW = 720;
    c.windowH = 1280;
    backend->Init(c);
    eng::Scene& s = eng::Scene::Current();
    camera = s.CreateObject("Camera")->AddComponent<eng::Camera>();
    camera->orthographicSize = 9.0f;
    // Road pieces and props along a winding strip, about a third of them in view.
    for (int i = 0; i < 290; ++i) {
      auto* go = s.CreateObject("Prop");
      float t = static_cast<float>(i) * 0.35f;
      // For i = 5, t is 1.75, so x is about 2.0 + 2.2 = 4.2 and z is 1.1. Props sit at z 1.0 to
      // 1.3, farther than the cars at 0 from the camera at -10.
      go->transform().SetLocalPosition({std::sin(t * 0.3f) * 4.0f + (i % 3 - 1) * 2.2f, t, 1.0f + (i % 4) * 0.1f});
      go->transform().SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(i * 37 % 360)});
      auto* sr = go->AddComponent<eng::SpriteRenderer>();
      sr->SetSprite(CARS[i % 6]);
      sr->size = {0.8f, 1.6f};
    }
    for (int i = 0; i < 10; ++i) {
      auto* car = s.CreateObject("Car");
      auto* sr = car->AddComponent<eng::SpriteRenderer>();
      sr->SetSprite(CARS[i % 6]);
      sr->size = {0.8f, 1.6f};
      cars.push_back(car);
      // Trails and smoke are children of their car, so moving the car in Step carries them along.
      if (i < 6) {
        auto* trail = s.CreateObject("Trail", car)->AddComponent<eng::TrailRenderer>();
        trail->time = 5.0f;
        trail->minVertexDistance = 0.1f;
        trail->widthMultiplier = 0.15f;
        trail->colorGradient.SetKeys({{{0.1f, 0.1f, 0.1f}, 0.0f}}, {{1.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}});
      }
      if (i < 4) {
        auto* ps = s.CreateObject("Smoke", car)->AddComponent<eng::ParticleSystem>();
        ps->rateOverTime = 40.0f;
        ps->startLifetime = {0.8f, 1.5f};
        ps->startSize = {0.3f, 0.7f};
        ps->sizeOverLifetimeEnd = 2.5f;
        ps->colorOverLifetime.SetKeys({{eng::Color::White(), 0.0f}}, {{0.8f, 0.0f}, {0.0f, 1.0f}});
      }
    }
    for (int i = 0; i < 40; ++i) {
      auto* go = s.CreateObject("Label");
      go->transform().SetLocalPosition({(i % 5 - 2) * 2.0f, static_cast<float>(i) * 0.9f, 0.0f});
      auto* t = go->AddComponent<eng::TextMesh>();
      t->text = "CHECKPOINT " + std::to_string(i);
      t->size = 0.45f;
      labels.push_back(t);
    }
    for (int i = 0; i < 120; ++i) Step(i);  // warm: trails and smoke reach their length
  }
  ~RaceScene() {
    // This body runs before the members are destroyed, so the scene's objects go while the backend
    // still exists.
    eng::Scene::Current().Clear();
    // The fixed step is global and would otherwise outlast this object.
    eng::Time::SetFixedStep(0.0f);
  }

  void Step(int frame) {
    float t = static_cast<float>(frame) / 60.0f;
    for (size_t i = 0; i < cars.size(); ++i) {
      // Car 3 at frame 120 gets 5 + 12 + 2.4 = 19.4; each car advances 0.1 a frame.
      float y = 5.0f + t * 6.0f + static_cast<float>(i) * 0.8f;
      float x = std::sin(y * 0.3f) * 4.0f + std::sin(t * 2.0f + static_cast<float>(i)) * 1.2f;
      // Wrapping at 95 keeps the cars beside the props, which reach y = 101.15, however many
      // iterations run.
      cars[i]->transform().SetLocalPosition({x, std::fmod(y, 95.0f), 0.0f});
      cars[i]->transform().SetLocalEulerAngles({0.0f, 0.0f, std::cos(y * 0.3f) * 40.0f});
    }
    eng::Vec3 lead = cars[0]->transform().position();
    camera->transform().SetLocalPosition({lead.x, lead.y, -10.0f});
    // One label changes per frame, so each gets new text every 40 frames; frame 125 rewrites label
    // 5.
    labels[frame % 40]->text = "CHECKPOINT " + std::to_string(frame);
    eng::StepEngineFrame(1.0f / 60.0f);
    // StepEngineFrame does not draw, so the frame is drawn explicitly, after the end-of-frame
    // routines and the scene flush.
    backend->DrawFrame();
  }
};

void BM_RaceFrame(benchmark::State& state) {
  RaceScene scene;
  // The warm-up used frames 0 to 119, so starting at 120 continues the motion without a jump.
  int frame = 120;
  for (auto _ : state) scene.Step(frame++);
  // The reported time is the time per frame.
  state.counters["drawables"] = scene.backend->sceneRenderer().lastDrawn();
  state.counters["triangles"] = scene.backend->device()->stats().triangles;
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
