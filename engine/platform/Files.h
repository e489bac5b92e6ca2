#pragma once
// Whole-file helpers for the small files the game keeps: preferences, local records, settings.
// Nothing here throws; failures return false / nullopt and, where a caller needs to say why,
// fill `error` with a short description naming the file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Files final {
 public:
  static bool Exists(const std::string& path);
  /// Removes a file (not a directory). True when the file is gone afterwards.
  static bool Delete(const std::string& path);
  /// Creates the directory and any missing parents. True when it exists afterwards.
  static bool CreateDirectory(const std::string& path, std::string* error = nullptr);

  /// Largest file ReadText takes unless told otherwise: far above any preference or settings
  /// file the game writes, far below what would exhaust memory.
  static constexpr size_t DEFAULT_READ_LIMIT = 16u << 20;

  /// The whole file, or nullopt when it cannot be read. Only regular files are read (a FIFO,
  /// a device or a directory is refused, and opening never blocks), and only up to
  /// `maxBytes`: a larger file is refused, not cut.
  static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr,
                                             size_t maxBytes = DEFAULT_READ_LIMIT);

  /// What identifies one version of a file: a different stamp means it was replaced or edited.
  struct Stamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0, changedNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  /// The file's stamp, or nullopt when there is nothing at `path`. Allocates nothing.
  static std::optional<Stamp> StampOf(const std::string& path);
  // Writers never follow a symbolic link at `path` itself (a planted link must not make the
  // game overwrite another file); directories on the way may be links.

  /// Replaces the file's contents in place (not crash-safe; see WriteTextAtomic).
  static bool WriteText(const std::string& path, std::string_view text, std::string* error = nullptr);
  /// Replaces the file so that a crash at any moment leaves either the old or the new
  /// contents: writes AtomicTempName(path, pid), flushes it to disk, renames it over `path`,
  /// then flushes the directory so the rename itself survives a power cut. Creates the
  /// directory, and removes temporary files left by writers that died mid-write.
  static bool WriteTextAtomic(const std::string& path, std::string_view text,
                              std::string* error = nullptr);
  /// The temporary file a process writes before its rename: `path`.tmp-<pid>. It is created
  /// new (anything already at that name is removed first, a link itself and not its target).
  static std::string AtomicTempName(const std::string& path, long pid);
  /// Appends to the file, creating it (and its directory) if needed.
  static bool AppendText(const std::string& path, std::string_view text, std::string* error = nullptr);

  /// The directory part of a path ("a/b/c.json" -> "a/b", "c.json" -> ".").
  static std::string DirectoryOf(const std::string& path);
};

}  // namespace eng
