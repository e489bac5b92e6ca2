#include "game/race/OnInvokeUpdate.h"

#include <algorithm>

#include "game/race/Widget.h"

bool OnInvokeUpdateList::Remove(const OnInvokeUpdate& entry) {
  for (size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i] == entry) {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

bool OnInvokeUpdateList::Contains(const OnInvokeUpdate& entry) const {
  return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
}

void OnInvokeUpdateList::Invoke(float timDelta) {
  if (entries_.empty()) return;
  // A nested walk (an update that dispatches the same list) gets its own copy so it cannot
  // disturb the outer walk's snapshot; the normal single walk reuses one buffer.
  if (depth_ > 0) {
    std::vector<OnInvokeUpdate> copy = entries_;
    ++depth_;
    for (const OnInvokeUpdate& e : copy) e(timDelta);
    --depth_;
    return;
  }
  snapshot_.assign(entries_.begin(), entries_.end());
  ++depth_;
  for (size_t i = 0; i < snapshot_.size(); ++i) snapshot_[i](timDelta);
  --depth_;
}
