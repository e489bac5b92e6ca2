/*
 * Turns a program's folder into the list of folders that hold its assets. Find probes the
 * installed layout first and the list file second, Searched rebuilds the first paths tried for a
 * message, and ProgramDir supplies the folder to start from. Paths that don't exist lead to an
 * empty or fallback result, because the file checks take an error code.
 */
#include "engine/resources/AssetRoots.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace eng {

namespace {

constexpr int LIST_FILE_LEVELS_UP = 2;

bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

std::vector<std::string> ReadList(const fs::path& file) {
  std::vector<std::string> roots;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // A list with Windows line ends leaves a '\r' that would become part of the folder name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    fs::path p(line);
    if (p.is_relative()) p = file.parent_path() / p;
    roots.push_back(p.lexically_normal().string());
  }
  return roots;
}

}  // namespace

std::vector<std::string> AssetRoots::Find(const std::string& programDir) {
  fs::path dir(programDir);
  fs::path installed = (dir / INSTALLED_REL / "assets").lexically_normal();
  if (IsDir(installed)) return {installed.string()};
  fs::path up = dir;
  // Level 0 is the program's own folder, so a limit of 2 tries three folders. The first list file
  // found ends the search, even if it lists nothing.
  for (int level = 0; level <= LIST_FILE_LEVELS_UP; ++level) {
    std::error_code ec;
    fs::path list = up / LIST_FILE;
    if (fs::is_regular_file(list, ec)) return ReadList(list);
    up = up / "..";
  }
  return {};
}

std::string AssetRoots::ProgramDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return ".";
  return exe.parent_path().string();
}

std::string AssetRoots::Searched(const std::string& programDir) {
  fs::path dir(programDir);
  return (dir / LIST_FILE).string() + " or " + (dir / INSTALLED_REL / "assets").lexically_normal().string();
}

}  // namespace eng
