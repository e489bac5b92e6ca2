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

// A frame lays and expires the points of every live trail in one pass over a list of them
// (AdvanceAll), not through a LateUpdate each: a race keeps dozens of trails fading at once,
// and the pass reads of each only the one cache line of what it needs (the second line of
// the object: whole lines, starting on one), not the object's first line as a call through
// the scene's walk would.
class alignas(64) TrailRenderer final : public Drawable {
 public:
  TrailRenderer();
  ~TrailRenderer() override;

  float widthMultiplier = 1.0f;
  /// Width curve: multiplier for a new point and for one about to expire.
  float widthCurveStart = 1.0f;
  float widthCurveEnd = 1.0f;

  // What the frame's pass reads, from the start of the second line: a trail let go on the
  // road (most of a race's trails) only expires points, and then reads these and its birth
  // times, not its placement or its laid positions.
  /// Lifetime of a point, seconds of game time.
  alignas(64) float time = 5.0f;
  bool emitting = true;
  float minVertexDistance = 0.1f;

 private:
  int first_ = 0;
  int count_ = 0;
  bool pinned_ = false;
  bool ready_ = false;  // its Start has run: the frame's pass advances it from now on
  // While there are points: the oldest one's birth and the newest one's place.
  double oldestBorn_ = 0.0;
  Vec2 newest_{};
  Vec2 pinnedHead_{};
  // The point ring, oldest first from first_: birth times apart from the positions, so
  // expiring reads a line of eight births rather than four whole points.
  std::vector<double> born_;

 public:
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

  /// The late phase's trail work, once a frame before the scene's LateUpdate walk: every
  /// live trail that has started expires its old points and, emitting, lays one where its
  /// object has moved to. Trails read only their own object's placement, which no LateUpdate
  /// moves, and no LateUpdate reads a trail, so this is the same as each trail doing it in
  /// a LateUpdate of its own.
  static void AdvanceAll();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Read(const Fields& fields) override;
  void Draw(const DrawContext& ctx) override;

 private:
  Vec2 PointAt(int i) const { return positions_[static_cast<size_t>((first_ + i) % Capacity())]; }
  double BornAt(int i) const { return born_[static_cast<size_t>((first_ + i) % Capacity())]; }
  int Capacity() const { return static_cast<int>(born_.size()); }
  Vec2 Head() const;
  void Advance(double now);
  void Push(Vec2 p, double now);
  void Expire(double now);
  // The trails that are live (active and enabled), each knowing its place in the list.
  static std::vector<TrailRenderer*>& Live();
  void LeaveLive();
  static constexpr size_t LIVE_ROOM = 1024;
  int liveSlot_ = -1;

  std::vector<Vec2> positions_;
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  SpriteRef texture_;
};

}  // namespace eng
