/*
 * Keeps ownership, activation and component liveness in step as the scene tree changes. Activation
 * flows down through RefreshActivation, which wakes components and passes them to
 * UpdateComponentLiveness; that moves them on or off the current scene's lists and fires the
 * matching hook. Hooks run in the middle of these steps and may change the same objects, so flags
 * are stored before a hook is called and read again after it.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Scene.h"

namespace eng {

namespace {
uint64_t g_nextId = 1;
}

GameObject::GameObject(std::string name)
    : transform_(this), alive_(std::allocate_shared<bool>(PoolAllocator<bool>{}, true)), id_(g_nextId++),
      name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, so that a child's OnDestroy can still reach its ancestors' components.
  while (!children_.empty()) children_.pop_back();
  Scene& scene = Scene::Current();
  for (auto& c : components_) {
    // A tree freed without passing through Scene::DestroyNow can still hold live components.
    // Forget then clears the scene's remaining raw pointers before components_ frees their
    // targets.
    if (c->live_) ComponentLeavesLive(c.get(), true);
    c->StopAllRoutines();
    scene.Forget(c.get());
  }
  transform_.Unnote();
  *alive_ = false;
}

bool GameObject::inScene() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_ != nullptr;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // A root has no parent flag to inherit, so belonging to the scene stands in for it;
  // SetActive(true) on a detached tree wakes nothing.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : inScene();
  RefreshActivation(parentActive);
}

void GameObject::RefreshActivation(bool parentActive) {
  bool now = activeSelf_ && parentActive && !destroyPending_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Hooks may add components or children; walk by index and re-read sizes.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now && !c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      if (!activeInHierarchy_) return;  // Awake deactivated us
    }
    UpdateComponentLiveness(c);
  }
  // Passes the member, not the local, because a hook above may have switched this object off or on
  // again.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivation(activeInHierarchy_);
}

void GameObject::UpdateComponentLiveness(Component* c) {
  // Disabling just the component leaves its routines running; they are stopped when the object
  // itself goes inactive.
  bool shouldLive = activeInHierarchy_ && c->enabled_;
  if (shouldLive && !c->live_) ComponentGoesLive(c);
  else if (!shouldLive && c->live_) ComponentLeavesLive(c, !activeInHierarchy_);
}

void GameObject::ComponentGoesLive(Component* c) {
  Scene& scene = Scene::Current();
  c->live_ = true;
  scene.RegisterLive(c);
  if (!c->started_) scene.PendingLive(c, true);
  c->OnEnable();
  // Comes after OnEnable, which may have disabled the component again; the entry is then marked
  // asleep. Going live twice before Start leaves two entries, but RunStart checks started_, so
  // Start runs once.
  if (!c->started_) scene.QueueStart(c);
}

void GameObject::ComponentLeavesLive(Component* c, bool stopRoutines) {
  c->live_ = false;
  Scene::Current().UnregisterLive(c);
  if (!c->started_) Scene::Current().PendingLive(c, false);
  if (stopRoutines) c->StopAllRoutines();
  c->OnDisable();
}

Component* GameObject::Adopt(std::unique_ptr<Component> component) {
  assert(component && !component->owner_);
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_) {
    c->awoken_ = true;
    c->Awake();
    if (c->owner_ == this) UpdateComponentLiveness(c);
  }
  return c;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (GameObject* g = newParent; g; g = g->parent_) {
    if (g == this) {
      assert(!"SetParent would make a cycle");
      return;
    }
  }
  // Read before Detach cuts the parent link that the world placement depends on.
  Vec3 pos = transform_.position();
  Vec3 euler = transform_.eulerAngles();
  Vec3 scale = transform_.lossyScale();

  Scene& scene = Scene::Current();
  std::unique_ptr<GameObject> self = scene.Detach(this);
  if (!self) return;  // not in the scene: detached trees are moved with Scene::Attach
  parent_ = newParent;
  transform_.Changed();
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    scene_ = &scene;
    scene.roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetEulerAngles(euler);
    Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3{1, 1, 1};
    // A zero parent scale cannot be divided out, so that axis keeps the world value: 6 under a
    // parent scale of 2 becomes 3, under 0 it stays 6.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  }
  RefreshActivation(newParent ? newParent->activeInHierarchy_ : true);
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
  assert(child && !child->parent_);
  GameObject* g = child.get();
  g->parent_ = this;
  g->transform_.Changed();
  children_.push_back(std::move(child));
  g->RefreshActivation(activeInHierarchy_);
  return g;
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : Scene::Current().roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = Scene::Current().SiblingsOf(this);
  int from = GetSiblingIndex();
  // GetSiblingIndex also answers 0 for an object missing from the list, hence the check of the
  // slot. It rules out an empty list too, which would give clamp reversed bounds.
  if (from >= static_cast<int>(list.size()) || list[static_cast<size_t>(from)].get() != this) return;
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto self = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  // The index applies after the removal, so it is the final place: moving A to 2 in A B C D gives
  // B C A D.
  list.insert(list.begin() + to, std::move(self));
}

// Each step takes the first child of that name and does not backtrack: if two children are called
// A and just the second holds B, "A/B" gives nullptr. So does ".." above the root.
GameObject* GameObject::Find(std::string_view path) {
  GameObject* g = this;
  while (!path.empty() && g) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      g = g->parent_;
      continue;
    }
    GameObject* next = nullptr;
    for (const auto& c : g->children_) {
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    g = next;
  }
  return g;
}

GameObject* GameObject::FindDeep(std::string_view name, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (name_ == name) return this;
  for (const auto& c : children_)
    if (GameObject* g = c->FindDeep(name, includeInactive)) return g;
  return nullptr;
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (owner_) owner_->UpdateComponentLiveness(this);
}

Transform& Component::transform() const { return owner_->transform(); }

// A component without its own Update lands here once and is then dropped from the walk. An
// override that calls this base version would be dropped as well and get no further updates.
void Component::Update() { LearnIdle(Scene::IDLE_UPDATE); }
void Component::LateUpdate() { LearnIdle(Scene::IDLE_LATE_UPDATE); }

void Component::LearnIdle(uint8_t hook) {
  idle_ |= hook;
  if (live_) Scene::Current().MarkIdle(updateSlot_, hook);
}

}  // namespace eng
