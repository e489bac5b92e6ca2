/*
 * Collects screenshot file names in one shared list and hands them over in a single swap that
 * leaves the list empty.
 */
#include "engine/platform/ScreenCapture.h"

namespace eng {

std::vector<std::string>& ScreenCapture::Queue() {
  static std::vector<std::string> queue;
  return queue;
}

void ScreenCapture::CaptureScreenshot(std::string file) {
  if (!file.empty()) Queue().push_back(std::move(file));
}

std::vector<std::string> ScreenCapture::TakePending() {
  std::vector<std::string> out;
  out.swap(Queue());
  return out;
}

}  // namespace eng
