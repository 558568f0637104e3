#include "macro/func_list.h"

#include <gtest/gtest.h>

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
  const pGenericVar held = pack.AddValue(GenericVarType::kString);
  held->Text = "kept";
  pack.Phase = 2;
  pack.DeclName = "x";
  pack.Clear();
  EXPECT_TRUE(pack.Values.empty());
  EXPECT_EQ(pack.Phase, 0);
  EXPECT_EQ(pack.DeclName, "");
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
      value->Number = 9;
      value->Text = "changed";
    }
    EXPECT_EQ(held->Text, "kept");
    pack.Clear();
  }
  // Without a value held, the pack's values come round again, made new.
  pack.ReserveValues(2);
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
  macro.ReleasePack(held);
  EXPECT_EQ(copy->Phase, 5);
  pParamType single = macro.NewPack();
  EXPECT_NE(single, copy);
  single->Phase = 3;
  single->ReserveValues(1);
  single->AddValue(GenericVarType::kDouble)->Number = 8;
  ParamType* address = single.get();
  macro.ReleasePack(std::move(single));
  const pParamType again = macro.NewPack();
  EXPECT_EQ(again.get(), address);
  EXPECT_EQ(again->Phase, 0);
  EXPECT_TRUE(again->Values.empty());
  EXPECT_EQ(copy->Phase, 5);
}

}  // namespace
