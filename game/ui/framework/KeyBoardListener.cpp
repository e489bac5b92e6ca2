#include "game/ui/framework/KeyBoardListener.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"

ZORVAN_COMPONENT(KeyBoardListener);

void KeyBoardListener::Chain::Add(const void* owner, OnBackKeyEvent fn) {
  if (fn) entries_.push_back({owner, std::move(fn), false});
}

void KeyBoardListener::Chain::Remove(const void* owner) {
  // Removing the last added first, as a delegate's -= does.
  for (size_t i = entries_.size(); i-- > 0;) {
    Entry& e = entries_[i];
    if (e.owner != owner || e.removed) continue;
    if (walking_ > 0) e.removed = true;  // erased after the walk
    else entries_.erase(entries_.begin() + static_cast<long>(i));
    return;
  }
}

int KeyBoardListener::Chain::count() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void KeyBoardListener::Chain::Invoke() {
  // Walked by index over the handlers present when the walk began; the vector may grow
  // (and move) while a handler runs, so nothing holds a reference across the call.
  ++walking_;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    if (entries_[i].removed) continue;
    OnBackKeyEvent fn = entries_[i].fn;
    fn();
  }
  if (--walking_ == 0)
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

void KeyBoardListener::Update() {
  if (eng::Input::backKeyDown() && onBackKeyEvent.count() > 0) onBackKeyEvent.Invoke();
}
