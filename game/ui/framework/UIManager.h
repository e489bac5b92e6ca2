#pragma once
// The UI root. On creation it runs the process start-up, finds its scene objects and fits
// the interface canvas to the screen; it also owns the seeding of the global random
// generator that the race and the screens draw from. The panels it holds come with the
// interface screens.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GamePanel;

class UIManager final : public eng::Component {
 public:
  static UIManager* selfInstance;
  static constexpr int32_t gameLimitWidth = 720;
  static float gameNowWidth;

  float gameAspect = 0.56f;
  /// The canvas scaler's reference resolution: 720 wide, the height following the design ratio.
  eng::Vec2 referenceResolution{720.0f, 720.0f / 0.56f};
  eng::Vec2 canSize{720.0f, 720.0f / 0.56f};
  eng::GameObject* canvas = nullptr;
  /// The race HUD; borrowed, set while it is alive.
  GamePanel* gamePanel = nullptr;
  eng::Component* kbl = nullptr;
  eng::Component* nativeReceiver = nullptr;
  eng::Component* adsReceiver = nullptr;

  /// -1 takes a fresh seed.
  static void UpdateRandomState(int32_t seed = -1);

  /// Fits the canvas to a screen of this many pixels.
  void FitCanvas(float screenWidth, float screenHeight);

  void Awake() override;
  void Read(const eng::Fields& fields) override;
  void OnDestroy() override;
};
