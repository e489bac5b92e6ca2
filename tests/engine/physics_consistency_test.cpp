// A long random run (moves, fast jumps, activation and deactivation of bodies and fixed
// shapes, colliders switched off and on) checking after every step that each object's
// event stream is well formed and agrees with the geometry: an object is "inside" a pair
// exactly while the two shapes overlap. Each car carries a small circle on a child object,
// as the game's cars do, seen against the fixed boxes, the other cars' boxes and circles;
// slanted fixed borders (polylines) are seen by the cars' boxes and circles.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "tests/support/Lcg.h"
#include "tests/support/SceneReset.h"

using namespace eng;

namespace {

/// Keeps what its object has been told about each other collider, and flags any event
/// that does not fit (an enter while inside, a stay or exit while outside).
class Tracker : public Component {
 public:
  std::map<Collider2D*, bool> inside;
  std::vector<std::string>* faults = nullptr;
  void OnTriggerEnter2D(Collider2D* o) override {
    if (inside[o]) Fault("enter while inside");
    inside[o] = true;
  }
  void OnTriggerStay2D(Collider2D* o) override {
    if (!inside[o]) Fault("stay while outside");
  }
  void OnTriggerExit2D(Collider2D* o) override {
    if (!inside[o]) Fault("exit while outside");
    inside[o] = false;
  }
  // Leaving, an object hears nothing more of its contacts: it forgets them.
  void OnDisable() override { inside.clear(); }

 private:
  void Fault(const char* what) {
    faults->push_back(gameObject()->name() + ": " + what);
  }
};

struct Box {
  GameObject* obj;
  BoxCollider2D* col;
  Tracker* tracker;
  Vec2 half;
};

bool Overlap(const Box& a, const Box& b, float margin) {
  Vec2 pa = a.obj->transform().position().xy(), pb = b.obj->transform().position().xy();
  return std::fabs(pa.x - pb.x) < a.half.x + b.half.x + margin &&
         std::fabs(pa.y - pb.y) < a.half.y + b.half.y + margin;
}

struct Circle {
  GameObject* obj;
  CircleCollider2D* col;
  Tracker* tracker;
  float radius;
};

/// How far the circle's centre lies outside the box (0 inside it), less the radius.
float Gap(const Circle& c, const Box& b) {
  Vec2 d = c.obj->transform().position().xy() - b.obj->transform().position().xy();
  float dx = std::max(std::fabs(d.x) - b.half.x, 0.0f), dy = std::max(std::fabs(d.y) - b.half.y, 0.0f);
  return std::sqrt(dx * dx + dy * dy) - c.radius;
}
float SegmentPointDistance(Vec2 a, Vec2 b, Vec2 p) {
  Vec2 d = b - a;
  float t = std::clamp(Vec2::Dot(p - a, d) / Vec2::Dot(d, d), 0.0f, 1.0f);
  return (a + d * t - p).Length();
}
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  auto side = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  return side(a, b, c) * side(a, b, d) < 0.0f && side(c, d, a) * side(c, d, b) < 0.0f;
}

/// A fixed border: a polyline in world coordinates.
struct Border {
  GameObject* obj;
  EdgeCollider2D* col;
  Tracker* tracker;
  std::vector<Vec2> points;
};

/// The distance from the box to the nearest piece of the border (0 where they cross).
float Gap(const Box& box, const Border& border) {
  Vec2 c = box.obj->transform().position().xy(), h = box.half;
  Vec2 corners[4] = {c + Vec2{-h.x, -h.y}, c + Vec2{h.x, -h.y}, c + Vec2{h.x, h.y}, c + Vec2{-h.x, h.y}};
  auto inside = [&](Vec2 p) { return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y; };
  float best = 1e9f;
  for (size_t i = 0; i + 1 < border.points.size(); ++i) {
    Vec2 a = border.points[i], b = border.points[i + 1];
    if (inside(a) || inside(b)) return 0.0f;
    for (int k = 0; k < 4; ++k) {
      if (SegmentsCross(a, b, corners[k], corners[(k + 1) % 4])) return 0.0f;
      best = std::min(best, SegmentPointDistance(a, b, corners[k]));
    }
    for (Vec2 p : {a, b}) {
      float dx = std::max(std::fabs(p.x - c.x) - h.x, 0.0f), dy = std::max(std::fabs(p.y - c.y) - h.y, 0.0f);
      best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
  }
  return best;
}
float Gap(const Circle& n, const Border& border) {
  Vec2 p = n.obj->transform().position().xy();
  float best = 1e9f;
  for (size_t i = 0; i + 1 < border.points.size(); ++i)
    best = std::min(best, SegmentPointDistance(border.points[i], border.points[i + 1], p));
  return best - n.radius;
}

float Gap(const Circle& a, const Circle& b) {
  return (a.obj->transform().position().xy() - b.obj->transform().position().xy()).Length() -
         a.radius - b.radius;
}

/// The scene's origin: at the world's origin, and far out, where a float holds a coordinate
/// to about a four-thousandth (a long race runs that far).
class PhysicsConsistencyTest : public ::testing::TestWithParam<Vec2> {};

TEST_P(PhysicsConsistencyTest, RandomRunAgreesWithGeometry) {
  const Vec2 o = GetParam();
  ResetEngineState();
  std::vector<std::string> faults;
  Lcg rng{12345};

  std::vector<Box> fixed, cars;
  auto make = [&](const std::string& name, bool body, Vec2 size) {
    GameObject* g = Scene::Current().CreateObject(name);
    g->transform().SetPosition({o.x + rng.Range(-6, 6), o.y + rng.Range(-6, 6), 0});
    if (body) g->AddComponent<Rigidbody2D>();
    auto* col = g->AddComponent<BoxCollider2D>();
    col->SetSize(size);
    auto* tr = g->AddComponent<Tracker>();
    tr->faults = &faults;
    return Box{g, col, tr, size * 0.5f};
  };
  for (int i = 0; i < 16; ++i)
    fixed.push_back(make("fixed" + std::to_string(i), false, {rng.Range(0.3f, 3), rng.Range(0.3f, 3)}));
  for (int i = 0; i < 6; ++i) cars.push_back(make("car" + std::to_string(i), true, {0.8f, 1.6f}));
  std::vector<Border> borders;
  for (int i = 0; i < 4; ++i) {
    GameObject* g = Scene::Current().CreateObject("border" + std::to_string(i));
    std::vector<Vec2> pts;
    Vec2 p{o.x + rng.Range(-6, 6), o.y + rng.Range(-6, 6)};
    for (int k = 0; k < 4; ++k) {
      pts.push_back(p);
      p += Vec2{rng.Range(-3, 3), rng.Range(-3, 3)};
    }
    auto* col = g->AddComponent<EdgeCollider2D>();
    col->SetPoints(pts);
    auto* tr = g->AddComponent<Tracker>();
    tr->faults = &faults;
    borders.push_back(Border{g, col, tr, pts});
  }
  std::vector<Circle> noses;
  for (Box& c : cars) {
    GameObject* g = Scene::Current().CreateObject(c.obj->name() + "/nose", c.obj);
    g->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto* col = g->AddComponent<CircleCollider2D>();
    col->SetRadius(0.3f);
    auto* tr = g->AddComponent<Tracker>();
    tr->faults = &faults;
    noses.push_back(Circle{g, col, tr, 0.3f});
  }

  // Skip pairs this close to touching: Box2D's polygon skin makes the exact edge fuzzy.
  constexpr float FUZZ = 0.05f;
  int checked = 0, overlaps = 0, circleChecks = 0, circleOverlaps = 0;
  // One side's view of a circle pair against the gap between the shapes (Box2D's polygons
  // carry a skin of 0.01); pairs within the fuzz of touching are skipped.
  auto checkCircle = [&](int frame, const Tracker* viewer, const GameObject* viewerObj,
                         Collider2D* other, bool live, float gap, const std::string& what) {
    bool sees = viewerObj->activeInHierarchy() && viewer->inside.count(other) && viewer->inside.at(other);
    if (!live) {
      EXPECT_FALSE(sees) << "frame " << frame << " " << what;
      return;
    }
    if (std::fabs(gap) < FUZZ) return;
    EXPECT_EQ(sees, gap < 0.0f) << "frame " << frame << " " << what << " gap " << gap;
    ++circleChecks;
    circleOverlaps += gap < 0.0f;
  };
  for (int frame = 0; frame < 600; ++frame) {
    for (Box& c : cars) {
      float r = rng.Next();
      Vec2 p = c.obj->transform().position().xy();
      if (r < 0.7f) p += Vec2{rng.Range(-0.3f, 0.3f), rng.Range(-0.3f, 0.3f)};
      else if (r < 0.85f) p = {o.x + rng.Range(-6, 6), o.y + rng.Range(-6, 6)};  // a fast jump
      c.obj->GetComponent<Rigidbody2D>()->SetPosition(
          {std::clamp(p.x, o.x - 7.0f, o.x + 7.0f), std::clamp(p.y, o.y - 7.0f, o.y + 7.0f)});
    }
    // Now and then something leaves or comes back, or a collider is switched.
    for (Circle& n : noses) {
      float r = rng.Next();
      if (!n.col->enabled()) {
        if (r < 0.2f) n.col->SetEnabled(true);
      } else if (r < 0.02f) {
        n.col->SetEnabled(false);
      }
    }
    for (Border& b : borders) {
      float r = rng.Next();
      if (!b.obj->activeSelf()) {
        if (r < 0.2f) b.obj->SetActive(true);
      } else if (r < 0.02f) {
        b.obj->SetActive(false);
      }
    }
    for (std::vector<Box>* group : {&fixed, &cars}) {
      for (Box& b : *group) {
        float r = rng.Next();
        if (!b.obj->activeSelf()) {
          if (r < 0.2f) b.obj->SetActive(true);
        } else if (!b.col->enabled()) {
          if (r < 0.2f) b.col->SetEnabled(true);
        } else if (r < 0.02f) {
          b.obj->SetActive(false);
        } else if (r < 0.03f) {
          b.col->SetEnabled(false);
        } else if (r < 0.035f) {
          b.obj->transform().SetPosition({o.x + rng.Range(-6, 6), o.y + rng.Range(-6, 6), 0});
        }
      }
    }
    Physics::Step(1.0f / 60.0f);
    ASSERT_TRUE(faults.empty()) << "frame " << frame << ": " << faults.front();

    // The car's view of each fixed box, and the box's view of the car, match the geometry.
    for (Box& c : cars) {
      for (Box& f : fixed) {
        bool live = c.col->isActiveAndEnabled() && f.col->isActiveAndEnabled();
        bool carSees = c.obj->activeInHierarchy() && c.tracker->inside[f.col];
        bool boxSees = f.obj->activeInHierarchy() && f.tracker->inside[c.col];
        if (!live) {
          // A switched-off collider's contacts have ended for both sides.
          EXPECT_FALSE(carSees) << "frame " << frame << " " << c.obj->name() << "/" << f.obj->name();
          EXPECT_FALSE(boxSees) << "frame " << frame << " " << f.obj->name() << "/" << c.obj->name();
          continue;
        }
        if (Overlap(c, f, FUZZ) != Overlap(c, f, -FUZZ)) continue;
        bool overlap = Overlap(c, f, 0.0f);
        EXPECT_EQ(carSees, overlap) << "frame " << frame << " " << c.obj->name() << "/" << f.obj->name();
        EXPECT_EQ(boxSees, overlap) << "frame " << frame << " " << f.obj->name() << "/" << c.obj->name();
        ++checked;
        overlaps += overlap;
      }
    }
    // Each circle against the fixed boxes, the other cars' boxes and the other circles, seen
    // from both sides.
    for (size_t i = 0; i < noses.size(); ++i) {
      Circle& n = noses[i];
      for (std::vector<Box>* group : {&fixed, &cars}) {
        for (Box& b : *group) {
          if (b.obj == n.obj->parent()) continue;  // its own body
          bool live = n.col->isActiveAndEnabled() && b.col->isActiveAndEnabled();
          float gap = Gap(n, b);
          const std::string what = n.obj->name() + "/" + b.obj->name();
          checkCircle(frame, n.tracker, n.obj, b.col, live, gap, what);
          checkCircle(frame, b.tracker, b.obj, n.col, live, gap, what + " (other side)");
        }
      }
      for (Border& b : borders) {
        bool live = n.col->isActiveAndEnabled() && b.col->isActiveAndEnabled();
        const std::string what = n.obj->name() + "/" + b.obj->name();
        checkCircle(frame, n.tracker, n.obj, b.col, live, Gap(n, b), what);
        checkCircle(frame, b.tracker, b.obj, n.col, live, Gap(n, b), what + " (other side)");
      }
      for (size_t j = i + 1; j < noses.size(); ++j) {
        Circle& m = noses[j];
        bool live = n.col->isActiveAndEnabled() && m.col->isActiveAndEnabled();
        float gap = Gap(n, m);
        const std::string what = n.obj->name() + "/" + m.obj->name();
        checkCircle(frame, n.tracker, n.obj, m.col, live, gap, what);
        checkCircle(frame, m.tracker, m.obj, n.col, live, gap, what + " (other side)");
      }
    }
    // The cars' boxes against the borders.
    for (Box& c : cars) {
      for (Border& b : borders) {
        bool live = c.col->isActiveAndEnabled() && b.col->isActiveAndEnabled();
        const std::string what = c.obj->name() + "/" + b.obj->name();
        float gap = Gap(c, b);
        // Inside the box counts as touching: the gap is 0 there, never below.
        if (gap == 0.0f) gap = -1.0f;
        checkCircle(frame, c.tracker, c.obj, b.col, live, gap, what);
        checkCircle(frame, b.tracker, b.obj, c.col, live, gap, what + " (other side)");
      }
    }
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(checked, 30000);
  EXPECT_GT(overlaps, 1000);
  EXPECT_GT(circleChecks, 50000);
  EXPECT_GT(circleOverlaps, 1000);
  ResetEngineState();
}

INSTANTIATE_TEST_SUITE_P(Origins, PhysicsConsistencyTest,
                         ::testing::Values(Vec2{0.0f, 0.0f}, Vec2{3000.0f, -7000.0f}));

}  // namespace
