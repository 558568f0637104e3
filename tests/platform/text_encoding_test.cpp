#include "platform/text_encoding.h"

#include <gtest/gtest.h>

TEST(TextEncoding, RoundTripsEveryDefinedByte) {
  AnsiString all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(TextEncoding, MapsTheWindowsRange) {
  EXPECT_EQ(AnsiToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
  EXPECT_EQ(AnsiToUtf8("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(Utf8ToAnsi("\xE2\x80\x9Cq\xE2\x80\x9D"), "\x93q\x94");
}

TEST(TextEncoding, UnrepresentableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD"), "?");       // a CJK character
  EXPECT_EQ(Utf8ToAnsi("a\xC3"), "a?");             // truncated at the end
  EXPECT_EQ(Utf8ToAnsi("\xFF" "b"), "?b");          // invalid lead byte
}
