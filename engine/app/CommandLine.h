#pragma once
// Parses the command line into an AppConfig. Unknown options and bad values are errors
// with a message; --help prints the usage.

#include <string>
#include <vector>

#include "engine/app/AppConfig.h"

namespace eng {

struct ParseResult {
  AppConfig config;
  bool ok = true;
  bool help = false;
  std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();

}  // namespace eng
