// The road strip of a piece: it covers the whole piece and reaches back over the piece before
// (so no hairline of ground shows between two pieces or segments), its texture coordinates
// stay inside one copy of the picture (SDL drops a batch with coordinates outside 0..1), and
// it keeps the piece's width at both ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/track/RoadMesh.h"

namespace {

struct Case {
  const char* name;
  RoadLook::PieceLook look;
};

RoadLook::PieceLook Straight(float length, float phase, float wIn, float wOut) {
  RoadLook::PieceLook l;
  l.straight = true;
  l.length = length;
  l.phase = phase;
  l.widthIn = wIn;
  l.widthOut = wOut;
  return l;
}

RoadLook::PieceLook Arc(float degrees, float radius, bool clockwise, float phase) {
  RoadLook::PieceLook l;
  l.straight = false;
  l.degrees = degrees;
  l.radius = radius;
  l.clockwise = clockwise;
  l.phase = phase;
  l.widthIn = l.widthOut = 3.5f;
  return l;
}

TEST(RoadMesh, StripCoversThePieceOverlapsTheOneBeforeAndKeepsItsUVsInOneTile) {
  const Case cases[] = {
      {"segment's first straight", Straight(8.0f, 0.0f, 3.5f, 3.5f)},
      {"straight mid-segment", Straight(5.0f, 3.7f, 3.5f, 3.5f)},
      {"narrowing straight", Straight(6.0f, 1.0f, 3.5f, 2.4f)},
      {"short straight", Straight(1.5f, 0.0f, 3.5f, 3.5f)},
      {"left bend", Arc(90.0f, 4.5f, false, 0.0f)},
      {"right bend mid-segment", Arc(45.0f, 4.5f, true, 9.3f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadMesh::Mesh m = RoadMesh::Build(c.look);
    ASSERT_GE(m.positions.size(), 4u);
    ASSERT_EQ(m.positions.size(), m.uvs.size());
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    for (int i : m.triangles) ASSERT_TRUE(i >= 0 && i < static_cast<int>(m.positions.size()));
    for (const auto& uv : m.uvs) {
      EXPECT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= -1e-4f && uv.y <= 1.0f + 1e-4f)
          << "uv (" << uv.x << ", " << uv.y << ")";
    }
    // The first row starts behind the piece's entry (the piece's local frame: entry at the
    // origin, driving along +y), and across it the strip is as wide as the road.
    const size_t cols = static_cast<size_t>(m.columns);
    ASSERT_EQ(m.positions.size() % cols, 0u);
    const eng::Vec2 l0 = m.positions[0], r0 = m.positions[cols - 1];
    EXPECT_LT(0.5f * (l0.y + r0.y), -0.05f) << "the strip does not reach back over the piece before";
    EXPECT_NEAR((r0 - l0).Length(), c.look.widthIn, 0.02f);
    // The last row ends on the exit with the exit width.
    const eng::Vec2 ln = m.positions[m.positions.size() - cols], rn = m.positions.back();
    EXPECT_NEAR((rn - ln).Length(), c.look.widthOut, 1e-3f);
    if (c.look.straight) {
      EXPECT_NEAR(0.5f * (ln.y + rn.y), c.look.length, 1e-3f);
    }
  }
}

// A narrowing piece squeezes only the surface between its kerbs: the edge bands keep their
// width from end to end, as on the even pieces either side, and no row is long enough for the
// picture to bend visibly at a triangle's diagonal.
TEST(RoadMesh, NarrowingPieceKeepsItsKerbsAtTheirRealWidth) {
  for (const auto& look : {Straight(6.0f, 1.0f, 3.5f, 2.4f), Straight(4.0f, 0.0f, 2.4f, 3.5f)}) {
    RoadMesh::Mesh m = RoadMesh::Build(look);
    ASSERT_EQ(m.columns, 4);
    const size_t rows = m.positions.size() / 4;
    ASSERT_GE(rows, 2u);
    for (size_t r = 0; r < rows; ++r) {
      const eng::Vec2* row = &m.positions[r * 4];
      EXPECT_NEAR((row[1] - row[0]).Length(), RoadMesh::EDGE_BAND, 1e-3f) << "row " << r;
      EXPECT_NEAR((row[3] - row[2]).Length(), RoadMesh::EDGE_BAND, 1e-3f) << "row " << r;
      // The band's picture is the same slice of the texture on every row.
      EXPECT_FLOAT_EQ(m.uvs[r * 4 + 1].x, m.uvs[1].x);
      if (r > 0) {
        EXPECT_LE(row[0].y - m.positions[(r - 1) * 4].y, 0.25f + 0.12f + 1e-3f) << "row " << r;
      }
    }
  }
  // Even pieces keep their two-column strip.
  EXPECT_EQ(RoadMesh::Build(Straight(5.0f, 0.0f, 3.5f, 3.5f)).columns, 2);
}

}  // namespace
