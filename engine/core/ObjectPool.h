#pragma once
// A first-in first-out pool of reusable components (cars, ropes, trails, smoke): given back at
// the back, taken from the front. A pool may outlive what it holds (the race's pools live for
// the whole run, their objects only as long as the scene), so each entry keeps its object's
// life token: an object destroyed while it waits is dropped, never handed out, and a new
// object that happens to reuse its address is a different entry. Nobody has to empty a pool
// when a scene goes.
//
// Once the pool has grown to the most it ever holds, giving and taking allocate nothing.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

template <class T>
class ObjectPool final {
 public:
  /// Hands `obj` back at the back of the queue, unless it is already waiting.
  void Give(T* obj) {
    if (!obj || Holds(obj)) return;
    Append(obj);
  }
  /// Hands `obj` back without asking whether it is already waiting.
  void Append(T* obj) {
    if (!obj) return;
    DropDead();
    entries_.push_back({obj, obj->gameObject()->LifeToken()});
  }
  /// The oldest living object, taken out; nullptr when none waits.
  T* Take() {
    return TakeFirst([](const T*) { return true; });
  }
  /// The oldest living object for which `wanted(obj)` holds, taken out; nullptr if none.
  template <class Pred>
  T* TakeFirst(Pred wanted) {
    DropDead();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (!wanted(static_cast<const T*>(it->obj))) continue;
      T* obj = it->obj;
      entries_.erase(it);
      return obj;
    }
    return nullptr;
  }
  /// True when `obj` is alive and waiting in the pool.
  bool Holds(const T* obj) const {
    for (const Entry& e : entries_)
      if (e.obj == obj && e.Lives()) return true;
    return false;
  }
  /// Living objects waiting.
  size_t size() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += e.Lives() ? 1 : 0;
    return n;
  }
  bool empty() const { return size() == 0; }

 private:
  struct Entry {
    T* obj;
    std::shared_ptr<const bool> alive;
    bool Lives() const { return alive && *alive; }
  };

  void DropDead() {
    std::erase_if(entries_, [](const Entry& e) { return !e.Lives(); });
  }

  std::vector<Entry> entries_;
};

}  // namespace eng
