/*
 * Checks that StrictTextToInt accepts only a whole, optionally signed decimal int within range,
 * and throws ConversionError for anything else.
 */
#include "platform/text_conversion.h"

#include <gtest/gtest.h>

namespace {

TEST(StrictTextToIntTest, WholeDecimalIntegers) {
  EXPECT_EQ(StrictTextToInt("0"), 0);
  EXPECT_EQ(StrictTextToInt("192"), 192);
  EXPECT_EQ(StrictTextToInt("-65536"), -65536);
  EXPECT_EQ(StrictTextToInt("+7"), 7);
  EXPECT_EQ(StrictTextToInt("2147483647"), 2147483647);
}

TEST(StrictTextToIntTest, AnythingElseRaisesTheConversionError) {
  for (const char* text : {"", " 1", "1 ", "1.5", "abc", "12a", "+", "-", "+-1", "-+1", "--1",
                           "2147483648", "0x10"}) {
    EXPECT_THROW(StrictTextToInt(text), ConversionError) << '"' << text << '"';
  }
  try {
    StrictTextToInt("red");
    FAIL();
  } catch (const ConversionError& error) {
    // The message quotes the rejected text exactly as it was given.
    EXPECT_STREQ(error.what(), "'red' is not a valid integer value");
  }
}

}  // namespace
