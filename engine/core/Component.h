#pragma once
// Base of every behaviour attached to a GameObject. All hooks are empty by default.
// Lifecycle: Awake once when the object first becomes active in the hierarchy; OnEnable /
// OnDisable on every change of "active and enabled"; Start once before the first Update;
// OnDestroy when the deferred destroy is carried out.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/BlockPool.h"

namespace eng {

class GameObject;
class Transform;
class Collider2D;
class Fields;
class Routine;

class Component {
 public:
  // Every component, of whatever type, comes from the recycled blocks (see BlockPool).
  ZORVAN_POOLED_ALLOCATION

  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  /// Borrowed; the owner outlives its components.
  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  /// True while the object is active in the hierarchy and this component is enabled.
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A component whose class keeps the empty Update or LateUpdate is seen to by the first
  // call: the scene leaves it out of that phase from then on.
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnApplicationPause(bool paused) {}

  /// Reads this component's fields from a template. Unknown keys are ignored.
  virtual void Read(const Fields& fields) {}

  // Routines run on this component; starting one under a running name stops the old one.
  // They stop when the object is deactivated or destroyed.
  void StartRoutine(std::string_view name, Routine routine);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  int updateSlot_ = -1;
  // Hooks found empty (Scene::IDLE_UPDATE, Scene::IDLE_LATE_UPDATE).
  uint8_t idle_ = 0;
  void LearnIdle(uint8_t hook);
};

}  // namespace eng

#include "engine/core/GameObject.h"

namespace eng {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
}  // namespace eng
