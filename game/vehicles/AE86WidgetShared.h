#pragma once
// Small helpers shared by the AE86Widget source files (set-up, motion, towing, contacts);
// private to them.

#include <cstdint>

#include "engine/platform/Random.h"
#include "game/persistence/GameUser.h"
#include "game/ui/race/GamePanel.h"

namespace ae86 {

constexpr float TWO_PI = 6.2831855f;

inline float Uniform(float a, float b) { return eng::Random::Range(a, b); }
inline int UniformInt(int a, int bExclusive) { return eng::Random::Range(int32_t(a), int32_t(bExclusive)); }
inline int ProfileGuideStep() { return GameUser::Instance().guideStep; }
/// The race HUD, or null when there is none (tests without screens).
inline GamePanel* Hud() { return GamePanel::selfInstance; }

}  // namespace ae86
