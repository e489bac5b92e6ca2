#pragma once
// A directory of its own for one test's files (a profile, reports, screenshots, templates),
// made fresh under the system's temp directory with a unique name, so tests that run in
// parallel never share one, and removed with everything in it when the fixture goes.
// Header-only: engine tests use it too.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class TempDataDir final {
 public:
  explicit TempDataDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("zorvan_" + tag + "_XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  /// Empty when the directory could not be made.
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  /// The program's option for it, with a leading space: " --data-dir DIR".
  std::string arg() const { return " --data-dir " + path_.string(); }

 private:
  std::filesystem::path path_;
};
