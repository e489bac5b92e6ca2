#pragma once
// The garage overlay: every car of the car table in a recycling list, owned cars in colour
// with a select button (or the "in use" mark), the others as silhouettes with their price.
// A car is bought at its price, drawn at random for RANDOM_UNLOCK_STARS, or selected; the
// free-stars button grants VIDEO_ADD_STARS and then rests. When the player cannot pay, the
// free-stars button shakes with a "cry". The menu opens it over itself; closing rebuilds the
// race behind the menu with the car in use.

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/framework/BasePanel.h"

namespace eng {
class Button;
class GameObject;
class Label;
}  // namespace eng

class ListView;

class SkinsPanel final : public BasePanel {
 public:
  static constexpr int32_t VIDEO_ADD_STARS = 500;
  static constexpr int32_t RANDOM_UNLOCK_STARS = 1000;
  /// Throttle of the "cry" when the player cannot pay, seconds.
  static constexpr float CRY_THROTTLE = 0.8f;
  static constexpr float SHAKE_DEGREES = 15.0f;
  static constexpr float SHAKE_SECONDS = 1.0f;

  /// Borrowed, from the template: the free-stars button and the car list.
  eng::GameObject* videoTran = nullptr;
  ListView* listView = nullptr;
  /// Optional: the free-stars amount and the random unlock's price, written in the language's
  /// digit grouping.
  eng::Label* labVideoStars = nullptr;
  eng::Label* labRandomPrice = nullptr;
  /// When the free-stars button was last used, plus its rest; 0 at every start of the game.
  int32_t videoCountTim = 0;

  SkinsPanel();

  void OnItemShow(eng::GameObject* item, int32_t index);
  void OnUnlock(eng::Button& button);
  void OnSelect(eng::Button& button);
  void OnRandomUnlock();
  void OnVideoStars();
  void OnClose();
  void OnBackKeyEvent() { OnClose(); }
  void ShakeVideoGo();
  void OnShakeVideoGoComplete();

  void OnEnable() override;
  void OnDisable() override;
  void Read(const eng::Fields& f) override;

 private:
  /// The car position a row's button stands for, read back from the row's name; -1 if none.
  static int32_t RowIndexOf(const eng::Button& button);
  void ScrollToCentre(int32_t position);
  void AfterChange();
  /// The car position being bought while its row is refilled (-1 otherwise).
  int32_t justBought_ = -1;
};
