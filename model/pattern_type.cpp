/*
 * Converts between fill-pattern indexes and names: indexes 0-8 pick from a fixed table, any other
 * index gives USER_FILL, and a name maps back to the first entry it collates equal to.
 */
#include "model/pattern_type.h"

#include <array>

#include "foundation/collation.h"

namespace {

constexpr std::array<const char*, 9> kPatternNames{
    "NONE", "SOLID", "LINE", "LTSLASH", "SLASH", "BKSLASH", "LTBKSLASH", "HATCH", "PICTURE"};

constexpr const char* kUserFill = "USER_FILL";

}  // namespace

PatternType::PatternType(int index)
    : name_(index >= 0 && index < static_cast<int>(kPatternNames.size())
                ? kPatternNames[static_cast<std::size_t>(index)]
                : kUserFill) {}

PatternType::PatternType(const AnsiString& name) : name_(name) {}

int PatternIndexFromName(const PatternType& pattern) {
  for (std::size_t i = 0; i < kPatternNames.size(); ++i) {
    if (CollateEqual(pattern.Name(), kPatternNames[i])) return static_cast<int>(i);
  }
  // USER_FILL and any unknown name end here, sharing index 0 with NONE.
  return 0;
}
