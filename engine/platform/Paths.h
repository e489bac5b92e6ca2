#pragma once
// Where the game keeps what it writes: preferences, the shared screenshot, local records.
// The app sets the directory from --data-dir before anything is read or written; otherwise
// it is $XDG_DATA_HOME/zorvan, falling back to ~/.local/share/zorvan.

#include <string>

namespace eng {

class Paths final {
 public:
  /// The persistent data directory, without a trailing slash. It may not exist yet:
  /// writers create it (Files::CreateDirectory) before they write.
  static std::string DataDir();
  /// Overrides the data directory for the rest of the run; an empty text restores the
  /// default. Stores that cached a file under the old directory reload on their next use.
  static void SetDataDir(const std::string& dir);
  /// DataDir() + "/" + name.
  static std::string InDataDir(const std::string& name);
};

}  // namespace eng
