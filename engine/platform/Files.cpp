#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;

// In the browser the data directory is a memory file system that the page mirrors into
// IndexedDB (tools/web/page.js); every change is handed on, so a reload finds it. The page
// copies once the current frame is done, after every write of that frame.
bool Persisted(bool ok) {
#ifdef __EMSCRIPTEN__
  if (ok) EM_ASM({ if (Module.zorvanPersist) Module.zorvanPersist(); });
#endif
  return ok;
}

bool Fail(std::string* error, const std::string& path, const std::string& what) {
  if (error) *error = path + ": " + what;
  return false;
}

bool FailErrno(std::string* error, const std::string& path, const char* action) {
  int e = errno;
  return Fail(error, path, std::string(action) + ": " + std::strerror(e));
}

// Writes every byte, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteWithFlags(const std::string& path, std::string_view text, int flags, bool sync,
                    std::string* error) {
  int fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    if (errno == ELOOP) return Fail(error, path, "is a symbolic link; not writing through it");
    return FailErrno(error, path, "cannot open for writing");
  }
  if (!WriteAll(fd, text)) {
    FailErrno(error, path, "write failed");
    ::close(fd);
    return false;
  }
  if (sync && ::fsync(fd) != 0) {
    FailErrno(error, path, "fsync failed");
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) return FailErrno(error, path, "close failed");
  return true;
}

}  // namespace

bool Files::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool Files::Delete(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return Persisted(true);
  return errno == ENOENT;
}

bool Files::CreateDirectory(const std::string& path, std::string* error) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (fs::is_directory(path, ec)) return true;
  return Fail(error, path, "cannot create directory" + (ec ? ": " + ec.message() : std::string()));
}

std::optional<std::string> Files::ReadText(const std::string& path, std::string* error,
                                           size_t maxBytes) {
  // Non-blocking, so that a FIFO planted at the path cannot hang the game in open().
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    FailErrno(error, path, "cannot open");
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    FailErrno(error, path, "cannot inspect");
    ::close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(error, path, S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file");
    return std::nullopt;
  }
  auto tooLarge = [&] {
    ::close(fd);
    Fail(error, path, "is larger than " + std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  };
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge();
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(error, path, "read failed");
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (out.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

std::optional<Files::Stamp> Files::StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  Stamp s;
  s.device = static_cast<uint64_t>(st.st_dev);
  s.inode = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<uint64_t>(st.st_size);
  s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return s;
}

bool Files::WriteText(const std::string& path, std::string_view text, std::string* error) {
  return Persisted(WriteWithFlags(path, text, O_TRUNC, false, error));
}

bool Files::AppendText(const std::string& path, std::string_view text, std::string* error) {
  if (!CreateDirectory(DirectoryOf(path), error)) return false;
  return Persisted(WriteWithFlags(path, text, O_APPEND, false, error));
}

std::string Files::AtomicTempName(const std::string& path, long pid) {
  return path + ".tmp-" + std::to_string(pid);
}

// Temporary files of writers that died before their rename (a kill, a power cut). A file
// whose process still runs belongs to a write in progress and stays.
static void RemoveStaleTemps(const std::string& path) {
  std::error_code ec;
  const fs::path p(path);
  const std::string prefix = p.filename().string() + ".tmp-";
  for (fs::directory_iterator it(p.parent_path().empty() ? fs::path(".") : p.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    char* stop = nullptr;
    long pid = std::strtol(name.c_str() + prefix.size(), &stop, 10);
    if (pid <= 0 || *stop != '\0') continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
  }
}

bool Files::WriteTextAtomic(const std::string& path, std::string_view text, std::string* error) {
  const std::string dir = DirectoryOf(path);
  if (!CreateDirectory(dir, error)) return false;
  // One temporary name per process, so two processes saving at once never write into each
  // other's file.
  const std::string tmp = AtomicTempName(path, static_cast<long>(::getpid()));
  // The name is predictable, so whatever sits there (a file left by an earlier process with
  // the same pid, or a planted link) is removed and the file is created new: the write can
  // only ever land in a file this call made.
  ::unlink(tmp.c_str());
  if (!WriteWithFlags(tmp, text, O_EXCL, true, error)) {
    // Only remove what this call created; EEXIST means something raced in at the name.
    if (errno != EEXIST) ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    FailErrno(error, path, "cannot replace");
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename lives in the directory; without this a power cut may bring the old file back.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    int rc = ::fsync(dfd);
    int e = errno;
    ::close(dfd);
    // Some file systems cannot sync a directory; the data itself is already on disk there.
    if (rc != 0 && e != EINVAL) {
      errno = e;
      return FailErrno(error, dir, "directory fsync failed");
    }
  }
  RemoveStaleTemps(path);
  return Persisted(true);
}

std::string Files::DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace eng
