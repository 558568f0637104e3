// The scanner's handling of long runs of blanks and of the digits of constants.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "macro/macro_scanner.h"
#include "tests/macro/tree_dump.h"

using macrotest::ScanDump;

namespace {

// Blanks are no lexeme: a run longer than the token limit is skipped and counted.
TEST(MacroFrontEnd, LongRunsOfBlanksAreNoToken) {
  const std::string blanks(9000, ' ');
  EXPECT_EQ(ScanDump("a" + blanks + "b\n" + blanks + "\tc\r\n\t" + blanks + "d", true),
            "I(a)@1:1 I(b)@1:9002 I(c)@2:9002 I(d)@3:9002");
}

// A constant's value is the double nearest to its decimal digits, suffix letters
// ignored: whatever way it is worked out, it is the value strtod gives.
TEST(MacroFrontEnd, ConstantsAreTheNearestDouble) {
  std::vector<std::string> lexemes = {"0", "0.0", "5.", ".5", "017", "1.25", "3.5f", "10ul", "7LU", "0.1", "0.3",
                                      "2.675", "9007199254740991", "9007199254740992", "9007199254740993",
                                      "9007199254740993.5", "900719925474099.35", "0.0000000000000000000001",
                                      "0.00000000000000000000001", "1.2345678901234567890123", "123456789012345678901234567890",
                                      "1.5e2", "1e-5f", "4.9406564584124654e-324", "1e400", "00000000000000000000000001.5"};
  std::uint64_t seed = 12345;
  auto next = [&seed](std::uint64_t bound) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return (seed >> 33) % bound;
  };
  for (int i = 0; i < 5000; ++i) {
    std::string digits;
    const std::uint64_t length = 1 + next(20);
    for (std::uint64_t d = 0; d < length; ++d) digits += static_cast<char>('0' + next(10));
    const std::uint64_t point = next(length + 2);
    if (point <= length) digits.insert(point, ".");
    if (digits == ".") digits = "0.";
    lexemes.push_back(digits);
  }
  for (const std::string& lexeme : lexemes) {
    MacroScanner scanner(lexeme);
    ASSERT_EQ(scanner.Next(), 258) << lexeme;
    EXPECT_EQ(scanner.Number(), std::strtod(lexeme.c_str(), nullptr)) << lexeme;
  }
}

}  // namespace
