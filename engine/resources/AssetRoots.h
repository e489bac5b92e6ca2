#pragma once
// Where the program finds the assets it ships, from its own location, so that a build tree
// and an installed copy both work wherever they are, started from any working directory:
//   - the installed layout, INSTALLED_REL (relative to the program's folder) + "/assets";
//   - else, beside the program, a list file "zorvan-assets.txt" (the build writes one into the
//     build tree: the source assets, then the generated ones), one folder a line;
//   - tools built in a subfolder of the build tree find the list file one or two folders up.

#include <string>
#include <vector>

namespace eng {

class AssetRoots final {
 public:
  static constexpr const char* LIST_FILE = "zorvan-assets.txt";
  /// The data folder of an installed copy, relative to the folder of its program.
  static constexpr const char* INSTALLED_REL = "../share/zorvan";

  /// The asset folders for a program living in `programDir`; empty when none is found.
  /// Relative lines of a list file are taken relative to the list file's folder.
  static std::vector<std::string> Find(const std::string& programDir);
  /// The folder of the running program (from /proc/self/exe); "." when it cannot be read.
  static std::string ProgramDir();
  /// What Find looked for, for the message when it found nothing.
  static std::string Searched(const std::string& programDir);
};

}  // namespace eng
