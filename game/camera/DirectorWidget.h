#pragma once
// The race camera: waits at the start flag until the player's car comes up to it, catches up
// within a second and stays centred on it; eases the zoom toward a base that others may push
// for a while; fades the background between theme colours. On the real-time update list, so
// it keeps working while the game is paused or slowed down.
//
// The ground shows the theme colour drawn toward the ground of the road the player is on:
// grass beside asphalt, desert beside sand, snow beside ice, so a sand road with cacti never
// crosses blue "water" and snowy pines never stand on orange desert. The theme still tints
// every ground and its fade at a speed-up is kept; a change of surface fades in a second.

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "game/race/Widget.h"

namespace eng {
class Camera;
class SpriteRenderer;
}  // namespace eng

class DirectorWidget final : public Widget {
 public:
  std::vector<eng::Color> themeColor;
  eng::SpriteRenderer* bkgImg = nullptr;
  eng::Camera* directorCamera = nullptr;
  eng::Vec2 halfCamSize;
  float velocityOrth = 0.0f;
  bool isFollow = false;
  bool followCenter = false;
  float followProgress = 0.0f;
  float targetOrth = 12.0f;
  float setTargetOrth = 12.0f;
  float timeToSetTargetOrth = 0.0f;
  float themeProgress = 0.0f;
  int nowTheme = 0;
  int targetTheme = 0;

  /// The ground each road surface implies (LoadWidget::LoadType order: asphalt, sand, ice),
  /// and how far the theme colour is drawn toward it.
  static constexpr std::array<eng::Color, 3> SURFACE_GROUND = {
      eng::Color{0.45f, 0.72f, 0.33f, 1.0f}, eng::Color{0.88f, 0.66f, 0.40f, 1.0f},
      eng::Color{0.86f, 0.93f, 1.0f, 1.0f}};
  static constexpr std::array<float, 3> SURFACE_PULL = {0.6f, 0.72f, 0.85f};
  /// Share of each surface's ground in the colour now (sums to 1); eases toward the surface
  /// under the player's car.
  std::array<float, 3> surfaceMix{1.0f, 0.0f, 0.0f};
  /// The colour the ground shows now (the camera clears to it).
  eng::Color groundColor;

  void UpdateSize(float newOrth, bool im = true);
  void DoubleCamera(float waitTim = 1.0f, bool im = false, float scaleFactor = 1.2f);
  void UpdateTheme(bool reset = false, bool im = false);
  void UpdateTargetTheme(int index, bool im = false);
  void SwitchWait(eng::Vec3 originPos);
  void InvokeUpdate(float tim) override;
  void Clear(bool) override {}

  /// Screen aspect (width / height in pixels) used for halfCamSize.
  static float ScreenAspect();

  void OnEnable() override;
  void OnDisable() override;
  void Read(const eng::Fields& f) override;

 private:
  float Orth() const;
  void SetOrth(float v);
  void RefreshHalfSize();
  void ApplyBackground();
  /// The surface of the road piece the player's car is on; -1 when there is none yet.
  static int PlayerSurface();
  void EaseSurface(float tim);
  bool surfaceKnown_ = false;
};
