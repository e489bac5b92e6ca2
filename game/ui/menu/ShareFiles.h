#pragma once
// The files of the menu's share: the screen capture "share.png" in the writable data
// directory, which the plugin sends on (command 107) with the share text and link. On the
// desktop, where no share sheet comes up, each shared picture is also kept under its own
// dated name in a folder a person looks in, and the path is printed.
//
// Main thread only.

#include <string>

#include "game/track/Res.h"

class ShareFiles final {
 public:
  static constexpr const char* SHARE_FILE = Res::SNAPSHOT_FILE;

  /// Where the desktop keeps shared pictures; empty: "Screenshots" in the data directory.
  static std::string keptDirectory;

  /// The full path of the capture.
  static std::string SharePath();
  /// Clears the way for a new capture at `path` (creating its folder where the platform
  /// needs that) and asks for the next drawn frame to be written there.
  static void StartCapture(const std::string& path);
  /// The text that goes with the picture: the localized message, a space and the link.
  static std::string ShareText();
  /// Hands the captured picture to the plugin; on the desktop also keeps a copy and prints
  /// where. Returns the kept copy's path (empty on phones, or when it could not be kept).
  static std::string Share(const std::string& path);
  /// A kept copy of `path` in keptDirectory under a dated name that is not taken yet.
  static std::string KeepCopy(const std::string& path);
};
