#pragma once
// One playing sound effect: a component on its own object under the "sfx" parent, made by
// AudioSystem::playEffect. It plays its clip once at full volume and removes itself after
// twice the clip's length of game time (paused time does not count). Owners that keep the
// effect (the car's drift and speed-up sounds) hold an SfxHandle and may loop, pause,
// resume, re-volume or stop it through `AS`.

#include <memory>

#include "engine/core/Component.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

class sfxCtrl final : public eng::Component {
 public:
  sfxCtrl();
  ~sfxCtrl() override;

  /// The clip to play; nullptr when the asset is not a sound clip. Borrowed (clips live
  /// for the whole run).
  const eng::AudioClip* sfx = nullptr;
  /// Lifetime in seconds of game time; Init sets it to twice the clip's length.
  float totalTime = 10.0f;
  /// Game time played so far, pauses not counted.
  float curTime = 0.0f;
  bool isPause = false;
  /// The source that plays `sfx`; set by Init. Borrowed; lives as long as this effect.
  eng::AudioSource* AS = nullptr;

  /// Adds the source, sets the lifetime and starts playing; false when there is no clip.
  bool Init();
  /// Idempotent.
  void PauseSfx();
  /// Idempotent.
  void ResumeSfx();
  /// Forgets the effect and destroys its object (the sound stops now). Safe to call twice.
  void Clear();

  /// False once the effect was cleared or destroyed.
  bool alive() const { return *alive_; }
  std::shared_ptr<const bool> LifeToken() const { return alive_; }

  void Update() override;

 private:
  std::shared_ptr<bool> alive_;
};

/// A borrowed reference to an sfxCtrl that knows when the effect has ended: effects end on
/// their own, so every use goes through `if (handle)` first. Empty means "none".
class SfxHandle final {
 public:
  SfxHandle() = default;
  explicit SfxHandle(sfxCtrl* ctrl) : ctrl_(ctrl), alive_(ctrl ? ctrl->LifeToken() : nullptr) {}

  /// True while the effect lives.
  bool alive() const { return ctrl_ && alive_ && *alive_; }
  explicit operator bool() const { return alive(); }
  /// nullptr once the effect has ended.
  sfxCtrl* get() const { return alive() ? ctrl_ : nullptr; }
  sfxCtrl* operator->() const { return get(); }
  void reset() { *this = SfxHandle(); }

 private:
  sfxCtrl* ctrl_ = nullptr;
  std::shared_ptr<const bool> alive_;
};
