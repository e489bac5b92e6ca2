#pragma once
// The five-star rate prompt the result screens open now and then. One to four stars light
// up to the one tapped, the choice is reported as an analytics event, and a short thank-you
// plays before the prompt closes; five stars close it and open the store's rating page.
// "Not now" closes it without a sound. The back key does nothing here.

#include <string>
#include <vector>

#include "game/ui/framework/BasePanel.h"

namespace eng {
class Image;
}

class RatePanel final : public BasePanel {
 public:
  /// Value of "AnimState" for the thank-you animation, which calls AfterRate at its end.
  static constexpr int32_t THANKS_ANIM = 2;
  /// Real seconds after which the prompt closes itself should the thank-you never end.
  static constexpr float THANKS_TIMEOUT = 3.0f;

  /// Picture of a lit star.
  std::string yellowStar;
  /// The five star images, left to right. Borrowed from the template.
  std::vector<eng::Image*> starList;

  RatePanel();

  /// A tap on one of `starList`.
  void OnStar(eng::Image* img);
  void OnClose();
  void AfterRate();

  void Read(const eng::Fields& f) override;
  void Awake() override;
  void OnEnable() override;

 private:
  eng::Routine ThanksTimeout();
  /// The star pictures as the template has them (unlit).
  std::vector<std::string> unlit_;
  bool thanking_ = false;
};
