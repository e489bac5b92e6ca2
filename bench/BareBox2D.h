#pragma once
// The floor under the race step: a bare Box2D world shaped like the race's, with none of the
// game around it. Six car-sized box sensors on dynamic bodies are moved by SetTransform
// along a road of static chain sensors (each a road border of 8 points), then one zero-time
// step updates the contacts; that is how the game's physics moves its cars. What the race
// step costs beyond this is the game's own work.

#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

namespace bench {

class BareBox2D final {
 public:
  /// `chains` road borders, in pairs along a road running up the y axis.
  explicit BareBox2D(int chains) : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))) {
    world_->SetAllowSleeping(false);
    world_->SetContinuousPhysics(false);
    world_->SetAutoClearForces(false);
    const float pieceLen = 4.0f;
    for (int i = 0; i < chains; ++i) {
      const float side = (i % 2 == 0) ? -1.7f : 1.7f;
      const float y0 = pieceLen * static_cast<float>(i / 2);
      b2Vec2 pts[8];
      for (int k = 0; k < 8; ++k)
        pts[k].Set(side + 0.05f * std::sin(0.7f * static_cast<float>(k)), y0 + pieceLen * static_cast<float>(k) / 7.0f);
      b2BodyDef bd;
      bd.type = b2_staticBody;
      b2Body* body = world_->CreateBody(&bd);
      b2ChainShape chain;
      chain.CreateChain(pts, 8, pts[0], pts[7]);
      b2FixtureDef fd;
      fd.shape = &chain;
      fd.isSensor = true;
      body->CreateFixture(&fd);
    }
    roadLen_ = pieceLen * static_cast<float>(chains / 2);
    for (int c = 0; c < 6; ++c) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.position.Set(-1.2f + 0.5f * static_cast<float>(c), 2.0f * static_cast<float>(c));
      b2Body* body = world_->CreateBody(&bd);
      b2PolygonShape box;
      box.SetAsBox(0.4f, 0.8f);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.isSensor = true;
      body->CreateFixture(&fd);
      cars_.push_back(body);
    }
    world_->Step(0.0f, 1, 1);
  }

  /// One frame: every car moves on (10 units/s, weaving so it grazes the borders), then the
  /// contacts follow.
  void Step(float dt) {
    t_ += dt;
    for (size_t c = 0; c < cars_.size(); ++c) {
      const float fc = static_cast<float>(c);
      const float y = std::fmod(2.0f * fc + 10.0f * t_, roadLen_ - 4.0f);
      cars_[c]->SetTransform(b2Vec2(1.45f * std::sin(2.0f * t_ + fc), y), 0.3f * std::sin(t_ + fc));
    }
    world_->Step(0.0f, 1, 1);
  }

  int contacts() const { return world_->GetContactCount(); }

 private:
  std::unique_ptr<b2World> world_;
  std::vector<b2Body*> cars_;
  float roadLen_ = 0.0f;
  float t_ = 0.0f;
};

}  // namespace bench
