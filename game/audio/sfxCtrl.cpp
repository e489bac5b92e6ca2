#include "game/audio/sfxCtrl.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/audio/AudioSystem.h"

sfxCtrl::sfxCtrl() : alive_(std::allocate_shared<bool>(eng::PoolAllocator<bool>{}, true)) {}

sfxCtrl::~sfxCtrl() {
  *alive_ = false;
  // An effect can also go with its whole tree (a scene being cleared); the list must not
  // keep a pointer to it. Only the address is compared.
  AudioSystem::RemoveEffect(gameObject());
}

bool sfxCtrl::Init() {
  if (!sfx) return false;
  AS = gameObject()->AddComponent<eng::AudioSource>();
  AS->SetClip(sfx);
  totalTime = 2.0f * sfx->length();
  AS->Play();
  return true;
}

void sfxCtrl::PauseSfx() {
  if (isPause) return;
  if (AS) AS->Pause();
  isPause = true;
}

void sfxCtrl::ResumeSfx() {
  if (!isPause) return;
  if (AS) AS->UnPause();
  isPause = false;
}

void sfxCtrl::Clear() {
  if (!*alive_) return;
  *alive_ = false;
  AudioSystem::RemoveEffect(gameObject());
  if (AS) AS->Stop();
  eng::Scene::Current().Destroy(gameObject());
}

void sfxCtrl::Update() {
  if (isPause || !*alive_) return;
  curTime += eng::Time::deltaTime();
  // Game time is a sum of float steps; a hair of slack ends the effect on the frame where
  // its lifetime is reached rather than one frame late.
  if (curTime + 1e-4f >= totalTime) Clear();
}
