/*
 * Saves a profile through the game's own storage by pointing the process's global state at the
 * given directory, then putting that state back.
 */
#include "tests/support/Profiles.h"

#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"

bool WriteTutorialDoneProfile(const std::string& dataDir) {
  eng::Paths::SetDataDir(dataDir);
  eng::Prefs::Reload();
  Storage::Init();
  GameUser user;
  // The tutorial's two hints (hold, then release) are done.
  user.guideStep = 2;
  GameUser::SetInstance(user);
  bool ok = GameUser::Save();
  // A default profile replaces the finished one, so later code in this process does not inherit
  // its guideStep.
  GameUser::SetInstance(GameUser{});
  eng::Paths::SetDataDir("");
  eng::Prefs::Reload();
  return ok;
}
