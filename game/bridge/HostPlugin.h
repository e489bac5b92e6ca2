#pragma once
// The host application's native plugin, as the bridge sees it: two synchronous command
// calls that answer with a text. Behind it sit the games service, sharing, notifications,
// store pages, analytics, remote settings and the device language. Exactly one host is
// installed at a time; until the app installs another, there is no plugin.
//
// Hosts deliver callbacks through PellixAds::DeliverCallback / PellixNative::DeliverCallback
// on the main thread, between frames.

#include <memory>
#include <string>

class HostPlugin {
 public:
  virtual ~HostPlugin() = default;
  /// False when there is no plugin at all: the gateways then call nothing and log nothing.
  virtual bool present() const = 0;
  virtual std::string _invokeAds(int type, const std::string& msg) = 0;
  virtual std::string _invokeNative(int type, const std::string& msg) = 0;

  /// The installed host (the no-plugin host until Install is called).
  static HostPlugin& Current();
  /// Replaces the host; nullptr restores the no-plugin host.
  static void Install(std::unique_ptr<HostPlugin> host);
};

/// No plugin: every command answers with the empty text.
class NoPluginHost final : public HostPlugin {
 public:
  bool present() const override { return false; }
  std::string _invokeAds(int, const std::string&) override { return {}; }
  std::string _invokeNative(int, const std::string&) override { return {}; }
};
