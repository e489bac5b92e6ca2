#pragma once
// A node of the scene tree: a name, activation, a transform, ordered children and
// components. Ownership runs down the tree (scene -> roots -> children -> components);
// everyone else borrows raw pointers, valid until the object is destroyed (deferred to
// the end of the frame). Use LifeToken() where a borrower may outlive the object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Transform.h"

namespace eng {

class Component;
class Scene;

// Whole cache lines, starting on one (the pool honours the alignment): see the layout below.
class alignas(64) GameObject final {
 public:
  // Components live in a pooled list, so objects made and dropped during a race (sound
  // effects, pooled copies) need nothing from the heap once the pools are warm.
  using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

  ZORVAN_POOLED_ALLOCATION

  explicit GameObject(std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  uint64_t id() const { return id_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  /// Re-parents; nullptr makes it a scene root. Keeps the world placement when asked.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  /// Takes ownership of a detached tree as the last child; it wakes if this object is active.
  GameObject* AddChild(std::unique_ptr<GameObject> child);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  /// Descendant by relative path "A/B" (inactive included); "" or "." is this object.
  GameObject* Find(std::string_view path);
  /// First descendant (depth first, this object included) with the given name.
  GameObject* FindDeep(std::string_view name, bool includeInactive = true);

  bool destroyPending() const { return destroyPending_; }
  /// Shared flag that turns false when the object is destroyed.
  std::shared_ptr<const bool> LifeToken() const { return alive_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Adopt(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  /// Adds a component made elsewhere (the template reader). Returns it, borrowed.
  Component* Adopt(std::unique_ptr<Component> component);
  const ComponentList& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  /// `c` as a T, or nullptr. A final class is matched by its exact type: one comparison
  /// instead of a cast that searches the class tree (contact handlers ask for the road piece
  /// above a collider many times a frame).
  template <class T, class C>
  static T* ComponentAs(C* c) {
    if constexpr (std::is_final_v<T>)
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  /// Appends every T on this object and its descendants, depth first in sibling order.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class Scene;

  void RefreshActivation(bool parentActive);
  void ComponentGoesLive(Component* c);
  void ComponentLeavesLive(Component* c, bool stopRoutines);
  void UpdateComponentLiveness(Component* c);
  bool inScene() const;
  friend class Component;

  // Laid out for a frame that finds most objects cold: the placement first (a kept world
  // placement in the first 64 bytes), then what marking a moved subtree stale walks (parent,
  // children), then what finding a component and the activation checks read; the name last.
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  ComponentList components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Scene* scene_ = nullptr;  // set on roots that belong to the scene
  std::shared_ptr<bool> alive_;
  uint64_t id_;
  std::string name_;
};

}  // namespace eng

#include "engine/core/Component.h"
