// The recycling list on a real scroll view: the pool it makes, where it scrolls, which rows
// show which items, and that rows are refilled only when their item changes.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/menu/ListView.h"
#include "tests/support/SceneReset.h"
#include "tests/support/TempDataDir.h"

namespace {

class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.str();
    std::filesystem::create_directories(dir_ + "/prefabs/test");
    WriteRow("row100", 100.0f);
    oldRoots_ = eng::Resources::Roots();
    std::vector<std::string> roots = oldRoots_;
    roots.insert(roots.begin(), dir_);
    eng::Resources::SetRoots(roots);
    eng::Resources::ClearCache();
  }
  void TearDown() override {
    ResetEngineState();
    eng::Resources::SetRoots(oldRoots_);
    eng::Resources::ClearCache();
  }
  void WriteRow(const std::string& name, float size) {
    std::ofstream(dir_ + "/prefabs/test/" + name + ".json")
        << R"({"name": "row", "components": [{"type": "RectTransform", "anchorMin": [0, 1],)"
        << R"( "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, )" << size << "]}]}";
  }

  // A canvas with a vertical (or horizontal) scroll view of the given length.
  ListView* MakeList(float viewLength, bool vertical = true) {
    eng::GameObject* canvas = eng::Scene::Current().CreateObject("canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* view = eng::Scene::Current().CreateObject("list", canvas);
    auto* vr = view->AddComponent<eng::RectTransform>();
    vr->sizeDelta = vertical ? eng::Vec2{400.0f, viewLength} : eng::Vec2{viewLength, 400.0f};
    eng::GameObject* content = eng::Scene::Current().CreateObject("content", view);
    auto* cr = content->AddComponent<eng::RectTransform>();
    cr->anchorMin = {0.0f, 1.0f};
    cr->anchorMax = vertical ? eng::Vec2{1.0f, 1.0f} : eng::Vec2{0.0f, 1.0f};
    if (!vertical) cr->anchorMin = {0.0f, 0.0f};
    cr->pivot = {0.0f, 1.0f};
    cr->sizeDelta = {0.0f, 0.0f};
    auto* sv = view->AddComponent<eng::ScrollView>();
    sv->content = cr;
    sv->vertical = vertical;
    sv->horizontal = !vertical;
    auto* list = view->AddComponent<ListView>();
    list->childTemplate = "prefabs/test/row100";
    return list;
  }

  // Item shown by each active row, by row name.
  static std::set<int> ShownItems(const ListView& list) {
    std::set<int> shown;
    for (eng::RectTransform* r : list.childs)
      if (r->gameObject()->activeSelf()) shown.insert(std::stoi(r->gameObject()->name()));
    return shown;
  }

  std::string dir_;

  TempDataDir tmp_{"listview"};  // removed with the fixture
  std::vector<std::string> oldRoots_;
};

TEST_F(ListViewTest, APoolFillsTheViewAndRowsFollowTheScroll) {
  ListView* list = MakeList(600.0f);
  std::vector<std::pair<int, int>> filled;
  ASSERT_TRUE(list->Init(0, 20, [&](eng::GameObject* row, int32_t i) {
    filled.push_back({i, static_cast<int>(list->childs.size())});
    EXPECT_EQ(row->name(), std::to_string(i));
  }));
  EXPECT_EQ(list->childs.size(), 8u);
  EXPECT_FLOAT_EQ(list->childSize, 100.0f);
  EXPECT_FLOAT_EQ(list->viewSize, 600.0f);
  EXPECT_FLOAT_EQ(list->sr->content->sizeDelta.y, 2000.0f);
  EXPECT_EQ(ShownItems(*list), (std::set<int>{0, 1, 2, 3, 4, 5, 6}));

  // Items 3 to 9 in view: item 9 sits in row 9 mod 8 = 1, at its place in the content.
  list->RefreshView(3);
  EXPECT_FLOAT_EQ(list->sr->content->anchoredPosition.y, 300.0f);
  EXPECT_EQ(ShownItems(*list), (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(list->childs[1]->gameObject()->name(), "9");
  EXPECT_FLOAT_EQ(list->childs[1]->anchoredPosition.y, -900.0f);

  list->RefreshView(5);
  EXPECT_FLOAT_EQ(list->sr->content->anchoredPosition.y, 500.0f);
  // The end of the list: the last row ends at the bottom of the view.
  list->RefreshView(19);
  EXPECT_FLOAT_EQ(list->sr->content->anchoredPosition.y, 1400.0f);
  EXPECT_EQ(ShownItems(*list), (std::set<int>{14, 15, 16, 17, 18, 19}));
  list->RefreshView(-7);
  EXPECT_FLOAT_EQ(list->sr->content->anchoredPosition.y, 0.0f);
}

TEST_F(ListViewTest, RowsAreRefilledOnlyWhenTheirItemChanges) {
  ListView* list = MakeList(600.0f);
  int fills = 0;
  ASSERT_TRUE(list->Init(0, 20, [&](eng::GameObject*, int32_t) { ++fills; }));
  const int atStart = fills;
  list->OnScrollValueChange(list->sr->normalizedPosition());
  EXPECT_EQ(fills, atStart);
  // One row further: only the row that comes into view is filled.
  list->sr->content->anchoredPosition.y = 100.0f;
  list->OnScrollValueChange(list->sr->normalizedPosition());
  EXPECT_EQ(fills, atStart + 1);
  // RefreshView(-1) redraws every visible row in place.
  list->RefreshView(-1);
  EXPECT_EQ(fills, atStart + 1 + 7);
  EXPECT_FLOAT_EQ(list->sr->content->anchoredPosition.y, 100.0f);
}

TEST_F(ListViewTest, FewerItemsThanRowsParkTheRest) {
  ListView* list = MakeList(600.0f);
  ASSERT_TRUE(list->Init(2, 3, nullptr));
  EXPECT_EQ(list->childs.size(), 8u);
  EXPECT_FLOAT_EQ(list->sr->content->anchoredPosition.y, 0.0f);
  EXPECT_EQ(ShownItems(*list), (std::set<int>{0, 1, 2}));
  int parked = 0;
  for (eng::RectTransform* r : list->childs) {
    if (!r->gameObject()->activeSelf()) {
      ++parked;
      EXPECT_FLOAT_EQ(r->anchoredPosition.y, ListView::PARKED);
    }
  }
  EXPECT_EQ(parked, 5);

  // An empty list shows nothing; Clear() marks it as not set up.
  ASSERT_TRUE(list->Init(0, 0, nullptr));
  EXPECT_TRUE(ShownItems(*list).empty());
  list->Clear();
  EXPECT_EQ(list->maxNum, 0);
  EXPECT_TRUE(list->childs.empty());
}

TEST_F(ListViewTest, HorizontalListsRunLeftToRight) {
  ListView* list = MakeList(640.0f, false);
  // Columns 213 wide: three in view, five in the pool.
  std::ofstream(dir_ + "/prefabs/test/col213.json")
      << R"({"name": "col", "components": [{"type": "RectTransform", "anchorMin": [0, 1],)"
      << R"( "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [213, 400]}]})";
  list->childTemplate = "prefabs/test/col213";
  ASSERT_TRUE(list->Init(4, 12, nullptr));
  EXPECT_EQ(list->childs.size(), 5u);
  EXPECT_FLOAT_EQ(list->sr->content->anchoredPosition.x, -4.0f * 213.0f);
  EXPECT_EQ(ShownItems(*list), (std::set<int>{4, 5, 6, 7}));
  for (eng::RectTransform* r : list->childs) {
    if (r->gameObject()->activeSelf()) {
      EXPECT_FLOAT_EQ(r->anchoredPosition.x, 213.0f * std::stoi(r->gameObject()->name()));
    }
  }
}

TEST_F(ListViewTest, AMissingRowTemplateIsReportedNotThrown) {
  ListView* list = MakeList(600.0f);
  list->childTemplate = "prefabs/test/no_such_row";
  EXPECT_FALSE(list->Init(0, 10, nullptr));
  EXPECT_EQ(list->maxNum, 0);
  EXPECT_TRUE(list->childs.empty());
}

}  // namespace
