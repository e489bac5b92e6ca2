/*
 * Keeps each trail's points in a ring and turns them into a strip of quads. Live trails stand in
 * one shared list; AdvanceAll walks it, drops expired points and lays new ones, while Draw reads
 * the ring without changing it. Cached copies of the oldest birth and the newest place hold only
 * while count_ is above zero, so code that adds or drops points has to keep them in step.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"

namespace eng {

ZORVAN_COMPONENT(TrailRenderer);

TrailRenderer::TrailRenderer() { SetMaxPoints(1024); }

TrailRenderer::~TrailRenderer() { LeaveLive(); }

void TrailRenderer::SetMaxPoints(int n) {
  n = std::max(2, n);
  std::vector<Vec2> keptAt;
  std::vector<double> keptBorn;
  // Only the newest n points survive, copied out before the ring is resized because PointAt and
  // BornAt depend on the old capacity: shrinking a trail of 10 points to 4 keeps points 6 to 9.
  for (int i = std::max(0, count_ - n); i < count_; ++i) {
    keptAt.push_back(PointAt(i));
    keptBorn.push_back(BornAt(i));
  }
  positions_.assign(static_cast<size_t>(n), Vec2{});
  born_.assign(static_cast<size_t>(n), 0.0);
  first_ = 0;
  count_ = static_cast<int>(keptAt.size());
  std::copy(keptAt.begin(), keptAt.end(), positions_.begin());
  std::copy(keptBorn.begin(), keptBorn.end(), born_.begin());
  if (count_ > 0) {
    oldestBorn_ = BornAt(0);
    newest_ = PointAt(count_ - 1);
  }
  vertices_.reserve(static_cast<size_t>(n + 1) * 2);
  indices_.reserve(static_cast<size_t>(n) * 6);
}

void TrailRenderer::Clear() {
  first_ = 0;
  count_ = 0;
  pinned_ = false;
}

void TrailRenderer::Pin() {
  pinnedHead_ = transform().position().xy();
  pinned_ = true;
}

Vec2 TrailRenderer::Head() const { return pinned_ ? pinnedHead_ : transform().position().xy(); }

Vec2 TrailRenderer::GetPosition(int i) const { return i >= 0 && i < count_ ? PointAt(i) : Vec2{}; }

bool TrailRenderer::SetTexture(std::string_view path) { return texture_.Set(path); }

void TrailRenderer::Push(Vec2 p, double now) {
  const int cap = Capacity();
  bool dropped = false;
  // A full ring gives up its oldest point. With cap 4 and first_ 3, first_ wraps to 0, count_
  // drops to 3, and the new point lands in slot 3.
  if (count_ == cap) {
    first_ = (first_ + 1) % cap;
    --count_;
    dropped = true;
  }
  const auto slot = static_cast<size_t>((first_ + count_) % cap);
  positions_[slot] = p;
  born_[slot] = now;
  ++count_;
  if (count_ == 1) oldestBorn_ = now;
  else if (dropped) oldestBorn_ = BornAt(0);
  newest_ = p;
}

void TrailRenderer::Expire(double now) {
  // The oldest point's birth is kept beside the ring, so a frame in which nothing expires
  // does not reach into the point buffer (a race keeps dozens of trails fading at once).
  while (count_ > 0 && now - oldestBorn_ >= static_cast<double>(time)) {
    first_ = (first_ + 1) % Capacity();
    --count_;
    if (count_ > 0) oldestBorn_ = BornAt(0);
  }
}

std::vector<TrailRenderer*>& TrailRenderer::Live() {
  // Never destroyed: trails torn down at exit still leave it safely. Room for more trails
  // than a race has at once, so a new peak does not grow it mid-race.
  static auto* live = [] {
    auto* l = new std::vector<TrailRenderer*>();
    l->reserve(LIVE_ROOM);
    return l;
  }();
  return *live;
}

void TrailRenderer::OnEnable() {
  Drawable::OnEnable();
  pinned_ = false;
  if (RenderDevice* dev = RenderDevice::Current()) texture_.Get(*dev);
  if (liveSlot_ >= 0) return;
  std::vector<TrailRenderer*>& live = Live();
  liveSlot_ = static_cast<int>(live.size());
  live.push_back(this);
}

void TrailRenderer::Start() { ready_ = true; }

void TrailRenderer::OnDisable() {
  LeaveLive();
  Drawable::OnDisable();
}

void TrailRenderer::LeaveLive() {
  if (liveSlot_ < 0) return;
  std::vector<TrailRenderer*>& live = Live();
  TrailRenderer* last = live.back();
  // The last trail moves into the freed place, so leaving costs the same at any list length but
  // changes the order. When this trail is itself the last, these writes hit itself, so liveSlot_
  // is set to -1 only at the end.
  live[static_cast<size_t>(liveSlot_)] = last;
  last->liveSlot_ = liveSlot_;
  live.pop_back();
  liveSlot_ = -1;
}

void TrailRenderer::AdvanceAll() {
  const double now = Time::time();
  // By index: advancing a trail neither adds nor removes one.
  const std::vector<TrailRenderer*>& live = Live();
  for (size_t i = 0; i < live.size(); ++i)
    if (live[i]->ready_) live[i]->Advance(now);
}

void TrailRenderer::Advance(double now) {
  // Expiring comes first: if it empties the ring, an emitting trail lays a point at once even if
  // it has not moved.
  Expire(now);
  if (!emitting) return;
  Vec2 p = Head();
  if (count_ == 0 || Vec2::Distance(p, newest_) >= minVertexDistance) Push(p, now);
}

void TrailRenderer::Read(const Fields& f) {
  f.Get("time", time);
  f.Get("minVertexDistance", minVertexDistance);
  f.Get("width", widthMultiplier);
  f.Get("widthStart", widthCurveStart);
  f.Get("widthEnd", widthCurveEnd);
  Gradient::Read(f, "colorGradient", colorGradient);
  f.Get("emitting", emitting);
  f.Get("sortingOrder", sortingOrder);
  int maxPoints = 0;
  f.Get("maxPoints", maxPoints);
  if (maxPoints > 0) SetMaxPoints(maxPoints);
  std::string tex;
  f.Get("texture", tex);
  if (!tex.empty() && !texture_.Set(tex))
    std::fprintf(stderr, "%s: TrailRenderer: texture '%s' not found\n", f.file().c_str(), tex.c_str());
}

void TrailRenderer::Draw(const DrawContext& ctx) {
  double now = Time::time();
  Vec2 head = Head();
  // The ribbon reaches the object's present place by a loose head that is not stored. It is left
  // out when it lies on the newest point, where it would add an empty segment.
  bool withHead = emitting && (count_ == 0 || Vec2::Distance(head, PointAt(count_ - 1)) > 1e-4f);
  const int n = count_ + (withHead ? 1 : 0);
  if (n < 2 || time <= 0.0f) return;
  const Texture* tex = nullptr;
  if (!texture_.empty()) {
    tex = texture_.Get(ctx.device);
    if (!tex) return;
  }
  auto pointAt = [&](int i) { return i < count_ ? PointAt(i) : head; };
  auto ageAt = [&](int i) {
    double age = i < count_ ? now - BornAt(i) : 0.0;
    return Mathf::Clamp01(static_cast<float>(age / time));
  };

  vertices_.clear();
  indices_.clear();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i < n; ++i) {
    Vec2 p = pointAt(i);
    // An inner point takes its direction from both neighbours, an end point from its only one.
    Vec2 prev = pointAt(i > 0 ? i - 1 : i), next = pointAt(i + 1 < n ? i + 1 : i);
    Vec2 dir = (next - prev).Normalized();
    if (dir.SqrLength() == 0.0f) dir = {1.0f, 0.0f};
    Vec2 normal{-dir.y, dir.x};
    float t = ageAt(i);
    // Half the width goes to each side: width 2, a curve from 1 to 0 and a point halfway through
    // its life give 2 * 0.5 * 0.5 = 0.5.
    float w = widthMultiplier * Mathf::LerpUnclamped(widthCurveStart, widthCurveEnd, t) * 0.5f;
    Color c = colorGradient.Evaluate(t);
    float u = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    for (int side = 0; side < 2; ++side) {
      Vec2 wp = p + normal * (side == 0 ? w : -w);
      Vec2 px = ctx.worldToPixels.Apply(wp);
      DrawVertex d;
      SetVertexColor(d, c);
      d.x = px.x;
      d.y = px.y;
      d.u = u;
      d.v = side == 0 ? 0.0f : 1.0f;
      vertices_.push_back(d);
      minX = std::min(minX, px.x), maxX = std::max(maxX, px.x);
      minY = std::min(minY, px.y), maxY = std::max(maxY, px.y);
    }
    if (i > 0) {
      // For i = 1 the corners are 0, 1, 2 and 3, giving triangles 0 1 3 and 0 3 2.
      int a = (i - 1) * 2, b = a + 1, cc = i * 2, dd = cc + 1;
      indices_.insert(indices_.end(), {a, b, dd, a, dd, cc});
    }
  }
  if (!ctx.Visible(minX, minY, maxX, maxY)) return;
  ctx.device.Triangles(tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

}  // namespace eng
