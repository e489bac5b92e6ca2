#pragma once
// Per-frame callbacks of world objects, fed by the race driver with one step value.
// A list is walked on a snapshot: entries added during a walk are first called in the next
// walk; entries removed during a walk are still called in it if they were not reached yet.

#include <cstddef>
#include <vector>

class Widget;

/// One object and one of its per-frame operations.
struct OnInvokeUpdate {
  Widget* target = nullptr;
  void (Widget::*method)(float) = nullptr;

  void operator()(float timDelta) const { (target->*method)(timDelta); }
  bool operator==(const OnInvokeUpdate& o) const {
    return target == o.target && method == o.method;
  }
};

/// An ordered multicast list of OnInvokeUpdate. Walking it allocates nothing once its
/// snapshot buffer has grown to the list's largest size.
class OnInvokeUpdateList final {
 public:
  void Add(const OnInvokeUpdate& entry);
  /// Removes the most recently added entry equal to `entry`; false when none is present.
  bool Remove(const OnInvokeUpdate& entry);
  bool Contains(const OnInvokeUpdate& entry) const;
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void Clear() {
    BeforeChange();
    entries_.clear();
  }

  /// Calls every entry present now, in order of addition, with `timDelta`.
  void Invoke(float timDelta);

 private:
  // A walk runs straight over the entries while nothing joins or leaves the list; the first
  // change made during it copies the entries it has not reached yet into `snapshot_`, and the
  // walk goes on over the copy. A frame's walk then reads the list once and copies nothing.
  void BeforeChange();
  std::vector<OnInvokeUpdate> entries_;
  std::vector<OnInvokeUpdate> snapshot_;  // room kept as large as entries_'s
  int depth_ = 0;
  size_t walkNext_ = 0;  // the outermost walk's next entry and end, while it runs on entries_
  size_t walkEnd_ = 0;
  bool copied_ = false;  // the outermost walk goes on over snapshot_
};
