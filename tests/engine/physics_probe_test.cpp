// Probes decide touching as Box2D's own sensor contacts do: pairs of shapes are placed right
// at the edge of touching (found by bisection), a hair inside and outside it, and at plain
// distances, near the origin and far out, and every verdict is compared with the contact a
// real Box2D world makes for the same two fixtures.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/Lcg.h"

using eng::ShapesTouch;

namespace {

/// A fixed shape and a moving one, as sensors in a world of their own.
class Twin {
 public:
  Twin(const b2Shape& fixedShape, const b2Shape& movingShape, b2Vec2 at) : world_(b2Vec2(0, 0)) {
    b2BodyDef bd;
    bd.position = at;
    fixed_ = world_.CreateBody(&bd)->CreateFixture(Def(fixedShape));
    bd.type = b2_dynamicBody;
    moving_ = world_.CreateBody(&bd)->CreateFixture(Def(movingShape));
  }
  /// Whether the contact for piece `child` of the fixed shape touches, after a step.
  bool Touching(const b2Transform& xf, int32 child) {
    moving_->GetBody()->SetTransform(xf.p, xf.q.GetAngle());
    world_.Step(0.0f, 1, 1);
    for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
      int32 piece = c->GetFixtureA() == fixed_ ? c->GetChildIndexA() : c->GetChildIndexB();
      if (piece == child) return c->IsTouching();
    }

    return false;  // no contact: their fattened boxes do not even meet
  }
  b2Fixture* fixed() const { return fixed_; }
  b2Fixture* moving() const { return moving_; }

 private:
  static const b2FixtureDef* Def(const b2Shape& shape) {
    static b2FixtureDef fd;
    fd = b2FixtureDef();
    fd.shape = &shape;
    fd.isSensor = true;
    return &fd;
  }
  b2World world_;
  b2Fixture* fixed_ = nullptr;
  b2Fixture* moving_ = nullptr;
};

TEST(PhysicsProbeTest, VerdictsAtTheEdgeOfTouchingAreBox2DsOwn) {
  // The shapes a race has: a car's box and centre circle against road boxes, border
  // polylines, pickup circles and other cars.
  b2PolygonShape car;
  car.SetAsBox(0.33f, 0.7f);
  b2CircleShape centre;
  centre.m_radius = 0.08f;
  b2PolygonShape gate;
  gate.SetAsBox(2.1f, 0.3f, b2Vec2(0.2f, -0.1f), 0.4f);
  b2CircleShape pickup;
  pickup.m_radius = 0.6f;
  pickup.m_p.Set(0.3f, -0.2f);
  b2Vec2 border[5] = {{-3, 0}, {-1, 0.4f}, {0.5f, 0.2f}, {2, -0.6f}, {3.5f, -0.5f}};
  b2ChainShape chain;
  chain.CreateChain(border, 5, border[0], border[4]);

  struct Case {
    const char* name;
    const b2Shape* fixedShape;
    const b2Shape* movingShape;
  };
  const Case cases[] = {{"car/gate", &gate, &car},     {"car/border", &chain, &car},
                        {"car/pickup", &pickup, &car}, {"car/car", &car, &car},
                        {"centre/gate", &gate, &centre}, {"centre/border", &chain, &centre},
                        {"centre/pickup", &pickup, &centre}, {"centre/car", &car, &centre}};
  const b2Vec2 origins[] = {{0, 0}, {3000, -7000}, {-20000, 60000}};

  Lcg rng{2024};
  int compared = 0, touching = 0, nearEdge = 0;
  for (const b2Vec2& origin : origins) {
    for (const Case& c : cases) {
      Twin twin(*c.fixedShape, *c.movingShape, origin);
      const b2Transform fixedXf = twin.fixed()->GetBody()->GetTransform();
      const int32 pieces = c.fixedShape->GetChildCount();
      for (int trial = 0; trial < 60; ++trial) {
        const int32 child = static_cast<int32>(rng.Next() * static_cast<float>(pieces)) % pieces;
        // Along a random direction from a point of the fixed shape, find the distance where
        // touching ends, then look at both sides of it and further out.
        b2Vec2 start = origin;
        if (c.fixedShape == &chain) start += 0.5f * (border[child] + border[child + 1]);
        float dir = rng.Range(0.0f, 6.2831853f), turn = rng.Range(-3.14159f, 3.14159f);
        b2Vec2 away(std::cos(dir), std::sin(dir));
        auto placed = [&](float t) {
          b2Transform xf;
          xf.Set(start + t * away, turn);
          return xf;
        };
        float in = 0.0f, out = 6.0f;
        for (int k = 0; k < 40; ++k) {
          float mid = 0.5f * (in + out);
          (twin.Touching(placed(mid), child) ? in : out) = mid;
        }
        for (float t : {in, out, in - 1e-5f, out + 1e-5f, in - 1e-3f, out + 1e-3f, in - 0.02f,
                        out + 0.02f, 0.5f * in, out + 0.5f}) {
          bool expected = twin.Touching(placed(t), child);
          // Where the body really is: Box2D keeps the angle, not the rotation it was given.
          const b2Transform& xf = twin.moving()->GetBody()->GetTransform();
          bool got = ShapesTouch(*c.fixedShape, child, fixedXf, *c.movingShape, 0, xf);
          ASSERT_EQ(got, expected) << c.name << " at origin (" << origin.x << ", " << origin.y
                                   << ") piece " << child << " t " << t;
          ++compared;
          touching += expected;
          nearEdge += std::fabs(t - in) < 2e-5f || std::fabs(t - out) < 2e-5f;
        }
      }
    }
  }
  EXPECT_GT(compared, 10000);
  EXPECT_GT(touching, 3000);
  EXPECT_GT(nearEdge, 4000);
}

}  // namespace
