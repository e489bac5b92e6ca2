#pragma once
// The level list overlay: the levels three to a row, passed levels with the cup of their best
// place, open levels with their number, locked ones with a lock. Choosing an open level makes
// it the current level and rebuilds the race behind the menu. It opens at the current level
// the first time and stays where the player left it afterwards.

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/framework/BasePanel.h"

class ListView;

class LevelPanel final : public BasePanel {
 public:
  /// Pictures, from the template: a locked level, an open level not passed yet, and the cups
  /// of first place, second place and any other place.
  std::string lockSprite;
  std::string noOpenSprite;
  std::vector<std::string> cupSprites;
  /// Optional: an open level not passed yet that is the current level.
  std::string curSprite;
  /// Borrowed, from the template.
  ListView* listView = nullptr;

  LevelPanel();

  void OnItemShow(eng::GameObject* item, int32_t index);
  void OnItemClick(eng::Button& button);
  void OnClose();
  void OnBackKeyEvent() { OnClose(); }

  /// Levels the list shows now (those of the level table with a record in the profile).
  static int32_t ListedLevels();
  /// The level a button of the list stands for, from its row's and its own names; -1 if none.
  static int32_t LevelOf(const eng::Button& button);

  void OnEnable() override;
  void OnDisable() override;
  void Read(const eng::Fields& f) override;
};
