#pragma once
// The run history overlay: the finished ENDLESS runs, newest first, with date and score, or a
// note while there are none. Every opening starts at the newest run.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/ui/framework/BasePanel.h"

class ListView;

class HistoryPanel final : public BasePanel {
 public:
  /// Borrowed, from the template.
  eng::GameObject* labEmptyGo = nullptr;
  ListView* listView = nullptr;
  /// Three row colours and backgrounds, used in turn.
  std::vector<eng::Color> itemTitleColors;
  std::vector<std::string> itemBkgs;

  HistoryPanel();

  void OnItemShow(eng::GameObject* item, int32_t index);
  void OnClose();
  void OnBackKeyEvent() { OnClose(); }

  void OnEnable() override;
  void OnDisable() override;
  void Read(const eng::Fields& f) override;
};
