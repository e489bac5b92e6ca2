/*
 * Owns the one current host in a function-local static that is never null, so Current() can
 * dereference it unchecked.
 */
#include "game/bridge/HostPlugin.h"

namespace {

std::unique_ptr<HostPlugin>& Slot() {
  static std::unique_ptr<HostPlugin> host = std::make_unique<NoPluginHost>();
  return host;
}

}  // namespace

HostPlugin& HostPlugin::Current() { return *Slot(); }

void HostPlugin::Install(std::unique_ptr<HostPlugin> host) {
  Slot() = host ? std::move(host) : std::make_unique<NoPluginHost>();
}
