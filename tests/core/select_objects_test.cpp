#include "core/select_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/select_points.h"
#include "tests/core/select_fixtures.h"

namespace {

using selecttest::ItemNames;

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Pair "G1" and "G2" grouped as "pair" side by side at x 0-2 and 10-12, a text "T"
// the filter of a pieces-only tool refuses, put in the group too, and a lone "L".
class SelectObjectsTest : public selecttest::SelectToolTest {
 protected:
  SelectObjectsTest() {
    g1 = AddPiece("G1", "LLLL", {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    g2 = AddPiece("G2", "LLLL", {{10, 0}, {12, 0}, {12, 2}, {10, 2}});
    text = AddPiece("T", ".", {{5, 20}}, 'T');
    lone = AddPiece("L", "LLLL", {{20, 0}, {22, 0}, {22, 2}, {20, 2}});
    const int group = drawing->NewGroup();
    drawing->SetGroupName(group, "pair");
    for (ObjectClass* member : {g1, g2, text}) member->SetGroupId(group);
    services.system.viewScale = 100.0;  // a tolerance of one inch
  }
  ObjectClass *g1, *g2, *text, *lone;
};

// Clicks (at the left edge of G1, of G2, of L) and what is picked after each.
TEST_F(SelectObjectsTest, ClicksPickWholeGroupsOrObjectsAloneByKind) {
  const FuncOptions pieces{fHideNoPoly};
  struct Case {
    const char* kind;
    std::function<SelectType*()> make;
    std::vector<char> clicks;  // '1' G1, '2' G2, 'L' the lone piece, '-' empty space
    std::vector<std::vector<std::string>> after;
  };
  const std::vector<std::string> pair = {"G1", "G2", "T"};
  const Case cases[] = {
      {"any number", [&] { return new SelectObj(pieces); }, {'1', '2', 'L'},
       {pair, {}, {"L"}}},
      {"without group", [&] { return new SelectObjectWithoutGroup(pieces); }, {'1', '2', '1'},
       {{"G1"}, {"G1", "G2"}, {}}},
      {"one object", [&] { return new SelectOneObj(pieces); }, {'1', 'L', '-', 'L'},
       {{"G1"}, {"L"}, {"L"}, {}}},
      {"one group", [&] { return new SelectOneGroup(pieces); }, {'2', 'L', '1', '1'},
       {pair, {"L"}, pair, {}}},
  };
  const std::map<char, std::pair<double, double>> at = {
      {'1', {0.1, 1}}, {'2', {10.1, 1}}, {'L', {20.1, 1}}, {'-', {40, 40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<SelectType> tool(c.make());
    for (std::size_t i = 0; i < c.clicks.size(); ++i) {
      const auto [x, y] = at.at(c.clicks[i]);
      Click(*tool, x, y);
      EXPECT_EQ(Sorted(ItemNames(*tool)), c.after[i]) << "after click " << i + 1;
    }
  }
}

// 'A' and the window take whole groups even in the kind whose clicks take members
// alone, and a member picked before is not picked twice.
TEST_F(SelectObjectsTest, AllAndWindowPickWholeGroupsInEveryKind) {
  const std::vector<std::string> everything = {"G1", "G2", "L", "T"};
  for (bool window : {false, true}) {
    SCOPED_TRACE(window ? "window" : "all");
    SelectObjectWithoutGroup tool(FuncOptions{fHideNoPoly});
    Click(tool, 0.1, 1);  // G1 alone
    if (window) {
      Key(tool, 'W');
      Move(tool, 0, 0);
      Click(tool, 9, -1);
      Click(tool, 30, 3);  // holds points of G2 and L, none of G1 or T
    } else {
      Key(tool, 'A');
    }
    EXPECT_EQ(Sorted(ItemNames(tool)), everything);
    EXPECT_EQ(tool.SelectedObjects().front(), g1) << "oldest first";
  }
}

TEST_F(SelectObjectsTest, AGroupWithAMemberOnALockedLayerCannotBeHit) {
  text->layer = 5;
  drawing->Layer(5).locked = true;
  const std::function<SelectType*()> kinds[] = {
      [] { return new SelectObj(FuncOptions{}); },
      [] { return new SelectObjectWithoutGroup(FuncOptions{}); },
      [] { return new SelectOneObj(FuncOptions{}); },
      [] { return new SelectOneGroup(FuncOptions{}); },
      [] { return new SelectOneMarkerPiece(FuncOptions{}); },
  };
  for (const auto& make : kinds) {
    std::unique_ptr<SelectType> tool(make());
    Click(*tool, 0.1, 1);
    EXPECT_FALSE(tool->HasSelection());
  }
  SelectObj all(FuncOptions{});
  Key(all, 'A');
  EXPECT_EQ(Sorted(ItemNames(all)), (std::vector<std::string>{"G1", "G2", "L", "T"}))
      << "the group's members on open layers bring the group";
}

// An item belongs to one tool of a command; a quiet toggle looks past it.
TEST_F(SelectObjectsTest, ToolsOfOneCommandShareNoItem) {
  SelectObj first(FuncOptions{});
  SelectObj second(FuncOptions{});
  SelectType::LinkTools(&first, &second, nullptr);
  Click(first, 20.1, 1);
  Click(second, 20.1, 1);
  EXPECT_EQ(ItemNames(first), std::vector<std::string>{"L"});
  EXPECT_FALSE(second.HasSelection());
  EXPECT_EQ(second.Toggle(lone, false, nullptr, 0, true), 1);
  EXPECT_EQ(ItemNames(second), std::vector<std::string>{"L"});
  EXPECT_EQ(lone->HighlightFlags & DrawFlags::kHighlightMask,
            DrawFlags::kSecondTool | DrawFlags::kPointStyle);
}

TEST_F(SelectObjectsTest, DeletingThePickedObjectsLeavesTheRest) {
  auto* tool = new SelectObjectWithoutGroup(FuncOptions{});
  Click(*tool, 10.1, 1);
  Click(*tool, 20.1, 1);
  tool->DeleteSelected();  // deletes the tool too
  std::vector<std::string> left;
  for (const ObjectClass* object : drawing->Objects()) left.push_back(object->Name());
  EXPECT_EQ(left, (std::vector<std::string>{"G1", "T"}));
}

}  // namespace
