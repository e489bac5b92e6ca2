#pragma once
// Where the game keeps what it writes: preferences, the shared screenshot, local records.
// The app sets the directory from --data-dir before anything is read or written; otherwise
// it is $XDG_DATA_HOME/zorvan, falling back to ~/.local/share/zorvan.

#include <string>
#include <string_view>

namespace eng {

class Paths final {
 public:
  /// The persistent data directory, without a trailing slash. It may not exist yet:
  /// writers create it (Files::CreateDirectory) before they write.
  static std::string DataDir();
  /// Overrides the data directory for the rest of the run; an empty text restores the
  /// default. Stores that cached a file under the old directory reload on their next use.
  static void SetDataDir(const std::string& dir);
  /// Counts the calls of SetDataDir, so that a cached path can tell it went stale.
  static unsigned DataDirChanges();
  /// DataDir() + "/" + name, for a name relative to the data directory. A name that would
  /// lead out of it (a ".." part, a NUL) is reported on stderr and stands for the data
  /// directory's "invalid-name" instead, so nothing built from outside input can land
  /// elsewhere. Leading slashes are dropped ("/a" is "a").
  static std::string InDataDir(std::string_view name);
  /// True when `relative` names a place inside a directory: no NUL and no ".." part. An
  /// empty text or "." names the directory itself. Leading slashes count as relative.
  static bool StaysInside(std::string_view relative);
};

}  // namespace eng
