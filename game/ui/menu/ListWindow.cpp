/*
 * Turns row size, view size and item count into pool size, offsets and visible ranges, without
 * touching any object.
 */
#include "game/ui/menu/ListWindow.h"

#include <algorithm>
#include <charconv>
#include <cmath>

int ListWindow::PoolSize() const {
  // Sizes not yet measured would divide by zero; the two spare rows remain.
  if (childSize <= 0.0f || viewSize <= 0.0f) return 2;
  return static_cast<int>(std::floor(viewSize / childSize)) + 2;
}

float ListWindow::MaxOffset() const { return std::max(0.0f, TotalSize() - viewSize); }

float ListWindow::OffsetFor(int32_t index) const {
  return std::clamp(static_cast<float>(index) * childSize, 0.0f, MaxOffset());
}

float ListWindow::ScrolledFor(float normalized, bool vertical) const {
  // A vertical position runs from 1 at the top to 0 at the bottom, so 0.25 with a farthest offset
  // of 800 gives 600.
  float t = std::clamp(vertical ? 1.0f - normalized : normalized, 0.0f, 1.0f);
  return t * MaxOffset();
}

ListWindow::Range ListWindow::Visible(float scrolled) const {
  Range r;
  if (childSize <= 0.0f || maxNum <= 0) return r;
  // Rows of 100 in a view of 430, scrolled by 250, show items 2 to 6, partly visible ones
  // included.
  r.first = std::max(0, static_cast<int32_t>(std::floor(scrolled / childSize)));
  r.last = std::min(maxNum - 1,
                    static_cast<int32_t>(std::floor((scrolled + viewSize) / childSize)));
  return r;
}

int ListWindow::SlotFor(int32_t index) const { return index % PoolSize(); }

std::optional<int32_t> ListWindow::IndexOfName(std::string_view name) {
  if (name.empty() || name.front() < '0' || name.front() > '9') return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  // Trailing characters are refused: "12a" parses 12 but stops early.
  if (ec != std::errc{} || end != name.data() + name.size()) return std::nullopt;
  return value;
}
