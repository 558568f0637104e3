/*
 * Writes prefixed, flushed lines to standard error and quotes file names for them the way a POSIX
 * shell reads them back.
 */
#include "foundation/standard_error.h"

#include <algorithm>
#include <cstdio>

#include "platform/text_encoding.h"

namespace {

// The characters a shell takes literally outside quotes, wherever they stand.
bool ShellSafe(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         AnsiString("@%+=:,./-_").find(c) != AnsiString::npos;
}

}  // namespace

void TellOnStandardError(const AnsiString& text) {
  std::fprintf(stderr, "Vestrel: %s\n", NameToUtf8(text).c_str());
  std::fflush(stderr);
}

AnsiString ShellQuoted(const AnsiString& name) {
  // An empty name fails the first test and becomes ''. For it's, each quote closes the run, adds
  // an escaped quote and reopens it: 'it'\''s'.
  if (!name.empty() && std::all_of(name.begin(), name.end(), ShellSafe)) return name;
  AnsiString quoted = "'";
  for (char c : name) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += '\'';
  return quoted;
}
