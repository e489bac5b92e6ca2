/*
 * Holds the menu's decisions apart from its widgets: new day, car offer, mode tip, mode switch,
 * record text and leaving. Those that change the profile save it before they return, so a one-time
 * answer is not given twice.
 */
#include "game/ui/menu/MenuRules.h"

#include "engine/app/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "game/bridge/PellixAds.h"
#include "game/persistence/GameUser.h"
#include "game/track/CarInfo.h"
#include "game/ui/framework/TextFormat.h"
#include "game/ui/menu/CarShop.h"

std::string MenuRules::Today() { return eng::Clock::LocalNow().Format(GameUser::DAY_FORMAT); }

bool MenuRules::EnterDay(GameUser& user, const std::string& today) {
  if (user.dateStr == today) return false;
  // Any change of the day counts, however many hours or days have passed.
  user.dateStr = today;
  user.keepPlayTims += 1;
  GameUser::Save();
  return true;
}

const CarInfo* MenuRules::CarToOffer(int32_t againButton, const GameUser& user,
                                     const std::vector<CarInfo>& cars) {
  // The offer needs at least one use of "again" and ends for good once hasShowCars is set.
  if (againButton <= 0 || user.hasShowCars) return nullptr;
  // The first match in table order wins, not the cheapest; a price equal to the stars held is
  // affordable.
  for (const CarInfo& car : cars) {
    if (!CarShop::Owns(user, car.carCode) && car.spendNum <= user.keepStars) return &car;
  }
  return nullptr;
}

bool MenuRules::TakeModeTip(GameUser& user, int32_t levelPlayTimes) {
  // Two level results give no tip, the third does, and the stored flag prevents a repeat.
  if (user.hasShowMode || levelPlayTimes < 3) return false;
  user.hasShowMode = true;
  GameUser::Save();
  return true;
}

GameDrift::GameMode MenuRules::SwitchMode(GameUser& user, GameDrift::GameMode raceMode) {
  // Toggles the mode passed in, not the one stored in the profile.
  user.gameMode = raceMode == GameDrift::ENDLESS ? GameDrift::LEVEL : GameDrift::ENDLESS;
  GameUser::Save();
  return user.gameMode;
}

std::string MenuRules::RecordText(int64_t record) {
  // A negative record means none yet and shows "--"; a score of 0 is a real one and shows as a
  // number.
  return record < 0 ? std::string("--") : TextFormat::N0(record);
}

void MenuRules::LeaveGame() {
  // The profile is saved with every change; saving it once more costs one write and makes
  // sure the store holds what the player sees.
  GameUser::Save();
  eng::Prefs::Save();
  if (eng::Platform::Current() == eng::RuntimePlatform::Android) {
    // On Android the exit is handed to the plugin, so Quit is not called here.
    PellixAds::invokeAds(PellixAds::IA_EXIT_GAME);
    return;
  }
  // On iPhone the data is saved but the app stays open.
  if (eng::Platform::Current() == eng::RuntimePlatform::IPhonePlayer) return;
  if (eng::Application* app = eng::Application::Current()) app->Quit();
}
