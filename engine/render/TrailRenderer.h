#pragma once
// A ribbon along the path its object moves through. While emitting it lays a point each
// time the object has moved `minVertexDistance` from the last one; every point lives
// `time` seconds of game time, and the colour gradient and width curve are read by a
// point's age (0 when laid, 1 when it expires), so each point fades out where it lies.
// Points already laid keep drawing after emitting stops, until they expire.
// Template fields: "time", "minVertexDistance", "width", "widthStart", "widthEnd",
// "colorGradient", "emitting", "texture", "maxPoints", "sortingOrder".

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/Gradient.h"
#include "engine/render/SpriteRef.h"

namespace eng {

// Whole cache lines, starting on one, so the fields a frame's LateUpdate reads (declared
// first, behind the base) take the first two lines of every trail.
class alignas(64) TrailRenderer final : public Drawable {
 public:
  TrailRenderer();

  /// Lifetime of a point, seconds of game time.
  float time = 5.0f;
  bool emitting = true;
  float minVertexDistance = 0.1f;

 private:
  // What a frame's LateUpdate reads, together behind the base: a trail let go on the road
  // (most of a race's trails) only expires points, and then reads these and its birth
  // times, not its placement or its laid positions.
  int first_ = 0;
  int count_ = 0;
  bool pinned_ = false;
  // While there are points: the oldest one's birth and the newest one's place.
  double oldestBorn_ = 0.0;
  Vec2 newest_{};
  Vec2 pinnedHead_{};
  // The point ring, oldest first from first_: birth times apart from the positions, so
  // expiring reads a line of eight births rather than four whole points.
  std::vector<double> born_;

 public:
  float widthMultiplier = 1.0f;
  /// Width curve: multiplier for a new point and for one about to expire.
  float widthCurveStart = 1.0f;
  float widthCurveEnd = 1.0f;
  Gradient colorGradient;

  /// Forgets every point (and any pin).
  void Clear();
  /// Tells the trail that its object stays where it is now until it is next enabled or
  /// cleared (a trail let go on the road): its head is taken from here on, and its placement
  /// is no longer read each frame. It draws and expires exactly as an unpinned trail
  /// standing at that place would.
  void Pin();
  bool pinned() const { return pinned_; }
  int positionCount() const { return count_; }
  /// Point i, oldest first, in world units.
  Vec2 GetPosition(int i) const;
  /// Capacity of the point buffer (the oldest points give way when it is full).
  void SetMaxPoints(int n);
  bool SetTexture(std::string_view path);

  void OnEnable() override;
  void LateUpdate() override;
  void Read(const Fields& fields) override;
  void Draw(const DrawContext& ctx) override;

 private:
  Vec2 PointAt(int i) const { return positions_[static_cast<size_t>((first_ + i) % Capacity())]; }
  double BornAt(int i) const { return born_[static_cast<size_t>((first_ + i) % Capacity())]; }
  int Capacity() const { return static_cast<int>(born_.size()); }
  Vec2 Head() const;
  void Push(Vec2 p, double now);
  void Expire(double now);

  std::vector<Vec2> positions_;
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  SpriteRef texture_;
};

}  // namespace eng
