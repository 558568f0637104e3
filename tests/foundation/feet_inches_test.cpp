/*
 * Tests splitting a length in inches into feet, whole inches and a reduced fraction, writing those
 * parts as text, and reading text back into inches. The split rounds the fraction to the wanted
 * denominator and halves it while both terms are even; a full fraction carries into the inch and
 * then into the foot. Parsing is checked against a table, under a comma-decimal locale, against
 * overflowing numbers, and by a round trip over many written lengths.
 */
#include "foundation/feet_inches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "tests/support/test_env.h"

namespace {

// length is in inches; the last four ints and text are what the split and FeetInchesText should
// give.
struct SplitCase {
  double length;
  int denominatorWanted;
  int feet, inches, numerator, denominator;
  const char* text;
};

// Example: 66.5 at 32 gives 66 inches, which is 5 feet and 6 inches. The remaining 0.5 is 16/32,
// halved four times to 1/2. A zero fraction is written as 0/1.
const SplitCase kSplits[] = {
    {66.5, 32, 5, 6, 1, 2, "5'6-1/2\""},
    {60.5, 16, 5, 0, 1, 2, "5'-1/2\""},
    {60, 16, 5, 0, 0, 1, "5'"},
    {6, 16, 0, 6, 0, 1, "6\""},
    {0.5, 8, 0, 0, 1, 2, "1/2\""},
    {0, 8, 0, 0, 0, 1, "0'"},
    {11.99, 16, 1, 0, 0, 1, "1'"},  // the fraction carries into the next foot
    {12, 16, 1, 0, 0, 1, "1'"},
    {24, 16, 2, 0, 0, 1, "2'"},
    {144, 16, 12, 0, 0, 1, "12'"},
    {5.2, 10, 0, 5, 1, 5, "5-1/5\""},  // 2/10 halves to 1/5
    {0.3, 10, 0, 0, 3, 10, "3/10\""},
    {7.96, 10, 0, 8, 0, 5, "8\""},     // 10/10 halves to 5/5 and carries, keeping 5
    {11.95, 6, 1, 0, 0, 3, "1'"},       // 6/6 halves to 3/3 and carries into the foot
    {0.37, 10, 0, 0, 2, 5, "2/5\""},   // 4/10 stops at 2/5: 5 is odd
    {35.999, 4, 3, 0, 0, 1, "3'"},
};

TEST(SplitFeetInches, TableAndText) {
  for (const auto& c : kSplits) {
    // The -1 starting values show that every output is written by the split.
    int feet = -1, inches = -1, num = -1, den = -1;
    SplitFeetInches(c.length, feet, inches, num, den, c.denominatorWanted);
    EXPECT_EQ(feet, c.feet) << c.length;
    EXPECT_EQ(inches, c.inches) << c.length;
    EXPECT_EQ(num, c.numerator) << c.length;
    EXPECT_EQ(den, c.denominator) << c.length;
    EXPECT_EQ(FeetInchesText(feet, inches, num, den, false), c.text) << c.length;
  }
}

TEST(SplitFeetInches, LeavesOutputsAloneForUnusableLengths) {
  // 1e300 inches is far beyond what fits in an int count of feet, so it is refused like negative,
  // NaN and infinite values.
  for (double x : {-1.0, -0.001, std::nan(""), std::numeric_limits<double>::infinity(), 1e300}) {
    int feet = 7, inches = 8, num = 9, den = 10;
    SplitFeetInches(x, feet, inches, num, den, 16);
    EXPECT_EQ(feet, 7) << x;
    EXPECT_EQ(inches, 8) << x;
    EXPECT_EQ(num, 9) << x;
    EXPECT_EQ(den, 10) << x;
  }
}

TEST(SplitFeetInches, ADenominatorBelowOneCountsAsOne) {
  int feet = 0, inches = 0, num = 0, den = 0;
  // A wanted denominator of 0 rounds 0.7 to a whole inch, giving 7 and 0/1.
  SplitFeetInches(6.7, feet, inches, num, den, 0);
  EXPECT_EQ(inches, 7);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(den, 1);
}

TEST(FeetInchesText, NegativeFlagLeads) {
  EXPECT_EQ(FeetInchesText(5, 6, 1, 2, true), "-5'6-1/2\"");
  EXPECT_EQ(FeetInchesText(0, 0, 1, 4, true), "-1/4\"");
  EXPECT_EQ(FeetInchesText(0, 0, 0, 1, false), "0'");
}

struct ParseCase {
  const char* text;
  double value;
};

// The table shows that a zero denominator gives 0, text after a unit or a fraction is ignored, and
// a minus sign counts even after other characters.
const ParseCase kParses[] = {
    {"5'6-1/2\"", 66.5}, {"5'6\"", 66},  {"5'", 60},        {"6 1/2", 6.5},
    {"6-1/2\"", 6.5},    {"1/2\"", 0.5}, {"-2'-1/4\"", -24.25}, {"3/0", 0},
    {".5\"", 0.5},       {"", 0},        {"abc", 0},        {"5' 6\"", 66},
    {"2.5'", 30},        {"x-7", -7},    {"5'1/2", 60.5},   {"6 7", 6},  // inches come once
    {"12cm", 12},        {"1/2 3", 0.5},  // nothing after a fraction
};

void ExpectParseTable() {
  for (const auto& c : kParses) EXPECT_DOUBLE_EQ(ParseFeetInches(c.text), c.value) << c.text;
}

TEST(ParseFeetInches, Table) { ExpectParseTable(); }

// The same table must hold when the locale's decimal mark is a comma, so ".5" and "2.5'" still
// read with a point.
TEST(ParseFeetInches, ReadsAPointUnderACommaLocale) {
  testsupport::ScopedCommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale on this machine";
  ExpectParseTable();
}

TEST(ParseFeetInches, NumbersBeyondTheRangeGiveNoNaN) {
  // 400 zeros overflow a double to infinity. big/big would be infinity over infinity, so the 0
  // expected there shows no NaN comes out.
  const std::string big = "1" + std::string(400, '0');
  EXPECT_EQ(ParseFeetInches(big), HUGE_VAL);
  const std::pair<std::string, double> cases[] = {
      {big + "/" + big, 0}, {"-" + big + "/" + big + "\"", 0}, {"1'" + big + "/" + big, 12}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseFeetInches(text), value) << text;
}

TEST(FeetInches, EveryWrittenTextReadsBack) {
  // Each written text must read back within half a fraction step, 0.5/den. The sign is only
  // checked when the result is nonzero, since a zero carries no sign to read.
  for (int den : {2, 4, 8, 16, 32, 10}) {
    for (int i = 0; i <= 400; ++i) {
      const double length = i * 0.37;
      int feet = 0, inches = 0, num = 0, d = 1;
      SplitFeetInches(length, feet, inches, num, d, den);
      for (bool negative : {false, true}) {
        const AnsiString text = FeetInchesText(feet, inches, num, d, negative);
        const double back = ParseFeetInches(text);
        EXPECT_NEAR(std::fabs(back), length, 0.5 / den + 1e-9) << text;
        if (back != 0) {
          EXPECT_EQ(back < 0, negative) << text;
        }
      }
    }
  }
}

}  // namespace
