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

TEST(TextEncoding, NamesFromTheSystemKeepWhatTheCodePageLacks) {
  const struct {
    const char* system;
    const char* core;
  } cases[] = {
      {"jupe \xC3\xA9t\xC3\xA9.ves", "jupe \xE9t\xE9.ves"},               // held: one byte each
      {"\xE2\x82\xAC", "\x80"},                                          // the euro sign
      {"\xE4\xB8\xAD.ves", "\x81\xE4\x81\xB8\x81\xAD.ves"},              // a CJK character
      {"jupe \xE9t\xE9", "jupe \x81\xE9t\x81\xE9"},                      // bytes that are no UTF-8
      {"\xC2\x81", "\x81\xC2\x81\x81"},                                  // U+0081, the mark's own code
      {"a\xC0\xAF" "b", "a\x81\xC0\x81\xAF" "b"},                        // an overlong slash stays no slash
      {"\xED\xA0\x80", "\x81\xED\x81\xA0\x81\x80"},                      // a surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameFromUtf8(c.system), c.core) << c.system;
    EXPECT_EQ(NameToUtf8(c.core), c.system) << c.system;
  }
}

TEST(TextEncoding, EveryNameTheSystemGivesComesBackUnchanged) {
  // Every text of one and two bytes, and every byte after a three-byte lead.
  std::string s(2, '\0');
  for (int a = 1; a < 256; ++a) {
    s.assign(1, static_cast<char>(a));
    ASSERT_EQ(NameToUtf8(NameFromUtf8(s)), s);
    for (int b = 1; b < 256; ++b) {
      s.assign({static_cast<char>(a), static_cast<char>(b)});
      ASSERT_EQ(NameToUtf8(NameFromUtf8(s)), s) << a << " " << b;
      const std::string three = {'\xE4', static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(NameToUtf8(NameFromUtf8(three)), three) << a << " " << b;
    }
  }
  // Text without the mark reads as any other text.
  AnsiString all;
  for (int c = 1; c < 256; ++c)
    if (c != 0x81) all += static_cast<char>(c);
  EXPECT_EQ(NameToUtf8(all), AnsiToUtf8(all));
  EXPECT_EQ(NameFromUtf8(AnsiToUtf8(all)), all);
}

TEST(TextEncoding, AShortenedNameEndsOnACharacter) {
  const struct {
    std::string utf8;
    std::size_t bytes;
    std::string prefix;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abc", 2, "ab"},
      {"a\xC3\xA9z", 2, "a"},                 // é is not split
      {"a\xC3\xA9z", 3, "a\xC3\xA9"},
      {"\xE8\xA3\x81\xE8\xA3\x81", 5, "\xE8\xA3\x81"},
      {"\xF0\x9F\xA7\xB5x", 3, ""},           // a four-byte character
      {"a\xFF\xFE", 2, "a\xFF"},               // bytes that are no UTF-8 go one by one
      {"\xE8\xA3z", 1, "\xE8"},                // a cut-off sequence, too
      {"\xC0\xAFz", 1, "\xC0"},                // as does an overlong one
      {"", 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8 + " " + std::to_string(c.bytes));
    EXPECT_EQ(Utf8Prefix(c.utf8, c.bytes), c.prefix);
  }
}
