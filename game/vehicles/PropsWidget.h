#pragma once
// A pickup on the track (speed-up, star, level-up, finish). Every car takes each pickup once
// per activation; stars are the player's only. Contacts arrive through PropsListener on the
// pickup's trigger child.

#include <string>
#include <vector>

#include "game/race/Widget.h"

class AE86Widget;
namespace eng {
class GameObject;
}

class PropsWidget final : public Widget {
 public:
  enum PropsType { SPEEDUP = 0, STAR = 1, LEVELUP = 2, FINISH = 3 };

  std::string prefabPath;
  eng::GameObject* imgGo = nullptr;
  eng::GameObject* effectGo = nullptr;
  PropsType mType = SPEEDUP;
  std::vector<AE86Widget*> alreadyDoneList;

  /// The pickup handler: a car's trigger touched this pickup.
  void OnPropsTrigger(eng::Collider2D* other);
  void Clear(bool isRemove = false) override;
  void ScaleOut();
  void InitFromOther(PropsWidget* pre);

  void OnEnable() override;
  void Read(const eng::Fields& f) override;
};

/// On a pickup's trigger child: passes contacts on to the pickup.
class PropsListener final : public eng::Component {
 public:
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};
