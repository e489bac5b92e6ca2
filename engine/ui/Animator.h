#pragma once
// Plays keyframed clips on an interface element and the elements below it. States are
// chosen by the integer parameter "AnimState" (each state names the value that selects it);
// a change of the parameter takes effect at the animator's next update (LateUpdate), and
// the new state's clip starts from its beginning. A clip animates anchored position,
// scale, rotation, colour and alpha of objects addressed by relative path, with the tweens'
// eases between keys, and fires events: at their time in the clip the animator calls
// OnAnimationEvent(name) on the first AnimationEventReceiver on its object or its parents
// (a panel: the entry clip's last event is "OnAfterAnimIn").
//
// With `realTime` the clips run on unscaled time (pause and result screens animate while
// the race is frozen). Becoming active restarts the state the parameter selects.
// Clips are read from the template once; playing allocates nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace eng {

class GameObject;

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(std::string_view name) = 0;
};

enum class AnimProperty { Position, Scale, Rotation, Color, Alpha };

struct AnimKey {
  float time = 0.0f;
  /// Up to four values: position and scale use x, y; rotation x; colour r, g, b, a; alpha x.
  float value[4] = {0, 0, 0, 0};
  /// The ease from the previous key to this one.
  EaseType ease = EaseType::Linear;
};

struct AnimTrack {
  std::string path;  // relative to the animator's object; "" is the object itself
  AnimProperty property = AnimProperty::Position;
  std::vector<AnimKey> keys;  // ascending time
  GameObject* target = nullptr;  // resolved when the template is read
  /// The target's component the property lives on (its RectTransform, or its Graphic for a
  /// colour), found the first time the track is applied: a finished clip is applied again
  /// every frame, and looking it up each time walked the target's component list.
  /// Components are never removed from an object, so it stays good while the target lives.
  Component* part = nullptr;
};

struct AnimEvent {
  float time = 0.0f;
  std::string function;
};

struct AnimClip {
  float length = 0.0f;
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  // ascending time
};

struct AnimatorState {
  std::string name;
  int when = 0;  // the "AnimState" value that selects this state
  AnimClip clip;
};

class Animator final : public Component {
 public:
  static constexpr const char* ANIM_STATE = "AnimState";

  bool realTime = false;
  std::vector<AnimatorState> states;

  /// Only "AnimState" exists; other names are ignored (get returns 0).
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  /// Length in seconds of the current state's clip (layer 0). Before a pending change of
  /// "AnimState" is applied this is still the old state's length.
  float GetCurrentStateLength() const;
  /// Name of the current state ("" when none).
  const std::string& currentStateName() const;
  /// Seconds into the current state.
  float stateTime() const { return time_; }

  /// Applies a pending parameter change and advances the clip by `dt` seconds.
  void Step(float dt);
  /// Samples the current state at its current time onto the targets.
  void Sample();

  void OnEnable() override;
  void LateUpdate() override;
  void Read(const Fields& f) override;

 private:
  int Find(int value) const;
  void Enter(int stateIndex);
  void FireEvents(float from, float to);
  int param_ = 0;
  int current_ = -1;
  float time_ = 0.0f;
};

}  // namespace eng
