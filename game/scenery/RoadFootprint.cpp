/*
 * Turns the border colliders of a segment's road pieces into closed polygons and answers distance,
 * surface and bend queries on them. Build and SetPieces restart count_ at zero, take a slot from
 * NextPiece, fill it and pass it to Finish, which derives the boxes and the inner radius. The
 * queries look only at the first count_ slots, since those behind them may hold outlines of an
 * earlier road. Finished pieces have at least three outline points.
 */
#include "game/scenery/RoadFootprint.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/EdgeCollider2D.h"
#include "game/track/SegmentWidget.h"
#include "game/vehicles/TowingWidget.h"

using eng::Vec2;

namespace {

// Projects p on the line through a and b and clamps to the ends. A segment of almost no length is
// treated as the point a, which avoids dividing by zero. The result stays squared, so callers
// compare without a square root.
float SegmentDistanceSq(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.SqrLength();
  float t = len2 > 1e-9f ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).SqrLength();
}

// Even-odd test: counts the edges crossed by a ray from p towards +x. The first condition also
// guarantees that a.y and b.y differ, so the division is sound.
bool Inside(Vec2 p, const std::vector<Vec2>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2& a = poly[i];
    const Vec2& b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The second border is appended reversed, because two borders joined in the same direction would
// make an outline that crosses itself.
void AppendEdge(const eng::EdgeCollider2D* edge, bool reversed, std::vector<Vec2>& out) {
  if (!edge) return;
  const eng::Transform& t = edge->transform();
  const auto& pts = edge->points();
  Vec2 off = edge->offset();
  for (size_t k = 0; k < pts.size(); ++k) {
    size_t i = reversed ? pts.size() - 1 - k : k;
    out.push_back(t.TransformPoint(pts[i] + off));
  }
}

}  // namespace

void RoadFootprint::Reserve(int pieces, int points) {
  if (pieces_.size() < static_cast<size_t>(pieces)) pieces_.resize(static_cast<size_t>(pieces));
  for (Piece& p : pieces_) p.outline.reserve(static_cast<size_t>(points));
}

RoadFootprint::Piece& RoadFootprint::NextPiece() {
  // Growing the vector may move the pieces, so a reference from an earlier call must not be used
  // after this one.
  if (count_ == pieces_.size()) pieces_.emplace_back();
  Piece& p = pieces_[count_++];
  p.outline.clear();
  p.hasPost = false;
  p.innerRadius = 0;
  p.surface = LoadWidget::NORMAL;
  return p;
}

// Needs the outline and, for an arc, the post to be set already. The inner radius is taken from
// the outline's points, not from the edges between them.
void RoadFootprint::Finish(Piece& piece) {
  piece.lo = {FLT_MAX, FLT_MAX};
  piece.hi = {-FLT_MAX, -FLT_MAX};
  for (Vec2 v : piece.outline) {
    piece.lo = {std::min(piece.lo.x, v.x), std::min(piece.lo.y, v.y)};
    piece.hi = {std::max(piece.hi.x, v.x), std::max(piece.hi.y, v.y)};
  }
  if (piece.hasPost) {
    float r2 = FLT_MAX;
    for (Vec2 v : piece.outline) r2 = std::min(r2, (v - piece.post).SqrLength());
    piece.innerRadius = std::sqrt(r2);
  }
  // The first piece replaces the total box, which still holds the bounds of the previous road.
  if (count_ == 1) {
    lo_ = piece.lo;
    hi_ = piece.hi;
  } else {
    lo_ = {std::min(lo_.x, piece.lo.x), std::min(lo_.y, piece.lo.y)};
    hi_ = {std::max(hi_.x, piece.hi.x), std::max(hi_.y, piece.hi.y)};
  }
}

void RoadFootprint::Build(const SegmentWidget& segment) {
  count_ = 0;
  for (const LoadWidget* load : segment.allRunTimeLoads) {
    if (!load || load->edges.size() < 2) continue;
    Piece& p = NextPiece();
    AppendEdge(load->edges[0], false, p.outline);
    AppendEdge(load->edges[1], true, p.outline);
    if (p.outline.size() < 3) {
      // Gives the slot back, so that the next piece reuses it and no query meets a degenerate
      // outline.
      --count_;
      continue;
    }
    p.surface = load->mType;
    if (!load->isStraight && load->mTowing) {
      p.hasPost = true;
      p.post = load->mTowing->transform().position().xy();
    }
    Finish(p);
  }
}

void RoadFootprint::SetPieces(std::vector<Piece> pieces) {
  count_ = 0;
  for (Piece& src : pieces) {
    if (src.outline.size() < 3) continue;
    Piece& p = NextPiece();
    p.outline = std::move(src.outline);
    p.surface = src.surface;
    p.hasPost = src.hasPost;
    p.post = src.post;
    Finish(p);
  }
}

float RoadFootprint::Distance(Vec2 p, float maxDistance) const {
  // Starting from the limit caps the answer: a road 5 away asked with a limit of 2 returns 2. Each
  // closer edge lowers the bound, so later boxes are rejected sooner.
  float best2 = maxDistance * maxDistance;
  for (size_t i = 0; i < count_; ++i) {
    const Piece& piece = pieces_[i];
    float dx = std::max({piece.lo.x - p.x, 0.0f, p.x - piece.hi.x});
    float dy = std::max({piece.lo.y - p.y, 0.0f, p.y - piece.hi.y});
    if (dx * dx + dy * dy >= best2) continue;
    if (Inside(p, piece.outline)) return 0.0f;
    const auto& o = piece.outline;
    for (size_t k = 0, j = o.size() - 1; k < o.size(); j = k++)
      best2 = std::min(best2, SegmentDistanceSq(p, o[j], o[k]));
  }
  return std::sqrt(best2);
}

LoadWidget::LoadType RoadFootprint::SurfaceNear(Vec2 p) const {
  LoadWidget::LoadType type = LoadWidget::NORMAL;
  float best2 = FLT_MAX;
  for (size_t i = 0; i < count_; ++i) {
    const auto& o = pieces_[i].outline;
    for (size_t k = 0, j = o.size() - 1; k < o.size(); j = k++) {
      float d2 = SegmentDistanceSq(p, o[j], o[k]);
      // Strictly less, so where two pieces share a border point the earlier piece decides the
      // surface.
      if (d2 < best2) {
        best2 = d2;
        type = pieces_[i].surface;
      }
    }
  }
  return type;
}

bool RoadFootprint::InsideBend(Vec2 p, float pad) const {
  for (size_t i = 0; i < count_; ++i) {
    const Piece& piece = pieces_[i];
    if (!piece.hasPost) continue;
    float r = piece.innerRadius + pad;
    // The whole disc around the post counts, including the side the arc does not reach.
    if ((p - piece.post).SqrLength() < r * r) return true;
  }
  return false;
}
