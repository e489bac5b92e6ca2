#pragma once
// A PNG of the screen, for sharing: CaptureScreenshot asks for the next drawn frame to be
// written to a file at the end of that frame (by the backend that draws it).

#include <string>
#include <vector>

namespace eng {

class ScreenCapture final {
 public:
  /// Queues a capture of the next frame drawn into `file` (a full path).
  static void CaptureScreenshot(std::string file);
  static bool pending() { return !Queue().empty(); }

  /// Backends: the files asked for since the last call.
  static std::vector<std::string> TakePending();

 private:
  static std::vector<std::string>& Queue();
};

}  // namespace eng
