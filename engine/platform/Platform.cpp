#include "engine/platform/Platform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace eng {
namespace {

std::optional<RuntimePlatform>& PlatformOverride() {
  static std::optional<RuntimePlatform> value;
  return value;
}

std::optional<NetworkReachability>& ReachOverride() {
  static std::optional<NetworkReachability> value;
  return value;
}

constexpr RuntimePlatform BuiltFor() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
  return RuntimePlatform::IPhonePlayer;
#else
  return RuntimePlatform::OSXPlayer;
#endif
#elif defined(__EMSCRIPTEN__)
  return RuntimePlatform::WebGLPlayer;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

NetworkReachability AskSystem() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    if (!a->ifa_addr) continue;
    int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = a->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace

RuntimePlatform Platform::Current() { return PlatformOverride().value_or(BuiltFor()); }

const char* Platform::Name(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
  }
  return "Unknown";
}

void Platform::SetOverride(std::optional<RuntimePlatform> platform) { PlatformOverride() = platform; }

NetworkReachability Platform::InternetReachability() {
  if (ReachOverride()) return *ReachOverride();
  using Clock = std::chrono::steady_clock;
  static Clock::time_point askedAt{};
  static bool asked = false;
  static NetworkReachability cached = NetworkReachability::NotReachable;
  Clock::time_point now = Clock::now();
  if (!asked || now - askedAt >= std::chrono::seconds(1)) {
    cached = AskSystem();
    askedAt = now;
    asked = true;
  }
  return cached;
}

void Platform::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
  ReachOverride() = reachability;
}

}  // namespace eng
