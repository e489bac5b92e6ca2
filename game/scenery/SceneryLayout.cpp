/*
 * Scatters items beside a road by testing one jittered candidate in each cell of a grid laid in
 * the segment's frame. Plan rejects a candidate by distance, density and bend first, then lets
 * Choose pick a kind and size, and finally tests it against its own margin, the neighbouring roads
 * and the items already there. Random numbers come from a generator seeded by the seed and the
 * cell, and clumping from noise on the same seed. Equal inputs therefore give an equal plan,
 * provided that the draws keep their order.
 */
#include "game/scenery/SceneryLayout.h"

#include <algorithm>
#include <cmath>

#include "game/scenery/RoadFootprint.h"

using eng::Vec2;

namespace {

// A small counter-based generator: each grid cell draws from its own stream, so what one cell
// decides never shifts the cells after it.
uint32_t Mix(uint32_t x) {
  // Each step can be undone, so different inputs never give the same output. Zero maps to zero,
  // which is why the constant added in Next matters.
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

struct CellRandom {
  uint32_t state;
  // The casts to unsigned let negative cell indices wrap in a defined way.
  CellRandom(uint32_t seed, int ix, int iy)
      : state(Mix(seed ^ Mix(static_cast<uint32_t>(ix) * 0x9E3779B1u + static_cast<uint32_t>(iy) * 0x85EBCA77u))) {}
  float Next() {
    state = Mix(state + 0x6D2B79F5u);
    // The top 24 bits fit a float exactly, so the result reaches 0 but never 1.
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// The value depends only on the seed and the grid corner, so neighbouring noise cells agree along
// their common edge.
float Lattice(uint32_t seed, int ix, int iy) {
  return static_cast<float>(Mix(seed * 31u + Mix(static_cast<uint32_t>(ix) * 73856093u ^ static_cast<uint32_t>(iy) * 19349663u)) >> 8) *
         (1.0f / 16777216.0f);
}

// Smooth value noise in 0..1 over the segment's frame: items gather in groves and leave
// clearings instead of spreading evenly.
float Clumps(uint32_t seed, float x, float y) {
  constexpr float SCALE = 4.5f;
  float fx = x / SCALE, fy = y / SCALE;
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
  // Smoothstep flattens the slope at cell borders, so no creases show there: x = 5.4 gives fx =
  // 1.2, tx = 0.2, which is eased to 0.104.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float a = Lattice(seed, ix, iy), b = Lattice(seed, ix + 1, iy);
  float c = Lattice(seed, ix, iy + 1), d = Lattice(seed, ix + 1, iy + 1);
  return eng::Mathf::LerpUnclamped(eng::Mathf::LerpUnclamped(a, b, tx), eng::Mathf::LerpUnclamped(c, d, tx), ty);
}

using Kind = SceneryLayout::Kind;

struct Pick {
  Kind kind;
  float size;
  float radius;
};

// Trackside furniture stands close to the road; everything else keeps further off.
constexpr float TRACKSIDE = 1.25f;

Pick Choose(LoadWidget::LoadType surface, float roadDistance, bool bend, CellRandom& rnd) {
  // Both numbers are drawn before any branch, so the shade drawn later in Plan comes from the same
  // place in the cell's stream whatever is chosen here.
  float r = rnd.Next();
  float s = rnd.Next();
  if (roadDistance < TRACKSIDE) {
    if (bend || r < 0.35f) return {SceneryLayout::TYRES, 0.8f, 0.42f};
    return {SceneryLayout::CONE, 0.5f, 0.27f};
  }
  // r picks the kind and s the size; what is left over falls through to a rock. On ordinary ground
  // r = 0.5 and s = 0.4 give a bush of size 0.9 and radius 0.45.
  switch (surface) {
    case LoadWidget::SAND:
      if (r < 0.6f) {
        float size = 0.8f + 0.45f * s;
        return {SceneryLayout::CACTUS, size, 0.5f * size};
      }
      break;
    case LoadWidget::ICE:
      if (r < 0.68f) {
        float size = 1.6f + 0.6f * s;
        return {SceneryLayout::PINE, size, 0.5f * size};
      }
      break;
    default:
      if (r < 0.45f) {
        float size = 1.6f + 0.8f * s;
        return {SceneryLayout::TREE, size, 0.5f * size};
      }
      if (r < 0.8f) {
        float size = 0.8f + 0.25f * s;
        return {SceneryLayout::BUSH, size, 0.5f * size};
      }
      break;
  }
  float size = 0.55f + 0.4f * s;  // rocks: the picture is 0.7 x 0.56 at size 0.7
  return {SceneryLayout::ROCK, size, 0.5f * size};
}

bool Overlaps(Vec2 p, float radius, const std::vector<SceneryLayout::Item>& items, size_t from) {
  for (size_t i = from; i < items.size(); ++i) {
    // Slight overlap is allowed: two items of radius 0.5 may stand 0.85 apart. Items before index
    // from are not tested.
    float min = (radius + items[i].radius) * 0.85f;
    if ((items[i].pos - p).SqrLength() < min * min) return true;
  }
  return false;
}

bool Overlaps(Vec2 p, float radius, const std::vector<SceneryLayout::Disc>& discs) {
  for (const auto& d : discs) {
    float min = (radius + d.radius) * 0.85f;
    if ((d.pos - p).SqrLength() < min * min) return true;
  }
  return false;
}

}  // namespace

const char* SceneryLayout::SpritePath(Kind kind) {
  switch (kind) {
    case TREE: return "sprites/decor/tree.svg";
    case BUSH: return "sprites/decor/bush.svg";
    case ROCK: return "sprites/decor/rock.svg";
    case CONE: return "sprites/decor/cone.svg";
    case TYRES: return "sprites/decor/tyre_stack.svg";
    case CACTUS: return "sprites/decor/cactus.svg";
    case PINE: return "sprites/decor/pine_snow.svg";
    default: return "sprites/decor/rock.svg";
  }
}

uint32_t SceneryLayout::SeedOf(std::string_view prefabPath) {
  uint32_t h = 2166136261u;
  for (char c : prefabPath) {
    // The cast makes bytes above 127 give the same seed whether char is signed or not.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

void SceneryLayout::Plan(const RoadFootprint& own, const Frame& frame, uint32_t seed,
                         const std::vector<const RoadFootprint*>& others,
                         const std::vector<Disc>& occupied, std::vector<Item>& out) {
  if (own.empty()) return;
  // Only items added by this call are tested through out; earlier ones must be passed in occupied
  // to be avoided.
  const size_t first = out.size();
  // The road's box in the segment's own frame, grown by the dressed band.
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (int i = 0; i < own.pieceCount(); ++i) {
    for (Vec2 w : own.piece(i).outline) {
      Vec2 d = w - frame.origin;
      // The dot products give local coordinates only if right and up are perpendicular unit
      // vectors; the candidate's position below is turned back on the same condition.
      Vec2 l{Vec2::Dot(d, frame.right), Vec2::Dot(d, frame.up)};
      lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
      hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
  }
  lo -= Vec2{BAND, BAND};
  hi += Vec2{BAND, BAND};
  // Whole cells covering the box, upper bound excluded: -7 to 7 gives x0 = -5 and x1 = 5, so cells
  // -5 to 4.
  const int x0 = static_cast<int>(std::floor(lo.x / CELL)), x1 = static_cast<int>(std::ceil(hi.x / CELL));
  const int y0 = static_cast<int>(std::floor(lo.y / CELL)), y1 = static_cast<int>(std::ceil(hi.y / CELL));

  for (int iy = y0; iy < y1; ++iy) {
    for (int ix = x0; ix < x1; ++ix) {
      CellRandom rnd(seed, ix, iy);
      float lx = (static_cast<float>(ix) + rnd.Range(0.1f, 0.9f)) * CELL;
      float ly = (static_cast<float>(iy) + rnd.Range(0.1f, 0.9f)) * CELL;
      float keep = rnd.Next();
      Vec2 p = frame.origin + frame.right * lx + frame.up * ly;
      // The limit must exceed BAND: a distant point then returns at most 6.5 and still fails the
      // band test.
      float d = own.Distance(p, BAND + 1.0f);
      if (d <= MARGIN || d > BAND) continue;
      // Dense by the road where a player looks, thinning out towards the band's edge, in clumps.
      float density = d < TRACKSIDE ? 0.16f : (0.12f + 0.6f * Clumps(seed, lx, ly)) * (1.0f - 0.35f * (d / BAND));
      // With d = 2.75 and a clump value of 0.5 the density is 0.42 * 0.825 = 0.3465, so a draw of
      // 0.3 stays and 0.4 is dropped.
      if (keep >= density) continue;
      if (own.InsideBend(p, 0.0f)) continue;
      // Matters only within TRACKSIDE, where Choose then gives tyre stacks and no cones. It is set
      // within 5.45 units beyond an arc's inner radius, measured from the post.
      bool bend = false;
      for (int i = 0; i < own.pieceCount() && !bend; ++i) {
        const auto& piece = own.piece(i);
        bend = piece.hasPost && (p - piece.post).Length() < piece.innerRadius + 3.2f + TRACKSIDE + 1.0f;
      }
      Pick pick = Choose(own.SurfaceNear(p), d, bend, rnd);
      // The margin is tested again now that the radius is known: a tree of size 2 has radius 1 and
      // needs a distance of 1.4.
      if (d < MARGIN + pick.radius) continue;
      bool foreign = false;
      for (const RoadFootprint* o : others) {
        if (!o || o == &own) continue;
        // Passing d as the limit lets the other road skip pieces that are no nearer; on a tie the
        // candidate stays with this segment.
        if (o->Distance(p, d) < d || o->InsideBend(p, 0.0f)) {
          foreign = true;
          break;
        }
      }
      if (foreign) continue;
      // Accepted items block later candidates, so the order of the cell loops is part of the
      // layout.
      if (Overlaps(p, pick.radius, out, first) || Overlaps(p, pick.radius, occupied)) continue;
      out.push_back(Item{pick.kind, p, pick.size, pick.radius, rnd.Range(0.88f, 1.0f)});
    }
  }
}
