#pragma once
// A file's bytes, mapped read-only into memory: only the parts that are read become
// resident, and they are the system's cached copy of the file rather than a private one.
// For large files that are read a little at a time (font collections of several MB, of
// which a game in one language reads a few pages). Where mapping is not available (the
// browser's memory file system) the file is read into memory instead. Moves, never copies.

#include <cstddef>
#include <optional>
#include <string>

namespace eng {

class MappedFile final {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  /// The file mapped whole, or nullopt when it cannot be: not there, not a regular file (a
  /// FIFO or a device is refused, and opening never blocks) or larger than `maxBytes`.
  /// `error` then names the file and what is wrong.
  static std::optional<MappedFile> Open(const std::string& path, std::string* error, size_t maxBytes);

  const char* data() const { return map_ ? static_cast<const char*>(map_) : copy_.data(); }
  size_t size() const { return map_ ? size_ : copy_.size(); }

 private:
  void Release();

  void* map_ = nullptr;  // the mapping, when there is one
  size_t size_ = 0;
  std::string copy_;     // the bytes read instead (an empty file, or no mapping)
};

}  // namespace eng
