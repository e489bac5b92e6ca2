#include "game/camera/DirectorWidget.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Fields.h"
#include "game/race/GameDrift.h"
#include "game/vehicles/AE86Widget.h"

ZORVAN_COMPONENT(DirectorWidget);

void DirectorWidget::Read(const eng::Fields& f) {
  f.Get("themeColor", themeColor);
  f.Ref("bkgImg", bkgImg);
  f.Ref("directorCamera", directorCamera);
  f.Get("targetOrth", targetOrth);
  f.Get("setTargetOrth", setTargetOrth);
}

float DirectorWidget::ScreenAspect() { return eng::Screen::aspect(); }

float DirectorWidget::Orth() const {
  return directorCamera ? directorCamera->orthographicSize : halfCamSize.y;
}

void DirectorWidget::SetOrth(float v) {
  if (directorCamera) directorCamera->orthographicSize = v;
  halfCamSize = {v * ScreenAspect(), v};
}

void DirectorWidget::RefreshHalfSize() {
  float h = Orth();
  halfCamSize = {h * ScreenAspect(), h};
}

void DirectorWidget::ApplyBackground() {
  if (themeColor.empty()) return;
  int n = static_cast<int>(themeColor.size());
  auto at = [&](int i) { return themeColor[static_cast<size_t>(i < 0 || i >= n ? 0 : i)]; };
  eng::Color c = eng::Color::Lerp(at(nowTheme), at(targetTheme), themeProgress);
  // The background sprite carries the colour; the camera's clear colour matches it so no
  // seam shows at the edges of the view.
  if (bkgImg) bkgImg->color = c;
  if (directorCamera) directorCamera->backgroundColor = c;
}

void DirectorWidget::OnEnable() {
  UpdateTheme(true, true);
  RefreshHalfSize();
  RegisterUpdate(UpdateList::Unscaled);
}

void DirectorWidget::OnDisable() { UnregisterUpdate(UpdateList::Unscaled); }

void DirectorWidget::UpdateSize(float newOrth, bool im) {
  targetOrth = setTargetOrth = newOrth;
  if (im) SetOrth(newOrth);
}

void DirectorWidget::DoubleCamera(float waitTim, bool im, float scaleFactor) {
  timeToSetTargetOrth = waitTim;
  targetOrth = setTargetOrth * scaleFactor;
  if (im) SetOrth(targetOrth);
}

void DirectorWidget::UpdateTheme(bool reset, bool im) {
  int theme = 0;
  if (!reset) {
    theme = targetTheme + 1;
    if (theme < 0 || theme >= static_cast<int>(themeColor.size())) theme = 0;
  }
  targetTheme = theme;
  themeProgress = 0.0f;
  if (im) {
    themeProgress = 1.0f;
    nowTheme = theme;
    ApplyBackground();
  }
}

void DirectorWidget::UpdateTargetTheme(int index, bool im) {
  targetTheme = index;
  themeProgress = 0.0f;
  if (im) {
    themeProgress = 1.0f;
    nowTheme = index;
    ApplyBackground();
  }
}

void DirectorWidget::SwitchWait(eng::Vec3 originPos) {
  isFollow = false;
  followCenter = false;
  transform().SetPosition(originPos);
}

void DirectorWidget::InvokeUpdate(float tim) {
  GameDrift* race = GameDrift::main;
  if (!race) return;
  AE86Widget* car = race->mAE86;
  if (car) {
    eng::Vec3 c = transform().position();
    eng::Vec3 p = car->transform().position();
    if (!isFollow) {
      if (p.y >= c.y) {
        isFollow = true;
        followProgress = 0.0f;
      }
    } else if (!followCenter) {
      followProgress = std::min(followProgress + tim, 1.0f);
      c = c + (p - c) * eng::Mathf::Clamp01(followProgress);
      if (std::fabs(c.x - p.x) < 0.05f && std::fabs(c.y - p.y) < 0.05f) {
        followCenter = true;
        c = p;
      }
      transform().SetPosition(c);
    } else {
      transform().SetPosition(p);
    }
  }

  themeProgress += tim * 0.5f;
  if (themeProgress >= 1.0f) {
    themeProgress = 1.0f;
    nowTheme = targetTheme;
  }
  if (targetOrth != setTargetOrth) {
    timeToSetTargetOrth -= tim;
    if (timeToSetTargetOrth <= 0.0f) targetOrth = setTargetOrth;
  }
  ApplyBackground();

  float h = Orth();
  h = eng::Mathf::SmoothDamp(h, targetOrth, velocityOrth, 0.32f, tim, 3.6f);
  SetOrth(h);
}
