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

class TrailRenderer final : public Drawable {
 public:
  TrailRenderer();

  /// Lifetime of a point, seconds of game time.
  float time = 5.0f;
  float minVertexDistance = 0.1f;
  float widthMultiplier = 1.0f;
  /// Width curve: multiplier for a new point and for one about to expire.
  float widthCurveStart = 1.0f;
  float widthCurveEnd = 1.0f;
  Gradient colorGradient;
  bool emitting = true;

  /// Forgets every point.
  void Clear();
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
  struct Point {
    Vec2 position;
    double born = 0.0;
  };
  const Point& At(int i) const { return points_[(first_ + i) % points_.size()]; }
  void Push(Vec2 p, double now);
  void Expire(double now);

  std::vector<Point> points_;
  int first_ = 0;
  int count_ = 0;
  // While there are points: the oldest one's birth and the newest one's place.
  double oldestBorn_ = 0.0;
  Vec2 newest_{};
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  SpriteRef texture_;
};

}  // namespace eng
