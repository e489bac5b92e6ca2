#pragma once
// The daily rewards overlay: the five days of the cycle as rows, the day being claimed
// animated, earlier days marked done, later ones waiting; one claim button. The menu opens it
// on the first visit of a new day of play, after raising the profile's day counter. It has no
// back-key handler: only the claim closes it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/ui/framework/BasePanel.h"

class ListView;

class DailyPanel final : public BasePanel {
 public:
  static constexpr int32_t maxIndex = 5;

  /// Borrowed, from the template.
  ListView* listView = nullptr;
  /// Entry 0 for days reached; entries 1 and 2 in turn for the days to come.
  std::vector<eng::Color> itemTitleColors;
  std::vector<std::string> itemBkgs;
  /// Zero-based day of the cycle claimed now, and the car offered on day 5 (-1: none).
  int32_t rewardDay = 0;
  int32_t carIndex = -1;

  DailyPanel();

  void OnItemShow(eng::GameObject* item, int32_t index);
  void OnClaim();

  void OnEnable() override;
  void Read(const eng::Fields& f) override;
};
