/*
 * Drives the race camera from one step, InvokeUpdate, which OnEnable puts on the unscaled update
 * list and OnDisable takes off. The step moves the camera with the player's car, advances the
 * theme fade, ends a timed zoom push, recolours the ground and finally damps the zoom. The zoom
 * and theme setters mainly set targets and timers for that step; with im they also apply the
 * result at once.
 */
#include "game/camera/DirectorWidget.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Fields.h"
#include "game/race/GameDrift.h"
#include "game/road/LoadWidget.h"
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
  // An index outside themeColor falls back to colour 0, which exists because the empty list has
  // already returned.
  auto at = [&](int i) { return themeColor[static_cast<size_t>(i < 0 || i >= n ? 0 : i)]; };
  eng::Color theme = eng::Color::Lerp(at(nowTheme), at(targetTheme), themeProgress);
  eng::Color c{0.0f, 0.0f, 0.0f, 0.0f};
  // Each surface first pulls the theme toward its own ground, then counts by its share. On pure
  // asphalt a theme red of 1.0 becomes 1.0 + (0.45 - 1.0) * 0.6 = 0.67.
  for (size_t s = 0; s < SURFACE_GROUND.size(); ++s) {
    eng::Color g = eng::Color::Lerp(theme, SURFACE_GROUND[s], SURFACE_PULL[s]);
    c.r += g.r * surfaceMix[s];
    c.g += g.g * surfaceMix[s];
    c.b += g.b * surfaceMix[s];
    c.a += g.a * surfaceMix[s];
  }
  groundColor = c;
  // The background sprite carries the colour; the camera's clear colour matches it so no
  // seam shows at the edges of the view.
  if (bkgImg) bkgImg->color = c;
  if (directorCamera) directorCamera->backgroundColor = c;
}

int DirectorWidget::PlayerSurface() {
  GameDrift* race = GameDrift::main;
  AE86Widget* car = race ? race->mAE86 : nullptr;
  if (!car) return -1;
  const LoadWidget* load = car->anchLoad ? car->anchLoad : car->CurrentLoad();
  if (!load) return -1;
  int s = static_cast<int>(load->mType);
  return s >= 0 && s < static_cast<int>(SURFACE_GROUND.size()) ? s : -1;
}

void DirectorWidget::EaseSurface(float tim) {
  int surface = PlayerSurface();
  // With no known surface the last mix stays, and surfaceKnown_ stays false so that the first real
  // surface still shows at once.
  if (surface < 0) return;
  // The first surface of a race is shown at once: the start grid must not fade in.
  float step = surfaceKnown_ ? tim : 1.0f;
  surfaceKnown_ = true;
  float total = 0.0f;
  for (size_t s = 0; s < surfaceMix.size(); ++s) {
    float target = static_cast<int>(s) == surface ? 1.0f : 0.0f;
    float& m = surfaceMix[s];
    m = m < target ? std::min(m + step, target) : std::max(m - step, target);
    total += m;
  }
  // A fade that changes target midway breaks the sum: {0.5, 0.5, 0} heading for ice with step 0.1
  // gives {0.4, 0.4, 0.1}, total 0.9, so the shares are scaled back to 1.
  if (total > 0.0f)
    for (float& m : surfaceMix) m /= total;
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
  // Scales the base, not the current target, so repeated pushes do not pile up: base 12 with
  // factor 1.2 gives 14.4 each time.
  targetOrth = setTargetOrth * scaleFactor;
  if (im) SetOrth(targetOrth);
}

void DirectorWidget::UpdateTheme(bool reset, bool im) {
  int theme = 0;
  // A new race shows its own first surface at once.
  if (reset) surfaceKnown_ = false;
  if (!reset) {
    // Counts on from the target, not the theme shown, so a call during a fade still advances; past
    // the last colour it wraps to 0.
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
  // Without a race nothing below advances, neither the fades nor the zoom.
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
      // Covers a growing fraction of the gap that is left: half of it once followProgress is 0.5,
      // all of it at 1, so the catch-up ends within a second of accumulated tim.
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

  // Half speed makes a theme fade last two seconds; at its end nowTheme takes over the target, so
  // both ends of the blend are the same colour.
  themeProgress += tim * 0.5f;
  if (themeProgress >= 1.0f) {
    themeProgress = 1.0f;
    nowTheme = targetTheme;
  }
  // The two differ only while a push is in force. When its time runs out the target returns to the
  // base, and the damping below eases the view back.
  if (targetOrth != setTargetOrth) {
    timeToSetTargetOrth -= tim;
    if (timeToSetTargetOrth <= 0.0f) targetOrth = setTargetOrth;
  }
  // Must come before ApplyBackground, which reads the mix updated here.
  EaseSurface(tim);
  ApplyBackground();

  float h = Orth();
  // velocityOrth carries the zoom speed from one step to the next. SetOrth then also refreshes
  // halfCamSize, so a changed screen aspect is picked up even when the zoom rests.
  h = eng::Mathf::SmoothDamp(h, targetOrth, velocityOrth, 0.32f, tim, 3.6f);
  SetOrth(h);
}
