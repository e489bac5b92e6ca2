/*
 * Keeps two numbers, the balance to reach and the one on display, and moves the second towards the
 * first each frame until they agree. Stars in flight are left out of the target, because AddStars
 * adds them as they land. Awake puts the panel in the listener slot through which picked-up stars
 * reach FlyPickedStar. The label is rewritten only on enable or after the count has moved.
 */
#include "game/ui/race/TopPanel.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/effects/FlyStar.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/persistence/GameUser.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/TextFormat.h"
#include "game/ui/framework/UIManager.h"

ZORVAN_PANEL(TopPanel, topPanel);

void TopPanel::Read(const eng::Fields& f) {
  BasePanel::Read(f);
  f.Ref("topStar", topStar);
  f.Ref("labStaR", labStaR);
}

void TopPanel::Start() {
  BasePanel::Start();
  // Above the bar's first element (its backing), below the rest.
  if (topStar) topStar->gameObject()->transform().SetSiblingIndex(1);
}

void TopPanel::Awake() {
  BasePanel::Awake();
  StarFlight::listener() = this;
}

void TopPanel::OnDestroy() {
  // Only this panel's own entry is removed; a panel that took the slot later keeps it.
  if (StarFlight::listener() == this) StarFlight::listener() = nullptr;
}

void TopPanel::OnEnable() {
  BasePanel::OnEnable();
  // With a balance of 100 and InFlight() at 3, both numbers start at 97.
  nowStar = targetStar = GameUser::Instance().keepStars - FlyStar::InFlight();
  Show();
}

void TopPanel::OnDisable() { BasePanel::OnDisable(); }

void TopPanel::AddStars(int32_t addStars) {
  targetStar += addStars;
  // The bar's star bumps as each star lands (real time: it also lands over a frozen race).
  if (!topStar || addStars <= 0) return;
  eng::GameObject* star = topStar->gameObject();
  // A bump still running is stopped first, so two quick landings never leave two tweens writing
  // one scale.
  eng::Tweens::Stop(star);
  star->transform().SetLocalScale({ARRIVAL_BUMP, ARRIVAL_BUMP, 1.0f});
  eng::Tweens::ScaleTo(star, {1.0f, 1.0f, 1.0f}, ARRIVAL_BUMP_SECONDS,
                       {.ease = eng::EaseType::OutBack, .ignoreTimeScale = true});
}

void TopPanel::UpdateStars() { targetStar = GameUser::Instance().keepStars - FlyStar::InFlight(); }

void TopPanel::FlyPickedStar(eng::Vec3 worldPosition) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam || !isActiveAndEnabled()) return;
  eng::Vec2 canvasPoint = eng::Canvas::ScreenToCanvas(cam->WorldToScreen(worldPosition));
  FlyStar::CreateFlyStar(FlyStar::CanvasToAnchored(canvasPoint), 0.0f, 1);
}

void TopPanel::StepCount() {
  if (nowStar == targetStar) return;
  // A tenth of the gap per frame; once the gap is under 20 the display snaps.
  auto step = static_cast<int64_t>((static_cast<double>(targetStar) - static_cast<double>(nowStar)) * 0.1);
  // A gap of 50 moves by 5; a gap of 19 truncates to 1 and snaps, as smaller gaps would truncate
  // to 0 and never close. The absolute value lets a falling balance count down the same way.
  if (std::llabs(step) > 1) nowStar += static_cast<int32_t>(step);
  else nowStar = targetStar;
  Show();
}

void TopPanel::Update() { StepCount(); }

void TopPanel::Show() {
  if (!labStaR) return;
  TextFormat::N0Into(nowStar, text_);
  labStaR->SetText(text_);
}
