/*
 * Answers where a point falls on a road piece's centre line and which way the road runs there, and
 * prepares the piece for reuse. Both queries branch on isStraight: a straight works from its own
 * transform and loadLen, an arc from the position of mTowing and radiusLen. Enabling the piece
 * empties passCars and returns the checkpoint label to its unpassed look, so neither carries over
 * from an earlier use. InitFromOther takes over the place and settings of another piece.
 */
#include "game/road/LoadWidget.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Fields.h"
#include "game/race/WidgetTweens.h"
#include "game/utils/utils.h"
#include "game/vehicles/TowingWidget.h"

ZORVAN_COMPONENT(LoadWidget);

void LoadWidget::Read(const eng::Fields& f) {
  passCars.reserve(PASS_CARS_ROOM);
  f.Get("mType", mType);
  f.Get("prefabPath", prefabPath);
  f.Get("loadLen", loadLen);
  f.Get("radiusLen", radiusLen);
  f.Ref("mTowing", mTowing);
  f.Ref("labCheckPoint", labCheckPoint);
  f.Ref("imgLoads", imgLoads);
  f.Ref("checkIn", checkIn);
  f.Ref("checkOut", checkOut);
  f.RefList("edges", edges);
  f.Ref("entrySpillSand", entrySpillSand);
  f.Ref("entrySpillIce", entrySpillIce);
  f.Get("isStraight", isStraight);
  f.Get("openTowing", openTowing);
  f.Get("carBeLow", carBeLow);
  f.Get("offsetMv", offsetMv);
  f.Get("bendDegree", bendDegree);
}

void LoadWidget::ShowEntrySpill(LoadType before) {
  // Sand drifts over any join with sand; between asphalt and ice, frost creeps.
  bool sand = before != mType && (before == SAND || mType == SAND);
  // At most one spill shows: asphalt to ice gives frost, ice to sand gives sand only, and equal
  // surfaces give neither.
  bool ice = before != mType && !sand;
  if (entrySpillSand && entrySpillSand->activeSelf() != sand) entrySpillSand->SetActive(sand);
  if (entrySpillIce && entrySpillIce->activeSelf() != ice) entrySpillIce->SetActive(ice);
}

eng::Vec2 LoadWidget::GetAnchPoint(eng::Vec2 point) const {
  if (isStraight) {
    const eng::Transform& t = transform();
    eng::Vec3 a = t.position();
    eng::Vec2 b = t.TransformPoint({0.0f, loadLen});
    return utils::PointProjectLine({point, 0.0f}, a, {b, 0.0f}).xy();
  }
  // An arc without its post has no centre to measure from, so the point comes back unchanged.
  if (!mTowing) return point;
  eng::Vec2 c = mTowing->transform().position().xy();
  return utils::PointOnCircle(c, radiusLen, utils::xAxleVTD(point - c));
}

float LoadWidget::GetAnchRot(eng::Vec2 point) const {
  float r;
  if (isStraight) {
    // The centre line runs along local +y, so an unrotated piece heads at 90 degrees.
    r = transform().rotationZ() + 90.0f;
  } else {
    if (!mTowing) return 0.0f;
    eng::Vec2 c = mTowing->transform().position().xy();
    // The heading is the tangent, at right angles to the radius: directly right of the post it is
    // -90 (down) when clockwise and 90 (up) otherwise.
    r = utils::xAxleVTD(point - c) + (mTowing->isClockwise ? -90.0f : 90.0f);
  }
  // fmod keeps the sign of its dividend, so a turn is added first: -90 becomes 270 and 450 becomes
  // 90. This holds for r from -360 upwards.
  return std::fmod(r + 360.0f, 360.0f);
}

void LoadWidget::SwitchCheckPoint(bool isPassed) {
  if (!labCheckPoint) return;
  if (isPassed) {
    labCheckPoint->color = {1.0f, 1.0f, 1.0f, 0.68f};
    ScaleOut();
  } else {
    labCheckPoint->color = {1.0f, 1.0f, 1.0f, 0.18f};
  }
}

void LoadWidget::ScaleOut() {
  if (labCheckPoint) WidgetTweens::Pop(labCheckPoint->gameObject());
}

void LoadWidget::OnEnable() {
  passCars.clear();
  SwitchCheckPoint(false);
  if (!labCheckPoint) return;
  eng::GameObject* lab = labCheckPoint->gameObject();
  // Tweens stop before the placement is reset, so that one left running cannot write over the
  // values set below.
  WidgetTweens::StopAll(lab);
  // The label's text size is the template's (world units); only its placement is reset.
  eng::Transform& t = lab->transform();
  t.SetEulerAngles({0.0f, 0.0f, 0.0f});
  t.SetLocalScale({1.0f, 1.0f, 1.0f});
  eng::Vec3 p = t.localPosition();
  t.SetLocalPosition({p.x, p.y, 0.1f});
  lab->SetActive(true);
}

void LoadWidget::OnDisable() { passCars.clear(); }

void LoadWidget::Clear(bool isRemove) {
  gameObject()->SetActive(false);
  if (isRemove) eng::Scene::Current().Destroy(gameObject());
}

void LoadWidget::InitFromOther(LoadWidget* pre) {
  if (!pre) return;
  gameObject()->SetParent(pre->gameObject()->parent(), false);
  gameObject()->SetName(pre->gameObject()->name());
  CopyTran(transform(), pre->transform());
  openTowing = pre->openTowing;
  carBeLow = pre->carBeLow;
  offsetMv = pre->offsetMv;
  // An arc stops here and keeps its own radius, sprites and edges.
  if (!isStraight) return;
  loadLen = pre->loadLen;

  if (imgLoads && pre->imgLoads) {
    auto mine = imgLoads->GetComponentsInChildren<eng::SpriteRenderer>(false);
    auto theirs = pre->imgLoads->GetComponentsInChildren<eng::SpriteRenderer>(false);
    // Sprites are paired by object name, not by position in the list; one without a namesake keeps
    // its size.
    for (eng::SpriteRenderer* s : mine)
      for (eng::SpriteRenderer* o : theirs)
        if (o->gameObject()->name() == s->gameObject()->name()) s->size = o->size;
  }
  if (!pre->edges.empty()) {
    // Edges are paired by index, so both pieces must list their borders in the same order.
    for (size_t i = 0; i < edges.size() && i < pre->edges.size(); ++i)
      if (edges[i] && pre->edges[i]) edges[i]->SetPoints(pre->edges[i]->points());
  }
  if (checkIn && pre->checkIn) CopyTran(checkIn->transform(), pre->checkIn->transform());
  if (checkOut && pre->checkOut) CopyTran(checkOut->transform(), pre->checkOut->transform());
}
