#pragma once
// The ground a laid segment's road covers, in world units: one closed outline per road piece,
// made from the piece's two border polylines (the crash edges). Scenery asks it how far a
// point is from the road, so nothing beside the road is ever drawn on it. Built when a
// segment is laid; the vectors keep their capacity when a footprint is rebuilt.

#include <vector>

#include "engine/core/Math.h"
#include "game/road/LoadWidget.h"

class SegmentWidget;

class RoadFootprint final {
 public:
  struct Piece {
    /// Closed outline: the left border in driving order, then the right border backwards.
    std::vector<eng::Vec2> outline;
    eng::Vec2 lo, hi;  // bounding box of the outline
    LoadWidget::LoadType surface = LoadWidget::NORMAL;
    bool hasPost = false;
    eng::Vec2 post;      // arcs: the towing post, the centre of the bend
    float innerRadius = 0;  // arcs: distance from the post to the inner border
  };

  /// Reads the road pieces of a laid segment (their edge colliders, in world space).
  void Build(const SegmentWidget& segment);
  /// Replaces the pieces (tests build footprints by hand).
  void SetPieces(std::vector<Piece> pieces);
  void Clear() { count_ = 0; }
  /// Room for `pieces` pieces of up to `points` outline points each, so that building the
  /// footprints of later segments finds the memory already there.
  void Reserve(int pieces, int points);

  /// Distance from `p` to the nearest road outline; 0 when `p` lies on the road. Pieces whose
  /// box is farther than `maxDistance` are skipped, and the answer is then at most that.
  float Distance(eng::Vec2 p, float maxDistance) const;
  /// The surface of the piece nearest to `p` (NORMAL when there is none).
  LoadWidget::LoadType SurfaceNear(eng::Vec2 p) const;
  /// True when `p` lies inside a bend, between its post and the inner border (the rope
  /// sweeps there, so it stays clear).
  bool InsideBend(eng::Vec2 p, float pad) const;

  bool empty() const { return count_ == 0; }
  eng::Vec2 lo() const { return lo_; }
  eng::Vec2 hi() const { return hi_; }
  int pieceCount() const { return static_cast<int>(count_); }
  const Piece& piece(int i) const { return pieces_[static_cast<size_t>(i)]; }

 private:
  Piece& NextPiece();
  void Finish(Piece& piece);

  std::vector<Piece> pieces_;  // the first count_ are in use; the rest keep their capacity
  size_t count_ = 0;
  eng::Vec2 lo_, hi_;
};
