#pragma once
// A road piece: a straight (centre line along local +y, length loadLen) or an arc (a circle
// of radius radiusLen around its towing post). Cars ask it every frame for the anchor point
// of their position on its centre line and for the road heading there. It carries the
// entry/exit/checkpoint triggers, the edge colliders whose touch is a crash, an optional
// checkpoint label and the surface type. Pieces live and are recycled with their segment.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/race/Widget.h"

class AE86Widget;
class TowingWidget;
namespace eng {
class EdgeCollider2D;
class GameObject;
class TextMesh;
}  // namespace eng

// Starts on a cache line, so what the cars read every frame (declared first) takes one line.
class alignas(64) LoadWidget final : public Widget {
 public:
  enum LoadType { NORMAL = 0, SAND = 1, ICE = 2 };

  // What the cars on the piece read every frame, together at the front of the object.
  LoadType mType = NORMAL;
  bool isStraight = false;
  bool openTowing = false;
  bool carBeLow = false;
  float offsetMv = 1.25f;
  float loadLen = 5.0f;
  float radiusLen = 4.5f;
  TowingWidget* mTowing = nullptr;
  int bendDegree = 0;

  std::string prefabPath;
  eng::TextMesh* labCheckPoint = nullptr;
  eng::GameObject* imgLoads = nullptr;
  eng::GameObject* checkIn = nullptr;
  eng::GameObject* checkOut = nullptr;
  std::vector<eng::EdgeCollider2D*> edges;
  /// Hidden spills over the entry of a segment's first piece (null elsewhere): shown when the
  /// road laid before it ends on another surface.
  eng::GameObject* entrySpillSand = nullptr;
  eng::GameObject* entrySpillIce = nullptr;
  /// The cars that passed this piece; room for a whole line-up from the start, so a car
  /// entering a piece laid for the first time takes nothing from the heap mid-race.
  std::vector<AE86Widget*> passCars;
  static constexpr size_t PASS_CARS_ROOM = 8;

  eng::Vec2 GetAnchPoint(eng::Vec2 point) const;
  float GetAnchRot(eng::Vec2 point) const;
  void SwitchCheckPoint(bool isPassed);
  /// Shows the spill the join with a road of surface `before` calls for (none when it is this
  /// piece's own surface).
  void ShowEntrySpill(LoadType before);
  void ScaleOut();
  void InitFromOther(LoadWidget* pre);
  void Clear(bool isRemove = false) override;
  void InvokeUpdate(float) override {}

  void OnEnable() override;
  void OnDisable() override;
  void Read(const eng::Fields& f) override;
};
