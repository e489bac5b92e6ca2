#pragma once
// Whole-file helpers for the small files the game keeps: preferences, local records, settings.
// Nothing here throws; failures return false / nullopt and, where a caller needs to say why,
// fill `error` with a short description naming the file.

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

  /// The whole file, or nullopt when it cannot be read.
  static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr);
  /// Replaces the file's contents in place (not crash-safe; see WriteTextAtomic).
  static bool WriteText(const std::string& path, std::string_view text, std::string* error = nullptr);
  /// Replaces the file so that a crash at any moment leaves either the old or the new
  /// contents: writes AtomicTempName(path, pid), flushes it to disk, renames it over `path`,
  /// then flushes the directory so the rename itself survives a power cut. Creates the
  /// directory, and removes temporary files left by writers that died mid-write.
  static bool WriteTextAtomic(const std::string& path, std::string_view text,
                              std::string* error = nullptr);
  /// The temporary file a process writes before its rename: `path`.tmp-<pid>.
  static std::string AtomicTempName(const std::string& path, long pid);
  /// Appends to the file, creating it (and its directory) if needed.
  static bool AppendText(const std::string& path, std::string_view text, std::string* error = nullptr);

  /// The directory part of a path ("a/b/c.json" -> "a/b", "c.json" -> ".").
  static std::string DirectoryOf(const std::string& path);
};

}  // namespace eng
