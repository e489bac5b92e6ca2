#pragma once
// Small helpers shared by the AE86Widget source files (set-up, motion, towing, contacts);
// private to them.

#include <cstdint>

#include "engine/platform/Random.h"
#include "game/persistence/GameUser.h"
#include "game/race/RaceHud.h"

namespace ae86 {

constexpr float TWO_PI = 6.2831855f;
/// The finish slow motion's routine.
constexpr const char* FINISH_ROUTINE = "finish";

inline float Uniform(float a, float b) { return eng::Random::Range(a, b); }
inline int UniformInt(int a, int bExclusive) { return eng::Random::Range(int32_t(a), int32_t(bExclusive)); }
inline int ProfileGuideStep() { return GameUser::Instance().guideStep; }
/// The race HUD, or null when there is none (tests without screens).
inline RaceHud* Hud() { return RaceHud::Current(); }

}  // namespace ae86
