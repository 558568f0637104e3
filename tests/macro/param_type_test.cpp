/*
 * Tests that a cleared ParamType pack gives out values that start fresh while a value still held
 * elsewhere keeps its contents. They also check that ParseMacro reuses a released pack only when
 * nothing else shares it, and hands it back cleared. The last test checks that FuncListType
 * lookups scan in table order and return the first entry of a name, and that FindLowered matches
 * any case.
 */
#include "macro/func_list.h"

#include <gtest/gtest.h>

#include <string>

#include "macro/parse_macro.h"
#include "tests/macro/macro_driver.h"

namespace {

// A cleared pack hands out values as new: of the asked type and otherwise
// cleared, whatever the values it held before were given.
TEST(ParamType, ClearedPackHandsOutNewValuesAndSparesHeldOnes) {
  ParamType pack;
  pack.ReserveValues(3);
  pack.AddValue(GenericVarType::kDouble)->Number = 4;
  pack.AddValue(GenericVarType::kString)->Text = "a text longer than the short string buffer";
  // This second pointer keeps the value alive past Clear, so the pack must never give it out
  // again.
  const pGenericVar held = pack.AddValue(GenericVarType::kString);
  held->Text = "kept";
  pack.Phase = 2;
  pack.DeclName = "x";
  pack.Clear();
  EXPECT_TRUE(pack.Values.empty());
  EXPECT_EQ(pack.Phase, 0);
  EXPECT_EQ(pack.DeclName, "");
  // The second round takes values that the first round already reused and changed, so reuse of
  // reused values is checked too.
  for (int round = 0; round < 2; ++round) {
    pack.ReserveValues(3);
    for (int type : {GenericVarType::kPoint, GenericVarType::kUntyped, GenericVarType::kColor}) {
      const pGenericVar value = pack.AddValue(type);
      EXPECT_NE(value, held);
      EXPECT_EQ(value->Type, type);
      EXPECT_EQ(value->Number, 0);
      EXPECT_EQ(value->Text, "");
      EXPECT_EQ(value->Point, nullptr);
      EXPECT_EQ(value->Pattern.Name(), "NONE");
      // The values are changed so that the next round shows they are reset.
      value->Number = 9;
      value->Text = "changed";
    }
    EXPECT_EQ(held->Text, "kept");
    pack.Clear();
  }
  // Without a value held, the pack's values come round again, made new.
  pack.ReserveValues(2);
  // The text is set on a double value, a field that type does not use, and it must still read
  // empty when the value comes back as a string.
  pack.AddValue(GenericVarType::kDouble)->Text = "old";
  pack.Clear();
  pack.ReserveValues(2);
  EXPECT_EQ(pack.AddValue(GenericVarType::kString)->Text, "");
}

TEST(ParseMacro, PacksComeBackOnlyWhenNothingElseHoldsThem) {
  const auto run = macrotest::RunMacroHeadless("double count = 3;\n", "x.mac");
  ParseMacro& macro = *run->macro;
  pParamType held = macro.NewPack();
  held->Phase = 5;
  const pParamType copy = held;
  // The copy still shares this pack, so it keeps Phase 5 and NewPack must not give it out.
  macro.ReleasePack(held);
  EXPECT_EQ(copy->Phase, 5);
  pParamType single = macro.NewPack();
  EXPECT_NE(single, copy);
  single->Phase = 3;
  single->ReserveValues(1);
  single->AddValue(GenericVarType::kDouble)->Number = 8;
  // The address is kept to show that the next NewPack returns this same object once single was its
  // only holder.
  ParamType* address = single.get();
  macro.ReleasePack(std::move(single));
  const pParamType again = macro.NewPack();
  EXPECT_EQ(again.get(), address);
  // A reused pack comes back cleared: Phase is 0 and it holds no values.
  EXPECT_EQ(again->Phase, 0);
  EXPECT_TRUE(again->Values.empty());
  EXPECT_EQ(copy->Phase, 5);
}

}  // namespace

namespace {

// Each parameter is a double named "p", so the parameter count tells apart entries that share a
// name.
FuncListItem Named(const char* name, int params) {
  FuncListItem item;
  item.Name = name;
  for (int i = 0; i < params; ++i) item.AddParam(GenericVarType::kDouble, "p");
  return item;
}

// The table answers as a scan in table order: the first entry of a name is
// found, through growth and removals; a lower-cased lookup takes any case.
TEST(FuncListType, FindsTheFirstEntryOfANameThroughGrowthAndRemoval) {
  FuncListType table;
  EXPECT_EQ(table.Find("a"), nullptr);
  EXPECT_EQ(table.FindLowered("A"), nullptr);
  table.RemoveByName("a");
  for (int i = 0; i < 300; ++i) table.Append(Named(("f" + std::to_string(i)).c_str(), 0));
  table.Append(Named("twice", 1));
  table.Append(Named("twice", 2));
  table.Append(Named("\xe9t\xe9", 3));
  // 303 is the 300 numbered entries, plus the two "twice" entries, plus one more.
  ASSERT_EQ(table.Count(), 303u);
  for (int i = 0; i < 300; i += 7) {
    const FuncListItem* found = table.Find("f" + std::to_string(i));
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found->Name, "f" + std::to_string(i));
    EXPECT_EQ(table.FindLowered("F" + std::to_string(i)), found);
  }
  // Both "twice" entries are present, and the one with one parameter comes first in the table.
  EXPECT_EQ(table.Find("twice")->Params.size(), 1u);
  EXPECT_EQ(table.FindLowered("TWICE")->Params.size(), 1u);
  EXPECT_EQ(table.FindLowered("\xc9T\xc9")->Params.size(), 3u);
  // Find matches case exactly, and FindLowered does not match a prefix.
  EXPECT_EQ(table.Find("Twice"), nullptr);
  EXPECT_EQ(table.FindLowered("twic"), nullptr);
  // RemoveByName drops only the first entry of the name, so the two-parameter entry is found next.
  table.RemoveByName("twice");
  EXPECT_EQ(table.Find("twice")->Params.size(), 2u);
  // Entries after the removed one move down by one: indexes 301 and 302 become 300 and 301.
  EXPECT_EQ(table.Item(300).Name, "twice");
  EXPECT_EQ(table.Item(301).Name, "\xe9t\xe9");
  table.RemoveByName("twice");
  EXPECT_EQ(table.Find("twice"), nullptr);
  EXPECT_EQ(table.Find("f299")->Name, "f299");
  // FindFunctionInList points into the table itself, at the same item Item(0) gives.
  EXPECT_EQ(FindFunctionInList(table, "f0"), &table.Item(0));
}

}  // namespace
