/*
 * Checks how UIManager sizes the canvas, seeds the random generator and skips start-up when it has
 * already run. The tests share static state (the canvas width, the start-up flag, the root
 * instance and the generator), so they set what they depend on first and put back the width or
 * clear the scene afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/Random.h"
#include "game/race/InitScript.h"
#include "game/ui/framework/UIManager.h"

namespace {

struct CanvasCase {
  float w, h;
  float expectWidth;
};

TEST(StartupCanvas, WideScreensGrowTheCanvasTallOnesKeepIt) {
  const CanvasCase cases[] = {
      {1080, 1920, 0.5625f * 720.0f / 0.56f},  // about 723
      {1536, 2048, 0.75f * 720.0f / 0.56f},    // about 964
      {1080, 2340, 720.0f},                    // taller than the design ratio
  };
  for (const auto& c : cases) {
    // The width is static, so without this the third case would begin with the second's 964.
    UIManager::gameNowWidth = 720.0f;
    UIManager ui;
    ui.FitCanvas(c.w, c.h);
    EXPECT_NEAR(UIManager::gameNowWidth, c.expectWidth, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(ui.referenceResolution.x, c.expectWidth, 0.01f);
    EXPECT_NEAR(ui.referenceResolution.y, 720.0f / 0.56f, 0.01f);
  }
  UIManager::gameNowWidth = 720.0f;
}

TEST(StartupCanvas, SeedingRepeatsTheSequence) {
  UIManager::UpdateRandomState(12345);
  uint32_t a = eng::Random::NextUInt(), b = eng::Random::NextUInt();
  UIManager::UpdateRandomState(12345);
  EXPECT_EQ(eng::Random::NextUInt(), a);
  EXPECT_EQ(eng::Random::NextUInt(), b);
}

TEST(StartupCanvas, ASecondUiRootDoesNotRepeatTheStartUp) {
  eng::Scene::Current().Clear();
  InitScript::alreadyInited = true;  // as after the first creation
  UIManager::UpdateRandomState(7);
  uint32_t expected = eng::Random::NextUInt();
  // Rewinds the generator, so any reseeding or draw while the root is created would make the next
  // number differ from the expected one.
  UIManager::UpdateRandomState(7);
  eng::Scene::Current().CreateObject("UI")->AddComponent<UIManager>();
  // InitAll would have reseeded the generator; it must not have run again.
  EXPECT_EQ(eng::Random::NextUInt(), expected);
  EXPECT_NE(UIManager::selfInstance, nullptr);
  eng::Scene::Current().Clear();
  EXPECT_EQ(UIManager::selfInstance, nullptr);
}

}  // namespace
