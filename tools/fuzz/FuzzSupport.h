#pragma once
// Shared set-up of the fuzz targets: a private data directory and resource root per process,
// so inputs that get written to disk never touch a player's files or the shipped assets.

#include <string>
#include <string_view>

namespace fuzz {

/// A fresh folder for this process (made once, removed at exit).
const std::string& ScratchDir();
/// Writes `bytes` to ScratchDir()/relative, making folders.
void WriteScratch(const std::string& relative, std::string_view bytes);

}  // namespace fuzz
