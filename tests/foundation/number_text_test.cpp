/*
 * Pins the number formatting and parsing used for stored text. GeneralNumberText writes up to 15
 * significant digits and drops trailing zeros. It switches to an uppercase E exponent, with no
 * plus sign or leading zeros, when the exponent is 15 or more or below -5. FixedNumberText gives
 * fixed decimals until the digits before the point pass a limit. ParseNumber accepts only a whole
 * decimal number, and it and GeneralNumberText ignore the user's locale.
 */
#include "foundation/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/test_env.h"

namespace {

struct GeneralCase {
  double value;
  const char* text;
};

// 1.0 / 3.0 stops at the 15th digit, while for 0.39370078740157477 the 16th digit rounds the 15th
// up to 5. Negative zero is written without a sign.
const GeneralCase kGeneral[] = {
    {0.0, "0"},
    {-0.0, "0"},
    {2.0, "2"},
    {-2.5, "-2.5"},
    {0.1, "0.1"},
    {1.0 / 3.0, "0.333333333333333"},
    {123456789012345.0, "123456789012345"},
    {1234567890123456.0, "1.23456789012346E15"},
    {0.00001, "0.00001"},
    {0.000001, "1E-6"},
    {-0.0000015, "-1.5E-6"},
    {36.0, "36"},
    {14.3, "14.3"},
    {1e20, "1E20"},
    {0.39370078740157477, "0.393700787401575"},
    // Rounded up, these would read back as infinity.
    {std::numeric_limits<double>::max(), "1.79769313486231E308"},
    {-1.7976931348623e308, "-1.7976931348623E308"},
};

TEST(GeneralNumberText, Table) {
  for (const auto& c : kGeneral) EXPECT_EQ(GeneralNumberText(c.value), c.text) << c.value;
}

TEST(GeneralNumberText, IgnoresTheUserLocale) {
  testsupport::ScopedCommaLocale comma;
  // Without a comma-decimal locale the check would prove nothing, so it is skipped.
  if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale on this machine";
  for (const auto& c : kGeneral) EXPECT_EQ(GeneralNumberText(c.value), c.text) << c.value;
  double v = 0;
  EXPECT_TRUE(ParseNumber("12.5", v));
  EXPECT_EQ(v, 12.5);
  // Under the comma locale "12,5" is still refused, so stored text reads the same on every
  // machine.
  EXPECT_FALSE(ParseNumber("12,5", v));
}

TEST(GeneralNumberText, SpecialValues) {
  // NaN and infinities are written in uppercase, keeping the sign of an infinity.
  EXPECT_EQ(GeneralNumberText(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(GeneralNumberText(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(GeneralNumberText, ReadsBackEveryWrittenValue) {
  const double largest = std::numeric_limits<double>::max();
  for (double v : {0.1, -7.25, 1e-9, 3.14159265358979, 1e300, 123.456, largest, -largest}) {
    double back = 0;
    ASSERT_TRUE(ParseNumber(GeneralNumberText(v), back)) << v;
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
    // At every precision from 1 to 17 the written text still parses to a finite value, so rounding
    // never pushes the largest double over to infinity.
    for (int precision = 1; precision <= 17; ++precision) {
      ASSERT_TRUE(ParseNumber(GeneralNumberText(v, precision), back)) << v;
      EXPECT_TRUE(std::isfinite(back)) << v << " to " << precision << " digits";
    }
  }
}

TEST(FixedNumberText, TwoDecimalsAndExponentPastFourDigits) {
  // With limits 4 and 2, 0.125 gives "0.13", so the exact half rounds up. 12345 has five digits
  // before the point, one past the 4, so it becomes "1.235E4" with 4 significant digits. -0.001
  // rounds to zero and loses its sign.
  EXPECT_EQ(FixedNumberText(0.125, 4, 2), "0.13");
  EXPECT_EQ(FixedNumberText(-1.5, 4, 2), "-1.50");
  EXPECT_EQ(FixedNumberText(9999.0, 4, 2), "9999.00");
  EXPECT_EQ(FixedNumberText(12345.0, 4, 2), "1.235E4");
  EXPECT_EQ(FixedNumberText(-0.001, 4, 2), "0.00");
}

struct ParseCase {
  const char* text;
  bool ok;
  double value;
};

TEST(ParseNumber, Table) {
  const ParseCase cases[] = {
      {"12.5", true, 12.5}, {"-3", true, -3},     {"+4.5", true, 4.5},  {".5", true, 0.5},
      {"5.", true, 5},      {"1e3", true, 1000},  {"2.5E-2", true, 0.025},
      {"", false, 0},       {" 1", false, 0},     {"1 ", false, 0},     {"1/2", false, 0},
      {"abc", false, 0},    {"inf", false, 0},    {"0x10", false, 0},   {"+-1", false, 0},
      {"1e-400", true, 0},  {"1e400", true, HUGE_VAL},
  };
  // v starts at -99 so that a failed parse can be seen to leave it untouched. "1e-400" succeeds as
  // 0 and "1e400" as HUGE_VAL, while blanks, fractions, "inf" and hex are refused.
  for (const auto& c : cases) {
    double v = -99;
    EXPECT_EQ(ParseNumber(c.text, v), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(v, c.value) << c.text;
    else EXPECT_EQ(v, -99) << c.text;
  }
}

}  // namespace
