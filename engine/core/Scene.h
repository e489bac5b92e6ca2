#pragma once
// The scene: owns the root objects, keeps the lists the frame loop walks (live components,
// components waiting for Start) and carries out deferred destroys at the end of the frame.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

class Scene final {
 public:
  /// The one scene of the application.
  static Scene& Current();

  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  /// Makes a new active object under `parent` (a root when nullptr). Borrowed pointer.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// Makes an object outside the scene: nothing on it wakes until it is attached.
  static std::unique_ptr<GameObject> CreateDetached(std::string name);
  /// Moves a detached tree into the scene under `parent`; its components wake now.
  GameObject* Attach(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr);

  /// Marks the object for destruction at the end of the frame.
  void Destroy(GameObject* obj);
  /// Destroys at once. Never call while the scene walks its lists (Update, triggers).
  void DestroyImmediate(GameObject* obj);
  /// Destroys every object now (tests, shutdown).
  void Clear();
  /// For a process about to end: every object leaves the active hierarchy (OnDisable) and
  /// gets its OnDestroy as in Clear, but none is freed; the system takes the memory back with
  /// the process. The scene is empty afterwards.
  void Abandon();

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// First object with this name, depth first over the roots.
  GameObject* FindObject(std::string_view name, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& r : roots_)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& r : roots_) r->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }

  // Frame phases, called by the Application in frame order.
  void RunStart();
  void RunUpdate();
  void RunLateUpdate();
  void Flush();
  void BroadcastApplicationPause(bool paused);

  size_t liveComponentCount() const { return live_.size() - holes_; }

  // Frame hooks a live component was found to leave empty: the phase skips it without
  // touching it (a race has thousands of live components, most of which only draw or hold
  // data, so the walk over them is cache misses more than work).
  static constexpr uint8_t IDLE_UPDATE = 1;
  static constexpr uint8_t IDLE_LATE_UPDATE = 2;
  static constexpr uint8_t IDLE_ALL = 0xFF;

 private:
  friend class GameObject;
  friend class Component;

  void RegisterLive(Component* c);
  void MarkIdle(int slot, uint8_t hook);
  void UnregisterLive(Component* c);
  void QueueStart(Component* c);
  /// A component not started yet left (false) or rejoined (true) the live list.
  void PendingLive(const Component* c, bool live);
  void Forget(Component* c);
  std::unique_ptr<GameObject> Detach(GameObject* obj);
  std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject* obj);
  void DestroyNow(GameObject* obj, bool free = true);
  void ClearObjects(bool free);

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> live_;
  std::vector<uint8_t> idle_;  // per slot of live_: its idle hooks (a hole: all)
  size_t holes_ = 0;
  // The live components whose Update (LateUpdate) was not seen to be empty, with their
  // slots of live_, in ascending order of slot: a race has a thousand live components and a
  // hundred that update, so the phases walk these instead of the whole list. An entry holds
  // the component itself, so the walk reads this list and the components it calls, not the
  // scattered slots of live_ and idle_ as well (in a cold frame, a line each). An entry goes
  // stale, its component cleared, when its slot becomes a hole or learns the hook is empty
  // (found by its slot); stale entries are skipped and swept out at the end of a frame once
  // they pile up.
  struct Walk {
    struct Entry {
      Component* c;
      uint32_t slot;
    };
    std::vector<Entry> entries;
    size_t stale = 0;
    void Drop(uint32_t slot);
  };
  Walk updates_, lateUpdates_;
  void RebuildWalks();
  static void Sweep(Walk& w);
  // Components waiting for their first Start, in the order they went live. A component that
  // leaves the live list before its Start (a pooled copy put away as soon as it is made) keeps
  // its place, marked asleep, so the pass passes it without reading the component: a race
  // has dozens of those waiting for as long as they lie in their pools.
  struct Pending {
    Component* c;
    bool asleep;
  };
  std::vector<Pending> pendingStart_;
  // Set when an entry may be ready for its Start (queued live, woken, or cleared away); a
  // pass that finds every entry asleep has nothing to do.
  bool startDue_ = false;
  std::deque<std::vector<Component*>> destroyLists_;
  size_t destroyDepth_ = 0;
  std::vector<std::pair<GameObject*, std::shared_ptr<const bool>>> pendingDestroy_;
  std::vector<std::pair<GameObject*, std::shared_ptr<const bool>>> destroyBatch_;
  bool flushing_ = false;
};

}  // namespace eng
