/*
 * Picks the directory for the game's files and joins names onto it. DataDir takes the override
 * first, then an absolute XDG_DATA_HOME, then the home directory, and works this out afresh on
 * each call. InDataDir passes a name through StaysInside before joining it; that check looks at
 * the text alone and does not resolve symbolic links.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace eng {
namespace {

std::string& OverrideDir() {
  static std::string dir;
  return dir;
}

// "/data//" becomes "/data", while a lone "/" is kept.
std::string WithoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // A service or a stripped-down environment may lack HOME; the password database knows.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // A result of 0 with a null found means the user has no entry. pw_dir points into buf, so it is
  // copied into the returned string.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return ".";
}

}  // namespace

std::string Paths::DataDir() {
  if (!OverrideDir().empty()) return OverrideDir();
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return WithoutTrailingSlash(xdg) + "/zorvan";
  return WithoutTrailingSlash(HomeDir()) + "/.local/share/zorvan";
}

namespace {
unsigned g_dataDirChanges = 0;
}

void Paths::SetDataDir(const std::string& dir) {
  OverrideDir() = WithoutTrailingSlash(dir);
  ++g_dataDirChanges;
}

unsigned Paths::DataDirChanges() { return g_dataDirChanges; }

bool Paths::StaysInside(std::string_view relative) {
  if (relative.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    // Only a whole part counts: "a/../b" fails at its second part, while "a..b" passes.
    if (relative.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string Paths::InDataDir(std::string_view name) {
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  if (!StaysInside(name)) {
    std::string shown(name.substr(0, name.find('\0')));
    std::fprintf(stderr, "paths: \"%s\" would lead out of the data directory %s; using \"invalid-name\"\n",
                 shown.c_str(), DataDir().c_str());
    return DataDir() + "/invalid-name";
  }
  return DataDir() + "/" + std::string(name);
}

}  // namespace eng
