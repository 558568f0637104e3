/*
 * Checks that YamlText keeps the characters it is given, whether it owns them or borrows them from
 * a pmr arena through AssignIn. A copy must own its characters, and a move must leave the source
 * empty. Assign and Append must also work with a view into the text itself, and a YamlText must
 * compare, convert and print like a constant string.
 */
#include "foundation/yaml_text.h"

#include <gtest/gtest.h>

#include <memory_resource>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Lengths around the eleven characters held in place.
class YamlTextLength : public ::testing::TestWithParam<std::size_t> {};

// Repeats the letters a to z, so a text of length 28 ends in "ab" and neighbouring slices differ.
std::string Sample(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

TEST_P(YamlTextLength, HoldsWhatItWasGiven) {
  const std::string expected = Sample(GetParam());
  std::pmr::monotonic_buffer_resource arena;

  YamlText owned(expected);
  YamlText borrowed;
  borrowed.AssignIn(expected, arena);
  EXPECT_EQ(owned, expected);
  EXPECT_EQ(borrowed, expected);
  EXPECT_EQ(owned.size(), expected.size());
  EXPECT_EQ(owned.empty(), expected.empty());

  // A copy owns its characters: it outlives the memory the original borrowed.
  std::optional<YamlText> copy;
  {
    std::pmr::monotonic_buffer_resource shortLived;
    YamlText original;
    original.AssignIn(expected, shortLived);
    // The copy is made while shortLived still lives, and it is checked only after that arena is
    // gone.
    copy.emplace(original);
  }
  EXPECT_EQ(*copy, expected);

  YamlText moved(std::move(owned));
  EXPECT_EQ(moved, expected);
  EXPECT_TRUE(owned.empty());  // a moved-from text is empty
}

// 0 is the empty text, 11 and 12 sit on either side of the in-place limit, and 300 is far past it.
INSTANTIATE_TEST_SUITE_P(AroundInPlace, YamlTextLength, ::testing::Values(0, 1, 3, 4, 7, 8, 11, 12, 16, 300));

TEST(YamlText, ReplacingWithAPartOfItselfKeepsTheCharacters) {
  for (const std::size_t length : {5, 11, 40}) {
    YamlText text(Sample(length));
    // The view points into the text's own characters, so Assign must not lose them while it
    // replaces them. Lengths 5, 11 and 40 give results of 4, 10 and 39 characters, then 3.
    text.Assign(text.view().substr(1));
    EXPECT_EQ(text, Sample(length).substr(1)) << length;
    text.Assign(text.view().substr(0, 3));
    EXPECT_EQ(text, Sample(length).substr(1, 3)) << length;
  }
}

TEST(YamlText, AppendBuildsLongTextsAndMayAppendItself) {
  YamlText text;
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    // Every seventh piece is empty and the others are 0 to 12 letters long, so the text grows from
    // in-place size to long, one small step at a time.
    const std::string piece = i % 7 == 0 ? "" : Sample(static_cast<std::size_t>(i % 13));
    text.Append(piece);
    expected += piece;
    ASSERT_EQ(text, expected) << i;
  }
  // Appending the text's own view doubles it, which is checked both for the long text and for the
  // short one below.
  text.Append(text.view());
  EXPECT_EQ(text, expected + expected);

  YamlText small("abc");
  small.Append(small.view());
  EXPECT_EQ(small, "abcabc");
}

TEST(YamlText, ReadsLikeAConstantString) {
  const YamlText text("line one");
  const std::string asString = text;
  const std::string_view asView = text;
  EXPECT_EQ(asString, "line one");
  EXPECT_EQ(asView, "line one");
  EXPECT_TRUE(text == std::string("line one"));
  EXPECT_TRUE("line one" == text);
  EXPECT_FALSE(text == "line on");
  EXPECT_TRUE(text == YamlText("line one"));
  EXPECT_EQ(std::string(text.begin(), text.end()), "line one");
  EXPECT_EQ(text[5], 'o');
  std::ostringstream out;
  out << text;
  EXPECT_EQ(out.str(), "line one");
}

}  // namespace
