#pragma once
// The arithmetic of the recycling list: how many row objects a view needs, where the content
// scrolls to for an item, which items a scroll position shows and which pooled row shows each.
// ListView applies it to a scroll view; keeping it apart lets it be checked exactly.

#include <cstdint>
#include <optional>
#include <string_view>

struct ListWindow {
  /// Size of one row along the scroll axis.
  float childSize = 0.0f;
  /// Size of the visible area along the scroll axis.
  float viewSize = 0.0f;
  /// Number of items.
  int32_t maxNum = 0;

  /// Rows that fill the view plus two, whatever the number of items.
  int PoolSize() const;
  float TotalSize() const { return static_cast<float>(maxNum) * childSize; }
  /// The farthest the content scrolls: the last item ends at the end of the view.
  float MaxOffset() const;
  /// Content offset that puts item `index` at the start of the view, held between 0 and
  /// MaxOffset() so the list never scrolls before its first row or past its last.
  float OffsetFor(int32_t index) const;
  /// Scrolled distance from the start for the scroll view's normalized position along the
  /// axis (1 at the start of a vertical list, 0 at the start of a horizontal one).
  float ScrolledFor(float normalized, bool vertical) const;

  /// Items a scrolled distance shows, clamped to the items that exist; empty when first > last.
  struct Range {
    int32_t first = 0;
    int32_t last = -1;
  };
  Range Visible(float scrolled) const;
  /// The pooled row that shows item `index`.
  int SlotFor(int32_t index) const;

  /// A row or button name read back as the item index it was given: decimal digits only,
  /// within 32 bits. Anything else gives nothing.
  static std::optional<int32_t> IndexOfName(std::string_view name);
};
