#include "macro/macro_scanner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "foundation/regular_exp.h"
#include "tests/macro/tree_dump.h"
#include "tests/support/test_env.h"

using macrotest::ScanDump;
using macrotest::WithCrLf;

namespace {

// One token case: name becomes the gtest case name, so it must be unique and made only of letters,
// digits and underscores; text is the scanner input and may hold raw control bytes or a NUL;
// tokens is the expected ScanDump output without positions.
struct ScanCase {
  const char* name;
  std::string text;
  std::string tokens;
};

// Lets gtest print only the case name on failure, rather than the raw text bytes.
void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

class ScannerTokens : public ::testing::TestWithParam<ScanCase> {};

// Dumps without positions, so only the kind, lexeme or value and order of the tokens are compared.
TEST_P(ScannerTokens, GivesTheTokens) { EXPECT_EQ(ScanDump(GetParam().text), GetParam().tokens); }

// The name generator returns info.param.name, so the names in Values must not repeat.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScannerTokens,
    ::testing::Values(
        ScanCase{"KeywordsAreCaseSensitive", "While DOUBLE int float void char sizeof",
                 "I(While) I(DOUBLE) I(int) I(float) I(void) I(char) I(sizeof)"},
        ScanCase{"Keywords",
                 "break case continue default do else for goto if return struct switch union while",
                 "304 294 303 295 300 297 301 302 296 305 291 298 292 299"},
        ScanCase{"TypeWords", "double object selection point string colortype linetype patterntype",
                 "290 283 284 285 286 287 288 289"},
        ScanCase{"KeywordPrefixesAreNames", "whilex while_ doubles _x x9 __", "I(whilex) I(while_) I(doubles) I(_x) I(x9) I(__)"},
        ScanCase{"NumbersWithSuffixes", "10ul 1.5f 2e3L 017 .5 5. 1e5 1.5E-2 3e+2f 7LU",
                 "C(10) C(1.5) C(2000) C(17) C(0.5) C(5) C(100000) C(0.015) C(300) C(7)"},
        ScanCase{"NamesAfterDigitsAreSeparate", "0x1F 1x 10f 1.5e5u 2e",
                 "C(0) I(x1F) C(1) I(x) C(10) I(f) C(150000) I(u) C(2) I(e)"},
        ScanCase{"CharacterConstantsAreZero", "'a' L'b' '\\'' 'ab' '\\n'", "C(0) C(0) C(0) C(0) C(0)"},
        ScanCase{"StringLiteralsKeepTheirLexeme", "\"a//b/*c\" L\"x\" \"q\\\"q\" \"\"",
                 "S(\"a//b/*c\") S(L\"x\") S(\"q\\\"q\") S(\"\")"},
        ScanCase{"RawLineEndInString", "\"a\nb\"", "S(\"a\nb\")"},
        ScanCase{"UnterminatedStringIsNoLiteral", "\"abc + 1", "I(abc) + C(1)"},
        ScanCase{"BackslashBeforeLineEndEndsNoLiteral", "\"ab\\\ncd\"", "I(ab) I(cd)"},
        ScanCase{"LongOperators",
                 "... >>= <<= += -= *= /= %= &= ^= |= >> << ++ -- -> && || <= >= == !=",
                 "293 278 277 275 276 272 273 274 279 280 281 265 264 262 263 261 270 271 266 267 268 269"},
        ScanCase{"OneCharacterOperators", "; { } , : = ( ) [ ] . & ! ~ - + * / % < > ^ | ?",
                 "; { } , : = ( ) [ ] . & ! ~ - + * / % < > ^ | ?"},
        ScanCase{"Digraphs", "<% %> <: :>", "{ } [ ]"},
        ScanCase{"LongestMatch", "a<<=b x+++y p->q", "I(a) 277 I(b) I(x) 262 + I(y) I(p) 261 I(q)"},
        ScanCase{"LineComment", "a // c */ \"\nb", "I(a) I(b)"},
        ScanCase{"LineCommentWithoutLineEndIsTokens", "a // c", "I(a) / / I(c)"},
        ScanCase{"EveryLineCommentOfAnUnendedLastLineIsTokens", "a // b //* c */ // d",
                 "I(a) / / I(b) / / / I(d)"},
        // Each quote of an unclosed literal is dropped, escaped ones included, and
        // literals begin again after the backslash before a line end that ended it.
        ScanCase{"EscapedQuotesInAnUnclosedStringBeginNoLiteral", "\"\\\"a\\\" 'x' b\\\n\"c\"",
                 "I(a) C(0) I(b) S(\"c\")"},
        ScanCase{"EscapedApostrophesInAnUnclosedConstantBeginNone", "'\\'a\\' \"s\" b\\\n'c'",
                 "I(a) S(\"s\") I(b) C(0)"},
        ScanCase{"UnclosedLiteralsOfBothKinds", "'a\\'\"\\\"b", "I(a) I(b)"},
        ScanCase{"BlockCommentsDoNotNest", "a /* x /* y */ b */ c", "I(a) I(b) * / I(c)"},
        ScanCase{"UnclosedBlockCommentRunsToTheEnd", "a /* never\nclosed", "I(a)"},
        ScanCase{"StrayCharactersAreSkipped", "a\x80" "b #$@\\` \x7f\x01\r c", "I(a) I(b) I(c)"},
        ScanCase{"NonAsciiLettersSplitNames", "a\xe9t\xe9 \xff", "I(a) I(t)"},
        ScanCase{"ScanEndsAtNul", std::string("a\0b", 3), "I(a)"},
        ScanCase{"EmptyText", "", ""}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

// Same shape as ScanCase, but tokens carries "@line:column" after each token.
struct PositionCase {
  const char* name;
  std::string text;
  std::string tokens;  // with positions
};

void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }

class ScannerPositions : public ::testing::TestWithParam<PositionCase> {};

// Line feeds and carriage return plus line feed give the same positions.
TEST_P(ScannerPositions, CountLinesAndColumns) {
  // Position is the column reached at a token's last character, a tab counting as one column. For
  // "ab \t cd", b is column 2, then space 3, tab 4, space 5, c 6, d 7, giving @1:2 and @1:7.
  EXPECT_EQ(ScanDump(GetParam().text, true), GetParam().tokens);
  // A literal keeps its carriage returns; the positions are the same.
  EXPECT_EQ(RemoveCarriageReturns(ScanDump(WithCrLf(GetParam().text), true)), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ScannerPositions,
    ::testing::Values(
        PositionCase{"BlanksAndTabsCount", "ab \t cd", "I(ab)@1:2 I(cd)@1:7"},
        PositionCase{"LineEndsRestartTheColumn", "a\n\n  b", "I(a)@1:1 I(b)@3:3"},
        PositionCase{"BlockCommentInsideIsNotCounted", "/* xy\nzw */q", "I(q)@2:3"},
        PositionCase{"BlockCommentLinesCount", "a /*\n\n\n*/ b", "I(a)@1:1 I(b)@4:4"},
        PositionCase{"LineCommentCounts", "// ab\n  x // c\ny", "I(x)@2:3 I(y)@3:1"},
        PositionCase{"StrayCharactersDoNotCount", "#$\x80" "ab", "I(ab)@1:2"},
        PositionCase{"LiteralCountsAfterItsLastLineEnd", "\"a\nbc\" x", "S(\"a\nbc\")@2:3 I(x)@2:5"},
        PositionCase{"CharacterConstantAcrossLines", "'\n' y", "C(0)@2:1 I(y)@2:3"}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return info.param.name; });

// A lone carriage return is skipped like a stray character: it moves neither the line nor the
// column, so b lands at column 2 right after a.
TEST(MacroScanner, CarriageReturnAloneDoesNotEndALine) {
  EXPECT_EQ(ScanDump("a\rb\rc", true), "I(a)@1:1 I(b)@1:2 I(c)@1:3");
}

TEST(MacroScanner, EndOfTextLeavesTheEndOfTheLastLine) {
  ScanLine = 1;
  ScanColumn = 0;
  MacroScanner scanner("x\n  y  /* open\n");
  // Drains the scanner; Next returns 0 once the text is used up.
  while (scanner.Next() != 0) {
  }
  EXPECT_EQ(ScanLine, 3);
  EXPECT_EQ(ScanColumn, 0);
  EXPECT_EQ(scanner.Next(), 0);
}

// The whole token stream of a fixture in the style of a real macro, with the
// position after each token.
TEST(MacroScanner, DumpsTheSampleMacro) {
  // The assertions on empty input keep a missing fixture file from passing as an empty dump.
  const std::string text =
      testsupport::ReadFileBytes(std::string(VESTREL_TEST_DATA_DIR) + "/macro/scanner_sample.mac");
  ASSERT_FALSE(text.empty());
  std::string expected =
      testsupport::ReadFileBytes(std::string(VESTREL_TEST_DATA_DIR) + "/macro/scanner_sample.tokens");
  ASSERT_FALSE(expected.empty());
  // The third argument separates tokens with line ends so the dump lines up with the .tokens file,
  // which ends in a line end; hence the appended "\n".
  const std::string dump = ScanDump(text, true, "\n");
  EXPECT_EQ(dump + "\n", expected);
  // The CRLF copy must give the same tokens and positions once carriage returns kept inside
  // literals are removed.
  const std::string crLfDump = RemoveCarriageReturns(ScanDump(WithCrLf(text), true, "\n"));
  EXPECT_EQ(crLfDump, dump);
}

// Every lexeme in cases is 8191 characters: 8191 letters, a string of 8189 characters plus two
// quotes, "//" plus 8189 characters, and a digit followed by 8190 suffix letters. None may produce
// an error.
TEST(MacroScanner, TokenLimit) {
  struct LimitCase {
    std::string prefix;
    std::string lexeme;
    std::string suffix;
  };
  const std::string long8191(8191, 'a');
  const std::string long8192(8192, 'a');
  const LimitCase cases[] = {
      {"", long8191, ""},
      {"", "\"" + std::string(8189, 's') + "\"", ""},
      {"", "//" + std::string(8189, 'c'), "\n"},
      {"", "1" + std::string(8190, 'u'), ""},
  };
  for (const auto& c : cases) {
    // Traces only the first three characters, enough to tell the cases apart without printing 8
    // KB.
    SCOPED_TRACE(c.lexeme.substr(0, 3));
    const std::string dump = ScanDump(c.prefix + c.lexeme + c.suffix);
    // "E(" anywhere in the dump would mark a scan error.
    EXPECT_EQ(dump.find("E("), std::string::npos);
  }
  EXPECT_EQ(ScanDump(long8191), "I(" + long8191 + ")");

  // One character more is refused, before the token counts.
  const LimitCase tooLong[] = {
      {"x\n  ", long8192, " y"},
      {"x\n  ", "\"" + std::string(8190, 's') + "\"", " y"},
      {"x\n  ", "//" + std::string(8190, 'c'), "\ny"},
  };
  for (const auto& c : tooLong) {
    SCOPED_TRACE(c.lexeme.substr(0, 3));
    ScanLine = 1;
    ScanColumn = 0;
    MacroScanner scanner(c.prefix + c.lexeme + c.suffix);
    EXPECT_EQ(scanner.Next(), 259);
    EXPECT_EQ(scanner.Next(), MacroScanner::kScanError);
    EXPECT_EQ(scanner.ErrorMessage(), "token too large, exceeds YYLMAX");
    EXPECT_EQ(ScanLine, 2);
    EXPECT_EQ(ScanColumn, 2);
    EXPECT_EQ(scanner.Next(), 0);
  }
}

// Texts where every quote or "//" begins a literal or comment that never ends:
// each is dropped or split once, in one pass over the text (trying each of
// them to the far end again would take hours).
TEST(MacroScanner, LongUnendedLiteralsAndCommentsScanInOnePass) {
  // 100000 quote-backslash pairs: each quote opens a literal that never closes and is dropped. The
  // final backslash stands before the line end, so the closed "x" after it is still a literal.
  std::string escapedQuotes;
  std::string escapedApostrophes;
  for (int i = 0; i < 100000; ++i) {
    escapedQuotes += "\"\\";
    escapedApostrophes += "'\\";
  }
  EXPECT_EQ(ScanDump(escapedQuotes + "\n\"x\""), "S(\"x\")");
  EXPECT_EQ(ScanDump(escapedApostrophes + "\n'x'"), "C(0)");
  // With no line end anywhere, no "//" is a comment, so each of the 200000 slashes is a
  // one-character token. Joined by single spaces, that is 2 * 200000 - 1 characters holding only
  // slashes and blanks.
  std::string slashes = ScanDump(std::string(200000, '/'));
  EXPECT_EQ(slashes.size(), 2 * 200000 - 1);
  EXPECT_EQ(slashes.find_first_not_of("/ "), std::string::npos);
}

TEST(MacroScanner, ConstantsIgnoreTheLocale) {
  // Switches to a locale whose decimal separator is a comma, or skips if there is none. "1.25"
  // must still read as 1.25, and "3,5" as two constants around a comma token.
  testsupport::ScopedCommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no comma locale on this machine";
  EXPECT_EQ(ScanDump("1.25 3,5"), "C(1.25) C(3) , C(5)");
}

TEST(MacroScanner, NewScannerStartsInTheNormalState) {
  // The first scan ends inside an unclosed comment; the second scanner must not start in that
  // comment, or b would be lost.
  EXPECT_EQ(ScanDump("a /* never closed"), "I(a)");
  EXPECT_EQ(ScanDump("b"), "I(b)");
}

}  // namespace
