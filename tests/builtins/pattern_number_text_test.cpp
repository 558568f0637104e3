#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "builtins/save_file.h"

namespace {

// The general six-digit form as the standard library writes it.
std::string LibraryText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

// Numbers are written without the library's formatter where they can be: the
// text must stay the library's for every finite non-zero value, the values next
// to a rounding boundary above all.
TEST(PatternNumberText, MatchesTheGeneralSixDigitForm) {
  std::vector<double> values;
  const auto addWithNeighbours = [&values](double value) {
    for (const double v : {value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)}) {
      values.push_back(v);
      values.push_back(-v);
    }
  };
  for (int exponent = -6; exponent <= 7; ++exponent) {
    const double unit = std::pow(10.0, exponent - 6);
    addWithNeighbours(std::pow(10.0, exponent));
    // Half units of the sixth digit, where the text changes; the last rounds up
    // to a new power of ten.
    for (const double digits : {1000005.0, 1234565.0, 2500015.0, 4999995.0, 9999985.0, 9999995.0})
      addWithNeighbours(digits * unit);
  }
  for (const double value : {0.0001, 0.00009999995, 999999.5, 999999.4999, 123456.5, 0.1, 0.3, 2.675, 1.0 / 3})
    addWithNeighbours(value);
  // Drawing-like numbers: binary fractions and decimals of a few digits.
  for (int k = -3000; k <= 3000; ++k) {
    values.push_back(k / 1024.0);
    values.push_back(k * 0.001);
    values.push_back(k * 3.25 + 0.1);
  }
  std::mt19937_64 random(40);
  std::uniform_real_distribution<double> mantissa(0.5, 1.0);
  std::uniform_int_distribution<int> power(-24, 26);
  for (int n = 0; n < 100000; ++n) values.push_back(std::ldexp(mantissa(random), power(random)));

  int wrong = 0;
  for (const double value : values) {
    if (value == 0) continue;
    const std::string expected = LibraryText(value);
    if (PatternNumberText(value) != expected && ++wrong <= 10)
      ADD_FAILURE() << std::hexfloat << value << ": " << PatternNumberText(value) << " instead of " << expected;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
