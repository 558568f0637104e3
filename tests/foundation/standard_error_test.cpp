// File names in the lines on standard error, quoted as a shell reads them back.
#include "foundation/standard_error.h"

#include <gtest/gtest.h>

namespace {

TEST(StandardError, NamesAreQuotedAsAShellReadsThemBack) {
  const struct {
    AnsiString name;
    AnsiString quoted;
  } cases[] = {
      {"/home/ann/Config/VR.cfg", "/home/ann/Config/VR.cfg"},
      {"a-b_c+d=e@f%g,h:i", "a-b_c+d=e@f%g,h:i"},
      {"", "''"},
      {"/home/ann/Personal Files/coat.ves", "'/home/ann/Personal Files/coat.ves'"},
      {"two\nlines.ves", "'two\nlines.ves'"},
      {"ann's coat.ves", "'ann'\\''s coat.ves'"},
      {"'", "''\\'''"},
      {"$HOME;rm *", "'$HOME;rm *'"},
      {"\xE9t\xE9.ves", "'\xE9t\xE9.ves'"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShellQuoted(c.name), c.quoted) << c.name;
}

}  // namespace
