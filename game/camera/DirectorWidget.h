#pragma once
// The race camera: waits at the start flag until the player's car comes up to it, catches up
// within a second and stays centred on it; eases the zoom toward a base that others may push
// for a while; fades the background between theme colours. On the real-time update list, so
// it keeps working while the game is paused or slowed down.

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
};
