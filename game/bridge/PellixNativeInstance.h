#pragma once
// The native bridge object: one lives for the whole run and hands the plugin's native
// callbacks (e.g. the notification permission answer) to subscribers. A second instance
// destroys itself.

#include "game/bridge/BridgeCallback.h"
#include "game/bridge/PellixNative.h"

class PellixNativeInstance final : public PellixNative {
 public:
  static bool alreadyCreate;
  /// The live instance, or nullptr. Borrowed.
  static PellixNativeInstance* instance() { return live_; }

  BridgeCallback mCallBack;

  void Awake() override;
  void OnDestroy() override;
  void NativeCallback(int32_t type, const std::string& msg) override;

 private:
  bool primary_ = false;
  static PellixNativeInstance* live_;
};
