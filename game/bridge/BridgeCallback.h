#pragma once
// A multicast callback (type, message) for the bridge objects' subscribers. A subscriber
// adds itself before it sends the command whose answer it waits for and removes itself with
// the handle when the answer has come, which it may do from inside the call.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class BridgeCallback final {
 public:
  using Fn = std::function<void(int32_t type, const std::string& msg)>;
  using Handle = uint64_t;

  Handle Add(Fn fn) {
    subscribers_.emplace_back(++lastHandle_, std::move(fn));
    return lastHandle_;
  }
  void Remove(Handle handle) {
    std::erase_if(subscribers_, [handle](const auto& s) { return s.first == handle; });
  }
  bool empty() const { return subscribers_.empty(); }
  void Clear() { subscribers_.clear(); }
  /// Calls every subscriber present when the call began, in the order they were added.
  void Invoke(int32_t type, const std::string& msg) const {
    auto snapshot = subscribers_;
    for (const auto& [handle, fn] : snapshot)
      if (fn) fn(type, msg);
  }

 private:
  std::vector<std::pair<Handle, Fn>> subscribers_;
  Handle lastHandle_ = 0;
};
