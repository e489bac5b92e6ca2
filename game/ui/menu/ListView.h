#pragma once
// The game's scrolling list: equal-sized rows inside a scroll view (on the same object), made
// from one row template, only as many row objects as fill the view plus two, reused as the
// list scrolls. A row is filled (onItemShow) only when it comes to show another item, or after
// RefreshView; every row object is named with the index of the item it shows, and panels read
// the index back from that name. Rows out of view are parked far outside it and switched off.
//
// Used by the garage, the daily rewards, the run history and the level list. The rows belong
// to the list (children of the scroll view's content); Clear() or the list's own end destroys
// them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/ui/menu/ListWindow.h"

namespace eng {
class GameObject;
class RectTransform;
class ScrollView;
}  // namespace eng

class ListView final : public eng::Component {
 public:
  using OnItemShow = std::function<void(eng::GameObject* row, int32_t index)>;
  /// Anchored coordinate of a row parked out of view.
  static constexpr float PARKED = 1048575.0f;

  /// Resource path of the row template ("prefabs/ui/rows/SkinsItem").
  std::string childTemplate;
  OnItemShow onItemShow;
  /// Item count; 0 means the list is not set up.
  int32_t maxNum = 0;
  /// The pooled rows. Borrowed: children of the content, destroyed by Clear().
  std::vector<eng::RectTransform*> childs;
  eng::ScrollView* sr = nullptr;
  float childSize = 0.0f;
  float viewSize = 0.0f;
  float totalSize = 0.0f;
  /// For --input clicks on a button not built yet: maps a button's index to the item that
  /// holds it (identity by default; the level list holds three levels per item).
  std::function<int32_t(int32_t buttonIndex)> itemOfButton;

  /// Sets the list up: rows made from the template, `dataNum` items, scrolled to `startIndex`.
  /// False when the template cannot be made (the message names it).
  bool Init(int32_t startIndex, int32_t dataNum, OnItemShow onItemShow);
  void ResetNum(int32_t maxNum);
  /// Redraws every visible row; with index ≠ -1 first scrolls item `index` to the start.
  void RefreshView(int32_t index = -1);
  void OnScrollValueChange(eng::Vec2 pos);
  void Clear();

  bool vertical() const;
  ListWindow window() const { return ListWindow{childSize, viewSize, maxNum}; }
  /// How many rows have been filled since set-up (the pool never refills rows needlessly).
  int64_t fills() const { return fills_; }

  void Awake() override;
  void OnDestroy() override;
  void Read(const eng::Fields& f) override;

 private:
  void ScrollTo(float offset);
  eng::RectTransform* content() const;
  int64_t fills_ = 0;
};
