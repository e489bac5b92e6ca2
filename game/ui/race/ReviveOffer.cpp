/*
 * Advances an open offer by one frame; the remaining time stops at zero, where the offer closes
 * itself, so expiry is reported once.
 */
#include "game/ui/race/ReviveOffer.h"

#include <algorithm>

ReviveOffer::Step ReviveOffer::Advance(float dt) {
  Step s;
  if (!open) return s;
  videoTimCount = std::max(0.0f, videoTimCount - dt);
  countDownTime += dt;
  if (countDownTime >= 1.1f) {
    countDownTime = 0.0f;
    s.tick = true;
  }
  s.showNoThanks = videoTimCount <= 5.0f;
  if (videoTimCount <= 0.0f) {
    open = false;
    s.expired = true;
  }
  return s;
}
