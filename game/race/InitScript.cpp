/*
 * Runs the start-up steps once, in a fixed order, then sets the game-centre flag from the running
 * platform. A static flag guards the sequence, so the UI root may call it again without effect.
 */
#include "game/race/InitScript.h"

#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "game/audio/AudioSystem.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"
#include "game/track/Cars.h"
#include "game/track/Levels.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/framework/UIManager.h"

int32_t InitScript::version = 1;
bool InitScript::isLoginGameCenter = false;
bool InitScript::alreadyInited = false;

void InitScript::InitAll() {
  if (alreadyInited) return;
  // Set before the steps run, so a nested call made by one of them returns at once.
  alreadyInited = true;

  // Multi-touch: eng::Input always reports every finger, so there is nothing to switch on.
  eng::Time::SetTargetFrameRate(60);
  UIManager::UpdateRandomState(-1);
  Storage::Init();
  Levels::Init();
  Cars::Init();
  Localization::Init();
  AudioSystem::Init();
  GameUser::ReadFromLocal();

  switch (eng::Platform::Current()) {
    case eng::RuntimePlatform::IPhonePlayer: isLoginGameCenter = true; break;
    case eng::RuntimePlatform::Android: isLoginGameCenter = false; break;
    // Other platforms keep the flag's initial false.
    default: break;
  }
}
