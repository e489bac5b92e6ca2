/*
 * Opens a regular file and holds its bytes as a memory mapping or, on Emscripten, as a string.
 * Open inspects the descriptor it has just opened rather than the path, so the checks and the
 * mapping concern the same file. A null map_ means that the bytes are in copy_, which is also how
 * an empty file is held. Release ends the ownership for both the destructor and move assignment.
 */
#include "engine/platform/MappedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#endif

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/platform/Files.h"

namespace eng {

MappedFile::~MappedFile() { Release(); }

// The source is left with a null map_, since otherwise both destructors would unmap the same
// range.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)), size_(std::exchange(other.size_, 0)), copy_(std::move(other.copy_)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    // Frees the old mapping before its address is overwritten; without the self-move check this
    // would unmap the bytes being kept.
    Release();
    map_ = std::exchange(other.map_, nullptr);
    size_ = std::exchange(other.size_, 0);
    copy_ = std::move(other.copy_);
  }
  return *this;
}

void MappedFile::Release() {
#ifndef __EMSCRIPTEN__
  if (map_) ::munmap(map_, size_);
#endif
  map_ = nullptr;
  size_ = 0;
  copy_.clear();
}

std::optional<MappedFile> MappedFile::Open(const std::string& path, std::string* error, size_t maxBytes) {
#ifdef __EMSCRIPTEN__
  // The browser's files already live in memory; a mapping would only copy them again.
  std::optional<std::string> text = Files::ReadText(path, error, maxBytes);
  if (!text) return std::nullopt;
  MappedFile f;
  f.copy_ = std::move(*text);
  return f;
#else
  auto fail = [&](const std::string& what) -> std::optional<MappedFile> {
    if (error) *error = path + ": " + what;
    return std::nullopt;
  };
  // Non-blocking, so that a FIFO planted at the path cannot hang the game in open().
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::string("cannot open: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // close() may change errno, so the fstat error is saved first.
    int e = errno;
    ::close(fd);
    return fail(std::string("cannot inspect: ") + std::strerror(e));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail("is larger than " + std::to_string(maxBytes) + " bytes");
  }
  MappedFile f;
  // mmap refuses a length of 0, so an empty file succeeds as a default object.
  if (st.st_size == 0) {  // nothing to map
    ::close(fd);
    return f;
  }
  void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  int e = errno;
  ::close(fd);  // the mapping stays valid without the descriptor
  if (map == MAP_FAILED) return fail(std::string("cannot be mapped: ") + std::strerror(e));
  f.map_ = map;
  f.size_ = static_cast<size_t>(st.st_size);
  return f;
#endif
}

}  // namespace eng
