#pragma once
// Start-up over broken content: files written into an overlay root stand in front of the
// shipped assets, and the game's start-up runs once over them (start-up runs once per
// process, so each such test is a program of its own).

#include <filesystem>
#include <string>

namespace broken_startup {

struct Result {
  bool started = false;
  std::string stderrText;  // everything start-up printed
};

/// A fresh overlay directory for this process.
std::filesystem::path MakeOverlay(const std::string& tag);
/// Writes `text` to `relative` under the overlay, making its folders.
void Write(const std::filesystem::path& overlay, const std::string& relative, const std::string& text);
/// Runs start-up headless over overlay + shipped assets, with its data directory in the
/// overlay. Removes the overlay after.
Result StartUp(const std::filesystem::path& overlay);

}  // namespace broken_startup
