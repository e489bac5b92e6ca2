/*
 * Tells which platform the game was built for and whether a network link is up; a stored override
 * wins over either answer. BuiltFor settles the platform at compile time. InternetReachability
 * gets its answer from AskSystem, which has one version for Linux and one using getifaddrs, and
 * keeps it for a second. The overrides and the kept answer are statics without a lock, so they
 * must not be used from several threads at once.
 */
#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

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
  // TargetConditionals.h defines TARGET_OS_IPHONE as 0 or 1, so its value is tested, not whether
  // it is defined.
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

#if defined(__linux__)
// Whether the interface `name` is up, running and not the loopback one.
bool Usable(int fd, const char* name) {
  ifreq r{};
  // At most IFNAMSIZ - 1 characters, so the zeroed request keeps its terminating zero.
  std::memcpy(r.ifr_name, name, ::strnlen(name, IFNAMSIZ - 1));
  if (::ioctl(fd, SIOCGIFFLAGS, &r) != 0) return false;
  // ifr_flags is a signed short; going through unsigned short stops a set top bit from spreading
  // into the upper half.
  const unsigned flags = static_cast<unsigned short>(r.ifr_flags);
  return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
}

// Asked once a second all game long, so without the heap (getifaddrs builds its list there):
// the interfaces with an IPv4 address from the kernel into a fixed array, those with an IPv6
// address from /proc/net/if_inet6 (a line each, the interface's name last).
NetworkReachability AskSystem() {
  // The socket is only a handle for the ioctl calls; nothing is sent through it.
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return NetworkReachability::NotReachable;
  bool up = false;
  ifreq reqs[32];
  ifconf conf{};
  // ifc_len goes in as the room in bytes and comes back as the bytes filled. With 40-byte entries,
  // 1280 goes in and two interfaces bring back 80, so n is 2.
  conf.ifc_len = sizeof reqs;
  conf.ifc_req = reqs;
  if (::ioctl(fd, SIOCGIFCONF, &conf) == 0) {
    const int n = conf.ifc_len / static_cast<int>(sizeof(ifreq));
    for (int i = 0; i < n && !up; ++i) up = Usable(fd, reqs[i].ifr_name);
  }
  // Reached when no IPv4 interface qualified, so a machine with only IPv6 addresses still counts
  // as connected.
  if (!up) {
    char text[4096];
    ssize_t len = -1;
    const int f = ::open("/proc/net/if_inet6", O_RDONLY | O_CLOEXEC);
    if (f >= 0) {
      // One byte is held back for the terminator written below.
      len = ::read(f, text, sizeof text - 1);
      ::close(f);
    }
    if (len > 0) {
      text[len] = '\0';
      for (char* line = text; line && *line && !up;) {
        char* end = std::strchr(line, '\n');
        if (end) *end = '\0';
        // Names are padded on the left, so the last space stands directly before the name, however
        // many precede it.
        const char* name = std::strrchr(line, ' ');
        if (name && name[1]) up = Usable(fd, name + 1);
        line = end ? end + 1 : nullptr;
      }
    }
  }
  ::close(fd);
  // A live link of whatever kind is reported as the local network; the carrier value is not
  // produced here.
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
#else
NetworkReachability AskSystem() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // getifaddrs also lists interfaces without an address, and their ifa_addr is null.
    if (!a->ifa_addr) continue;
    int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = a->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
#endif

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
  // Without a default case above, the compiler can warn when a new enumerator lacks a name.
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
  // The clock's starting point is unspecified, so asked, not a zero askedAt, marks the first call.
  // After a query at 10.0 s, a call at 10.9 s reuses the answer and one at 11.0 s asks again.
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
