#pragma once
// A first-in first-out queue on one ring of storage, for the pools of reusable objects a race
// takes from the front and hands back at the back (trails, ropes, smoke). Unlike std::deque,
// which takes and frees a block of storage as the queue travels through memory, the ring
// keeps its room: once it has grown to the most a race ever holds, it allocates nothing.

#include <cstddef>
#include <iterator>
#include <vector>

namespace eng {

template <class T>
class RingQueue {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const RingQueue* q, size_t i) : q_(q), i_(i) {}
    reference operator*() const { return q_->at(i_); }
    pointer operator->() const { return &q_->at(i_); }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++i_;
      return old;
    }
    bool operator==(const const_iterator& o) const { return q_ == o.q_ && i_ == o.i_; }
    bool operator!=(const const_iterator& o) const { return !(*this == o); }

   private:
    const RingQueue* q_ = nullptr;
    size_t i_ = 0;
  };

  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  /// The oldest element; the queue must not be empty.
  const T& front() const { return ring_[head_]; }
  /// The element `i` places after the front.
  const T& at(size_t i) const { return ring_[(head_ + i) % ring_.size()]; }

  void push_back(const T& value) {
    if (count_ == ring_.size()) Grow();
    ring_[(head_ + count_) % ring_.size()] = value;
    ++count_;
  }
  void pop_front() {
    head_ = (head_ + 1) % ring_.size();
    --count_;
    if (count_ == 0) head_ = 0;
  }
  /// Empties the queue and keeps its room.
  void clear() {
    head_ = 0;
    count_ = 0;
  }

  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, count_); }

 private:
  void Grow() {
    std::vector<T> bigger(ring_.empty() ? 8 : ring_.size() * 2);
    for (size_t i = 0; i < count_; ++i) bigger[i] = at(i);
    ring_.swap(bigger);
    head_ = 0;
  }

  std::vector<T> ring_;
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace eng
