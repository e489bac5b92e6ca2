#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"

namespace eng {

Scene& Scene::Current() {
  // Never destroyed: other singletons (routines, physics, audio) may still be torn down
  // after it. The Application clears the scene explicitly at shutdown.
  static Scene* scene = new Scene;
  return *scene;
}

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  return Attach(CreateDetached(std::move(name)), parent);
}

std::unique_ptr<GameObject> Scene::CreateDetached(std::string name) {
  return std::make_unique<GameObject>(std::move(name));
}

GameObject* Scene::Attach(std::unique_ptr<GameObject> tree, GameObject* parent) {
  assert(tree && !tree->parent_);
  GameObject* g = tree.get();
  if (parent) {
    parent->AddChild(std::move(tree));
  } else {
    g->scene_ = this;
    roots_.push_back(std::move(tree));
    g->RefreshActivation(true);
  }
  return g;
}

std::vector<std::unique_ptr<GameObject>>& Scene::SiblingsOf(GameObject* obj) {
  return obj->parent_ ? obj->parent_->children_ : roots_;
}

std::unique_ptr<GameObject> Scene::Detach(GameObject* obj) {
  auto& list = SiblingsOf(obj);
  auto it = std::find_if(list.begin(), list.end(), [obj](auto& p) { return p.get() == obj; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  if (obj->parent_) obj->parent_->transform_.ForgetFresh(&obj->transform_);
  obj->parent_ = nullptr;
  obj->transform_.Changed();
  return self;
}

void Scene::Destroy(GameObject* obj) {
  if (!obj || obj->destroyPending_) return;
  obj->destroyPending_ = true;
  pendingDestroy_.emplace_back(obj, obj->LifeToken());
}

void Scene::DestroyNow(GameObject* obj, bool free) {
  // Leave the hierarchy's active state first (OnDisable), then OnDestroy, then free.
  obj->destroyPending_ = true;
  obj->RefreshActivation(false);
  // A list per nesting level (an OnDestroy may destroy another object at once), kept for
  // reuse so that destroying asks the heap for nothing.
  if (destroyDepth_ == destroyLists_.size()) destroyLists_.emplace_back();
  std::vector<Component*>& all = destroyLists_[destroyDepth_++];
  all.clear();
  obj->GetComponentsInChildren<Component>(all, true);
  for (Component* c : all) {
    c->StopAllRoutines();
    if (c->awoken_) c->OnDestroy();
  }
  --destroyDepth_;
  std::unique_ptr<GameObject> owned = Detach(obj);
  if (free) owned.reset();
  else (void)owned.release();  // left to the system with the whole process
}

void Scene::DestroyImmediate(GameObject* obj) {
  if (obj) DestroyNow(obj);
}

void Scene::Clear() { ClearObjects(true); }

void Scene::Abandon() { ClearObjects(false); }

void Scene::ClearObjects(bool free) {
  pendingDestroy_.clear();
  // Every object leaves the active hierarchy before any is freed, so OnDisable hooks may
  // still reach the other objects of the scene they point at.
  for (size_t i = roots_.size(); i-- > 0;) {
    roots_[i]->destroyPending_ = true;
    roots_[i]->RefreshActivation(false);
  }
  while (!roots_.empty()) DestroyNow(roots_.back().get(), free);
  pendingStart_.clear();
  startDue_ = false;
  live_.clear();
  idle_.clear();
  holes_ = 0;
  updates_ = {};
  lateUpdates_ = {};
}

GameObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
  for (const auto& r : roots_)
    if (GameObject* g = r->FindDeep(name, includeInactive)) return g;
  return nullptr;
}

void Scene::RegisterLive(Component* c) {
  const auto slot = static_cast<uint32_t>(live_.size());
  c->updateSlot_ = static_cast<int>(slot);
  live_.push_back(c);
  idle_.push_back(c->idle_);
  if (!(c->idle_ & IDLE_UPDATE)) updates_.entries.push_back({c, slot});
  if (!(c->idle_ & IDLE_LATE_UPDATE)) lateUpdates_.entries.push_back({c, slot});
}

void Scene::MarkIdle(int slot, uint8_t hook) {
  if (slot < 0 || static_cast<size_t>(slot) >= idle_.size()) return;
  uint8_t& idle = idle_[static_cast<size_t>(slot)];
  const uint8_t fresh = hook & ~idle;
  if (fresh & IDLE_UPDATE) updates_.Drop(static_cast<uint32_t>(slot));
  if (fresh & IDLE_LATE_UPDATE) lateUpdates_.Drop(static_cast<uint32_t>(slot));
  idle |= hook;
}

void Scene::UnregisterLive(Component* c) {
  if (c->updateSlot_ >= 0 && c->updateSlot_ < static_cast<int>(live_.size()) &&
      live_[static_cast<size_t>(c->updateSlot_)] == c) {
    live_[static_cast<size_t>(c->updateSlot_)] = nullptr;
    MarkIdle(c->updateSlot_, IDLE_ALL);
    ++holes_;
  }
  c->updateSlot_ = -1;
}

void Scene::Walk::Drop(uint32_t slot) {
  // A slot not in the walk was never in it: its component went live with the hook idle.
  const auto at = std::lower_bound(entries.begin(), entries.end(), slot,
                                   [](const Entry& e, uint32_t s) { return e.slot < s; });
  if (at == entries.end() || at->slot != slot || !at->c) return;
  at->c = nullptr;
  ++stale;
}

void Scene::Sweep(Walk& w) {
  std::erase_if(w.entries, [](const Walk::Entry& e) { return !e.c; });
  w.stale = 0;
}

void Scene::RebuildWalks() {
  updates_.entries.clear();
  lateUpdates_.entries.clear();
  for (size_t i = 0; i < idle_.size(); ++i) {
    const auto slot = static_cast<uint32_t>(i);
    if (!(idle_[i] & IDLE_UPDATE)) updates_.entries.push_back({live_[i], slot});
    if (!(idle_[i] & IDLE_LATE_UPDATE)) lateUpdates_.entries.push_back({live_[i], slot});
  }
  updates_.stale = lateUpdates_.stale = 0;
}

void Scene::QueueStart(Component* c) {
  pendingStart_.push_back({c, !c->live_});
  if (c->live_) startDue_ = true;
}

void Scene::PendingLive(const Component* c, bool live) {
  for (Pending& p : pendingStart_)
    if (p.c == c) p.asleep = !live;
  if (live) startDue_ = true;
}

void Scene::Forget(Component* c) {
  UnregisterLive(c);
  for (Pending& p : pendingStart_)
    if (p.c == c) p = {nullptr, false}, startDue_ = true;
}

void Scene::RunStart() {
  // A pass over entries all asleep starts nothing and keeps them all: skipped, so a frame
  // does not read the list at all (a race keeps dozens of pooled copies waiting there).
  if (!startDue_) return;
  startDue_ = false;
  // Start may enable more components; those are started in the same pass. An entry asleep
  // is one whose component is not live (and not started), so it is passed unread.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    const Pending p = pendingStart_[i];
    if (p.asleep || !p.c || p.c->started_ || !p.c->live_) continue;
    p.c->started_ = true;
    p.c->Start();
  }
  std::erase_if(pendingStart_, [](const Pending& p) { return !p.c || (!p.asleep && p.c->started_); });
}

void Scene::RunUpdate() {
  // By index, with the count taken first: components that go live meanwhile are appended
  // and wait for the next frame.
  const size_t n = updates_.entries.size();
  for (size_t k = 0; k < n; ++k) {
    Component* c = updates_.entries[k].c;
    if (c && c->live_ && c->started_) c->Update();
  }
}

void Scene::RunLateUpdate() {
  const size_t n = lateUpdates_.entries.size();
  for (size_t k = 0; k < n; ++k) {
    Component* c = lateUpdates_.entries[k].c;
    if (c && c->live_ && c->started_) c->LateUpdate();
  }
}

void Scene::BroadcastApplicationPause(bool paused) {
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = live_[i]) c->OnApplicationPause(paused);
}

void Scene::Flush() {
  if (flushing_) return;
  flushing_ = true;
  // OnDestroy may destroy more objects; keep going until the queue is empty.
  // The two lists trade places, so both keep their room from frame to frame.
  while (!pendingDestroy_.empty()) {
    destroyBatch_.swap(pendingDestroy_);
    for (auto& [obj, token] : destroyBatch_)
      if (*token) DestroyNow(obj);
    destroyBatch_.clear();
  }
  // Compact the live list once holes pile up; keeps the walk order stable.
  if (holes_ > 64 && holes_ * 4 > live_.size()) {
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
      if (Component* c = live_[r]) {
        c->updateSlot_ = static_cast<int>(w);
        idle_[w] = idle_[r];
        live_[w++] = c;
      }
    }
    live_.resize(w);
    idle_.resize(w);
    holes_ = 0;
    RebuildWalks();
  }
  if (updates_.stale > 32 && updates_.stale * 2 > updates_.entries.size()) Sweep(updates_);
  if (lateUpdates_.stale > 32 && lateUpdates_.stale * 2 > lateUpdates_.entries.size()) Sweep(lateUpdates_);
  flushing_ = false;
}

}  // namespace eng
