/*
 * Checks RegularExp, which matches a pattern against a subject and exposes Matched and the
 * captured groups. Group 0 is the whole match and GroupCount includes it, so a pattern with two
 * groups reports three, and an optional group that took no part reads as empty. Match keeps '.'
 * from crossing a line feed, while MatchAcrossLines lets it. A failed match, or a pattern that
 * does not compile, leaves no groups. ReplaceAll rewrites a separate subject without touching the
 * match state.
 */
#include "foundation/regular_exp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct MatchCase {
  const char* pattern;
  const char* subject;
  bool acrossLines;
  bool matched;
  // Every expected group, with the whole match first.
  std::vector<std::string> groups;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.pattern; }

class RegularExpMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RegularExpMatch, GivesGroups) {
  const auto& c = GetParam();
  RegularExp re(c.pattern);
  if (c.acrossLines)
    re.MatchAcrossLines(c.subject);
  else
    re.Match(c.subject);
  ASSERT_EQ(re.Matched, c.matched);
  ASSERT_EQ(re.GroupCount(), c.groups.size());
  for (std::size_t i = 0; i < c.groups.size(); ++i) EXPECT_EQ(re.Group(i), c.groups[i]) << i;
}

// The pattern captures two signed decimals and an integer. Its '.' is unescaped and so matches any
// character. The two optional exponent groups take no part in "1.5 2 7" and come back empty,
// making six groups with the whole match.
const char* kGrading3 =
    "([-+]?[0-9]*.?[0-9]+([eE][-+]?[0-9]+)?) ([-+]?[0-9]*.?[0-9]+([eE][-+]?[0-9]+)?) ([0-9]+)";

// Greedy groups split at the last separator: "a/b/c/name.ves" gives "a/b/c" and "name.ves". The
// lazy groups of the across-lines case stop at the first tabs and the first line feed, and the
// last group keeps the line feeds that follow.
INSTANTIATE_TEST_SUITE_P(
    Patterns, RegularExpMatch,
    ::testing::Values(
        MatchCase{"(.*)/(.*)", "a/b/c/name.ves", false, true, {"a/b/c/name.ves", "a/b/c", "name.ves"}},
        MatchCase{"(.*)/(.*)", "name.ves", false, false, {}},
        MatchCase{"(.*)[.](.*)", "a.b.c", false, true, {"a.b.c", "a.b", "c"}},
        MatchCase{kGrading3, "1.5 2 7", false, true, {"1.5 2 7", "1.5", "", "2", "", "7"}},
        MatchCase{"^( *)- (.*)$", "- ", false, true, {"- ", "", ""}},
        MatchCase{"^( *)- (.*)$", "-", false, false, {}},
        MatchCase{"(.*?)\\t(.*?)\\t(.*?)\\n(.*)", "A\tB\tC\nrest\nmore", true, true,
                  {"A\tB\tC\nrest\nmore", "A", "B", "C", "rest\nmore"}},
        MatchCase{"^([ ]*[^:]*): (.*)$", "  key: value: x", false, true,
                  {"  key: value: x", "  key", "value: x"}},
        MatchCase{"(.*)\\&(.*)", "&File", false, true, {"&File", "", "File"}},
        MatchCase{"^-RunFile=(.*)$", "-RunFile=run.yaml", false, true,
                  {"-RunFile=run.yaml", "run.yaml"}},
        // '$' is the very end of the subject, never before a final line feed.
        MatchCase{"^(a.*)$", "abc\n", false, false, {}},
        // Only a line feed ends a line: '.' takes a carriage return.
        MatchCase{"^a(.)b$", "a\rb", false, true, {"a\rb", "\r"}},
        // A pattern that does not compile matches nothing.
        MatchCase{"(unclosed", "(unclosed", false, false, {}}));

TEST(RegularExp, DotStopsAtLineFeedUnlessAcrossLines) {
  RegularExp re("a.b");
  re.Match("a\nb");
  EXPECT_FALSE(re.Matched);
  re.MatchAcrossLines("a\nb");
  EXPECT_TRUE(re.Matched);
}

TEST(RegularExp, FailedMatchForgetsEarlierGroups) {
  // Given a subject, the constructor matches at once.
  RegularExp re("(x+)", "axxb");
  ASSERT_TRUE(re.Matched);
  EXPECT_EQ(re.Group(1), "xx");
  re.Match("abc");
  EXPECT_FALSE(re.Matched);
  // After a failed match Group(1) is empty rather than the stale "xx".
  EXPECT_EQ(re.GroupCount(), 0u);
  EXPECT_EQ(re.Group(1), "");
}

TEST(RegularExp, ReplaceAllLeavesMatchStateAlone) {
  RegularExp re("[\\\\][\"]", "x\\\"y");
  ASSERT_TRUE(re.Matched);
  // Each backslash followed by a double quote becomes a bare quote. "$1" belongs to the subject
  // here, so it is left as it is.
  EXPECT_EQ(re.ReplaceAll("say \\\"hi\\\" $1", "\"", false), "say \"hi\" $1");
  EXPECT_TRUE(re.Matched);
  EXPECT_EQ(re.Group(0), "\\\"");
}

TEST(RegularExp, ReplaceAllGrowsPastTheFirstGuess) {
  RegularExp re("a");
  const AnsiString subject(1000, 'a');
  // Each of the 1000 one-byte matches becomes four bytes, so the result is four times the
  // subject's length.
  EXPECT_EQ(re.ReplaceAll(subject, "bbbb", false), AnsiString(4000, 'b'));
}

TEST(RegularExp, BytesAboveAsciiAreOrdinaryCharacters) {
  RegularExp re("(.*)[.](.*)", "caf\xE9.ves");
  ASSERT_TRUE(re.Matched);
  // A byte above 127 counts as a character for '.', so group 1 keeps it.
  EXPECT_EQ(re.Group(1), "caf\xE9");
}

TEST(RemoveCarriageReturns, DropsEveryCarriageReturn) {
  // "\r\r\n" loses both carriage returns, not only the one before the line feed.
  EXPECT_EQ(RemoveCarriageReturns("a\r\nb\r\r\nc"), "a\nb\nc");
  EXPECT_EQ(RemoveCarriageReturns(""), "");
}

}  // namespace
