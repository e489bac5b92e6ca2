#pragma once
// A profile of its own for one test: while it lives, the game's data directory is a fresh
// temporary folder (preferences reloaded from it, storage ready); when it goes, the data
// directory is the default again and the folder is removed. Declare it before anything in the
// fixture that saves, so it goes last.

#include <string>

#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/persistence/Storage.h"
#include "tests/support/TempDataDir.h"

class ProfileDir final {
 public:
  explicit ProfileDir(const std::string& tag) : tmp_(tag) {
    if (tmp_.path().empty()) return;
    eng::Paths::SetDataDir(tmp_.str());
    eng::Prefs::Reload();
    Storage::Init();
  }
  ~ProfileDir() {
    eng::Paths::SetDataDir("");
    eng::Prefs::Reload();
  }
  ProfileDir(const ProfileDir&) = delete;
  ProfileDir& operator=(const ProfileDir&) = delete;

  /// False when the folder could not be made (the data directory is then left as it was).
  bool ok() const { return !tmp_.path().empty(); }
  /// The folder.
  std::string str() const { return tmp_.str(); }

 private:
  TempDataDir tmp_;
};
