#include "foundation/text_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/test_env.h"

namespace {

struct ThreeDecimalsCase {
  double value;
  const char* text;
};

const ThreeDecimalsCase kThreeDecimals[] = {
    {0.0004, "0"},
    {-0.0004, "0"},
    {2.0004, "2"},
    {2.0005, "2.001"},
    {-2.0005, "-2.001"},
    // The double nearest 1.0005 lies just below the half.
    {1.0005, "1"},
    {12.3456, "12.346"},
    {-12.3454, "-12.345"},
    {60.0, "60"},
    {0.1, "0.1"},
    {1234567.8916, "1234567.892"},
    // Exact halves as doubles round away from zero.
    {0.0625, "0.063"},
    {-0.0625, "-0.063"},
    {8.1875, "8.188"},
};

void ExpectThreeDecimalsTable() {
  for (const auto& c : kThreeDecimals) EXPECT_EQ(ThreeDecimalsText(c.value), c.text) << c.value;
}

TEST(ThreeDecimalsText, RoundsHalfAwayFromZero) { ExpectThreeDecimalsTable(); }

TEST(ThreeDecimalsText, WritesAPointUnderACommaLocale) {
  testsupport::ScopedCommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale on this machine";
  ExpectThreeDecimalsTable();
}

TEST(ThreeDecimalsText, HugeAndNonFiniteValuesDoNotOverflow) {
  EXPECT_EQ(ThreeDecimalsText(1e20), "1E20");
  EXPECT_EQ(ThreeDecimalsText(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(ThreeDecimalsText(std::nan("")), "NAN");
}

TEST(RoundTo9Decimals, HalvesGoUp) {
  EXPECT_EQ(RoundTo9Decimals(1.0000000004), 1.0);
  EXPECT_DOUBLE_EQ(RoundTo9Decimals(1.0000000005), 1.000000001);
  EXPECT_DOUBLE_EQ(RoundTo9Decimals(-2.5e-10), 0.0);  // toward positive infinity
  EXPECT_DOUBLE_EQ(RoundTo9Decimals(3.25), 3.25);
}

struct NumberCase {
  const char* text;
  double value;
};

const NumberCase kNumbers[] = {
    {"12.5", 12.5},   {"-3", -3.0},       {" 7.25 ", 7.25}, {"1e3", 1000.0},
    {"1/2", 0.5},     {"5'6-1/2\"", 66.5}, {"", 0.0},       {"abc", 0.0},
    {"12,5", 12.0},  // a comma is no decimal separator: read as 12 inches
};

void ExpectNumbersTable() {
  for (const auto& c : kNumbers) EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.value) << c.text;
}

TEST(TextToNumber, PlainNumbersElseFeetAndInches) { ExpectNumbersTable(); }

TEST(TextToNumber, ReadsAPointUnderACommaLocale) {
  testsupport::ScopedCommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale on this machine";
  ExpectNumbersTable();
}

struct FieldCase {
  const char* line;
  char delimiter;
  int n;
  const char* field;
};

const FieldCase kFields[] = {
    {"a,,b", ',', 1, "a"},
    {"a,,b", ',', 2, ""},
    {"a,,b", ',', 3, "b"},
    {"a,,b", ',', 4, ""},
    {"a, b ", ',', 2, "b"},       // the last field is trimmed
    {"x ,y", ',', 1, "x "},       // a field ended by a delimiter is not
    {"run \"my file.ves\" -x", ' ', 1, "run"},
    {"run \"my file.ves\" -x", ' ', 2, "my file.ves"},
    {"run \"my file.ves\" -x", ' ', 3, "-x"},
    {"run \"my file.ves\" -x", ' ', 4, ""},
    {"a \"open quote", ' ', 2, "open quote"},  // an unclosed quote is no error
    {"\"a,b\",c", ',', 1, "a,b"},
    {"", ',', 1, ""},
    {"one", ',', 1, "one"},
    {"a.b.c", '.', 2, "b"},       // a delimiter that is special in patterns
    {"a]b", ']', 2, "b"},
    {"a\\b", '\\', 1, "a"},
    {"a^b", '^', 2, "b"},
    // A delimiter with a line feed after it does not split: the rest of the
    // line is one field.
    {"a b\nc d", ' ', 1, "a b\nc d"},
    {"a b\nc d", ' ', 2, ""},
    {"x\ny z", ' ', 2, "z"},
    {"a b\n", ' ', 1, "a b"},
    {"a b\n", ' ', 2, ""},
    {"a\nb", '\n', 2, "b"},
};

TEST(NthField, SplitsOutsideQuotes) {
  for (const auto& c : kFields)
    EXPECT_EQ(NthField(c.line, c.delimiter, c.n), c.field)
        << "line [" << c.line << "] field " << c.n;
}

TEST(SplitFields, EveryFieldInOnePass) {
  using Fields = std::vector<AnsiString>;
  EXPECT_EQ(SplitFields("", ' '), Fields{""});
  EXPECT_EQ(SplitFields("a,,\"b,c\" ,d ", ','), (Fields{"a", "", "b,c ", "d"}));
  EXPECT_EQ(SplitFields("x y ", ' '), (Fields{"x", "y", ""}));
  EXPECT_EQ(SplitFields("\"\" x", ' '), (Fields{"", "x"}));
  EXPECT_EQ(SplitFields("a b\nc d", ' '), Fields{"a b\nc d"});
  EXPECT_EQ(SplitFields("a\nb c d", ' '), (Fields{"a\nb", "c", "d"}));
  // A long line splits as its parts do.
  AnsiString line;
  for (int i = 0; i < 5000; ++i) line += "\"f " + std::to_string(i) + "\" ";
  const Fields fields = SplitFields(line, ' ');
  ASSERT_EQ(fields.size(), 5001u);
  EXPECT_EQ(fields[4321], "f 4321");
  EXPECT_EQ(fields.back(), "");
}

TEST(IsPrintableChar, LettersDigitsBlankAndPunctuation) {
  const char* printable = "aZ09 `~!@#$%^&*()-_=+\\|[]{};:'\",<.>/?";
  for (const char* p = printable; *p; ++p) EXPECT_TRUE(IsPrintableChar(*p)) << *p;
  for (char c : {'\0', '\t', '\n', '\r', '\x1b', '\x7f', '\xe9', '\x80'})
    EXPECT_FALSE(IsPrintableChar(c)) << static_cast<int>(static_cast<unsigned char>(c));
}

TEST(EscapeQuotes, PrefixesEachQuote) {
  EXPECT_EQ(EscapeQuotes("say \"hi\""), "say \\\"hi\\\"");
  EXPECT_EQ(EscapeQuotes("no quotes \\ here"), "no quotes \\ here");
  EXPECT_EQ(EscapeQuotes(""), "");
}

TEST(TrimText, RemovesCodesUpTo32AtBothEnds) {
  EXPECT_EQ(TrimText(" \t\r\n a b \x01\x1f"), "a b");
  EXPECT_EQ(TrimText("\xe9t\xe9"), "\xe9t\xe9");  // high bytes are no blanks
  EXPECT_EQ(TrimText("   "), "");
}

TEST(CaseMapping, WholeWindows1252Alphabet) {
  // Every capital with its small letter; the multiplication and division signs,
  // the sharp s and the micro sign have no partner.
  const AnsiString upper =
      "ABCXYZ\xc0\xc9\xd0\xd6\xd8\xde\x8a\x8c\x8e\x9f 09\xd7\xdf\xb5-";
  const AnsiString lower =
      "abcxyz\xe0\xe9\xf0\xf6\xf8\xfe\x9a\x9c\x9e\xff 09\xd7\xdf\xb5-";
  EXPECT_EQ(LowerCaseText(upper), lower);
  EXPECT_EQ(UpperCaseText(lower), upper);
  EXPECT_EQ(UpperCaseText("\xf7"), "\xf7");
  EXPECT_EQ(LowerCaseText(""), "");
}

TEST(CaseMapping, IgnoresTheUserLocale) {
  testsupport::ScopedCommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no other locale on this machine";
  EXPECT_EQ(UpperCaseText("stra\xdf" "e \xe9"), "STRA\xdf" "E \xc9");
}

}  // namespace
