#pragma once
// Who we run on, and whether the internet can be reached. Game code branches on the platform
// in a few places (storage paths, leaderboard names, the language code format), so tests can
// pretend to be another platform with SetOverride.

#include <optional>
#include <string>

namespace eng {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };

/// How the internet is reached, as the platform reports it.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Platform final {
 public:
  static RuntimePlatform Current();
  /// "LinuxPlayer", "Android", "IPhonePlayer", ...
  static const char* Name(RuntimePlatform platform);
  static const char* Name() { return Name(Current()); }
  static bool IsMobile() { return Current() == RuntimePlatform::Android || Current() == RuntimePlatform::IPhonePlayer; }
  /// Tests pretend to be another platform; nullopt restores the real one.
  static void SetOverride(std::optional<RuntimePlatform> platform);

  /// On the desktop the platform's own answer is whether a network interface other than
  /// loopback is up with an address: then the internet counts as reachable over the local
  /// network. This is what a phone reports too (a link, not a proven route). The answer is
  /// refreshed at most once a second, since callers ask every frame.
  static NetworkReachability InternetReachability();
  /// A fixed answer (tests, or the app forcing offline play); nullopt asks the system again.
  static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);
};

}  // namespace eng
