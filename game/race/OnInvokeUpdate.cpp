#include "game/race/OnInvokeUpdate.h"

#include <algorithm>

#include "game/race/Widget.h"

void OnInvokeUpdateList::Add(const OnInvokeUpdate& entry) {
  BeforeChange();
  entries_.push_back(entry);
  // The copy a walk may need never takes more than the list: room for it is made here,
  // when the list itself grows, and never in the middle of a walk.
  if (snapshot_.capacity() < entries_.capacity()) snapshot_.reserve(entries_.capacity());
}

bool OnInvokeUpdateList::Remove(const OnInvokeUpdate& entry) {
  for (size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i] == entry) {
      BeforeChange();
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

void OnInvokeUpdateList::BeforeChange() {
  if (depth_ == 0 || copied_) return;
  snapshot_.assign(entries_.begin() + static_cast<std::ptrdiff_t>(walkNext_),
                   entries_.begin() + static_cast<std::ptrdiff_t>(walkEnd_));
  copied_ = true;
}

bool OnInvokeUpdateList::Contains(const OnInvokeUpdate& entry) const {
  return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
}

void OnInvokeUpdateList::Invoke(float timDelta) {
  if (entries_.empty()) return;
  // A nested walk (an update that dispatches the same list) gets its own copy so it cannot
  // disturb the outer walk; the normal single walk runs over the list itself until it changes.
  if (depth_ > 0) {
    std::vector<OnInvokeUpdate> copy = entries_;
    ++depth_;
    for (const OnInvokeUpdate& e : copy) e(timDelta);
    --depth_;
    return;
  }
  walkNext_ = 0;
  walkEnd_ = entries_.size();
  copied_ = false;
  ++depth_;
  while (!copied_ && walkNext_ < walkEnd_) {
    const OnInvokeUpdate e = entries_[walkNext_++];
    e(timDelta);
  }
  if (copied_)
    for (size_t i = 0; i < snapshot_.size(); ++i) snapshot_[i](timDelta);
  copied_ = false;
  --depth_;
}
