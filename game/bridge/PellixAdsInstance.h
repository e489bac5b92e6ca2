#pragma once
// The ads bridge object: one lives for the whole run, receives the plugin's ads callbacks and
// hands them to subscribers, and fetches the remote settings once the device is online
// (every 5 s of connected time until an answer arrives, then never again this run).
// A second instance destroys itself, so callbacks always reach the first.

#include "game/bridge/AdData.h"
#include "game/bridge/BridgeCallback.h"
#include "game/bridge/PellixAds.h"

class PellixAdsInstance final : public PellixAds {
 public:
  static constexpr float CHECK_INTERVAL = 5.0f;

  static bool alreadyCreate;
  /// The live instance (the first one set up), or nullptr. Borrowed.
  static PellixAdsInstance* instance() { return live_; }

  BridgeCallback mCallBack;
  float checkTime = 0.0f;
  bool busyAdCheck = false;
  AdData adData;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void AdsCallback(int32_t type, const std::string& msg) override;

 private:
  bool primary_ = false;
  static PellixAdsInstance* live_;
};
