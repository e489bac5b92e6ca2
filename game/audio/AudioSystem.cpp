/*
 * Plays sound effects by giving each one its own object under a shared parent. Init fills the clip
 * table and must run first; a play request then passes the switch, the optional throttle and the
 * clip lookup before its object joins the list of live effects. That list drives pause and resume,
 * and an effect leaves it through RemoveEffect, which sfxCtrl calls when it ends or is destroyed.
 */
#include "game/audio/AudioSystem.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/persistence/Storage.h"

bool AudioSystem::isSound = true;
std::map<std::string, const eng::AudioClip*, std::less<>> AudioSystem::allMusic;
double AudioSystem::lastPlayTime = 0.0;
AudioSystem AudioSystem::instance;

namespace {

// Game time is a sum of float frame steps, so "exactly 0.1 s later" can land a hair short
// of 0.1; a microsecond of slack keeps the throttle from refusing it.
constexpr double THROTTLE_SLACK = 1e-6;

}  // namespace

std::string AudioSystem::Format(std::string_view pattern, int n) {
  std::string out(pattern);
  // Only the first "{0}" is replaced; a pattern without one comes back unchanged.
  if (size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(n));
  return out;
}

void AudioSystem::Init() {
  allMusic.clear();
  for (const eng::Audio::FolderEntry& e : eng::Audio::LoadFolder(MUSIC_FOLDER))
    allMusic.emplace(e.name, e.clip);
  if (allMusic.empty())
    std::fprintf(stderr, "AudioSystem: no sound clips found in \"%s/\"; the game plays without sound\n",
                 MUSIC_FOLDER);
  // Just the exact text "true" switches the sound on.
  isSound = Storage::ReadConfig(Storage::TypeSound, "true") == "true";
  // The old parent is destroyed only while its token says it still exists. Resetting the token
  // afterwards makes Parent below create a new one.
  if (instance.sfxGoToken && *instance.sfxGoToken) eng::Scene::Current().Destroy(instance.sfxGo);
  instance.sfxGo = nullptr;
  instance.sfxGoToken.reset();
  instance.sfxs.clear();
  Parent();
}

// The token is tested before sfxGo is followed, because the pointer dangles once the object is
// gone. A parent already waiting for destruction is replaced too, so no new effect is attached to
// an object about to vanish.
eng::GameObject* AudioSystem::Parent() {
  // The parent can vanish with the scene (tests clear it); make a new one when it has.
  if (!instance.sfxGoToken || !*instance.sfxGoToken || instance.sfxGo->destroyPending()) {
    instance.sfxGo = eng::Scene::Current().CreateObject(SFX_PARENT);
    instance.sfxGo->transform().SetPosition({0.0f, 0.0f, 0.0f});
    instance.sfxGoToken = instance.sfxGo->LifeToken();
  }
  return instance.sfxGo;
}

SfxHandle AudioSystem::PlayOneShotEffect(std::string_view sound, bool needDelta, float defaultDelta) {
  if (!isSound) return {};
  if (needDelta) {
    const double t = eng::Time::time();
    // With a delta of 0.1 and a last start at 5.0, a call at 5.05 is refused and one at 5.1
    // passes. A refused call leaves lastPlayTime alone, so rapid calls cannot keep pushing the
    // next start back.
    if (t - lastPlayTime + THROTTLE_SLACK < defaultDelta) return {};
    lastPlayTime = t;
  }
  return playEffect(sound);
}

SfxHandle AudioSystem::playEffect(std::string_view sound) {
  if (!isSound) return {};
  eng::GameObject* go = eng::Scene::Current().CreateObject(std::string(sound), Parent());
  go->transform().SetPosition({0.0f, 0.0f, 0.0f});
  sfxCtrl* ctrl = go->AddComponent<sfxCtrl>();
  // An asset that is not a sound clip is found here with a null pointer; nothing is printed for
  // it, and Init below returns false.
  if (auto it = allMusic.find(sound); it != allMusic.end()) {
    ctrl->sfx = it->second;
  } else {
    // Lives for the whole run, so a missing name is reported once, however often it is played.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(sound)).second)
      std::fprintf(stderr, "AudioSystem: no sound clip named \"%.*s\" in \"%s/\"\n",
                   static_cast<int>(sound.size()), sound.data(), MUSIC_FOLDER);
  }
  if (ctrl->Init()) {
    instance.sfxs.push_back(go);
    return SfxHandle(ctrl);
  }
  // Nothing to play: the object would only sit there until its default lifetime ran out.
  eng::Scene::Current().Destroy(go);
  return {};
}

void AudioSystem::PauseSound() {
  if (!isSound) return;
  for (eng::GameObject* go : instance.sfxs)
    if (sfxCtrl* c = go->GetComponent<sfxCtrl>()) c->PauseSfx();
}

void AudioSystem::ResumeSound() {
  if (!isSound) return;
  for (eng::GameObject* go : instance.sfxs)
    if (sfxCtrl* c = go->GetComponent<sfxCtrl>()) c->ResumeSfx();
}

void AudioSystem::SwitchSound(bool open) {
  isSound = open;
  Storage::WriteConfig(Storage::TypeSound, open ? "true" : "false");
}

// Clear and the destructor of sfxCtrl both call this for the same object, so not finding it is
// normal and does nothing.
void AudioSystem::RemoveEffect(eng::GameObject* GO) {
  auto& list = instance.sfxs;
  if (auto it = std::find(list.begin(), list.end(), GO); it != list.end()) list.erase(it);
}
