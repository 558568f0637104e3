#pragma once
// Short texts of numbers and numbers of texts for edit fields and the command
// line, field splitting, the typed-character test, quote escaping and the
// Windows-1252 case mapping. Stateless; every text is 8-bit Windows-1252.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/ansi_string.h"

// x rounded half away from zero to three decimals, as the general number text
// ('.' as decimal separator, no trailing zeros): 2.0005 gives "2.001".
AnsiString ThreeDecimalsText(double x);

// x rounded to nine decimals, halves toward positive infinity.
double RoundTo9Decimals(double x);

// A plain decimal number ('.' as separator, blanks around it allowed); any other
// text is read as feet and inches (ParseFeetInches), so a text without digits
// gives 0. Never fails.
double TextToNumber(const AnsiString& text);

// Field n (from 1) of a line split at `delimiter`; double quotes group (a
// delimiter between quotes belongs to the field) and are dropped. The last field
// of the line is trimmed, a field ended by a delimiter is not. "" when the line
// has fewer fields.
AnsiString NthField(const AnsiString& line, char delimiter, int n);
// Every field of the line by the same rules, in one pass: NthField(line, d, n) is
// element n - 1, and "" for n beyond the end. A line feed ends the splitting: a
// delimiter with a line feed anywhere after it does not split, so the field that
// holds it runs to the end of the line (and is trimmed as the last field).
std::vector<AnsiString> SplitFields(const AnsiString& line, char delimiter);

// A letter or digit of ASCII, the blank, or one of the 32 ASCII punctuation
// characters. Control characters and codes from 128 on are not printable.
bool IsPrintableChar(char c);

// Every double quote preceded by a backslash; other backslashes stay as they are.
AnsiString EscapeQuotes(const AnsiString& text);

// The characters that trimming removes: blanks and control characters (code 32 or below).
inline bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

// The text without the characters of code 32 or below at either end.
AnsiString TrimText(const AnsiString& text);
// The same, as a view into the text.
std::string_view TrimmedView(std::string_view text);

// Windows-1252 case mapping of the whole text: A-Z and the accented capitals
// (0xC0-0xDE but 0xD7), and the pairs 0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E, 0x9F/0xFF.
// The same in every locale.
AnsiString LowerCaseText(const AnsiString& text);
AnsiString UpperCaseText(const AnsiString& text);
// The case mappings of LowerCaseText and UpperCaseText for one character, so a
// name can be compared or mapped without building a text first.
inline char LowerCaseChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<char>(u + 0x20);
  if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 0x10);
  if (u == 0x9F) return static_cast<char>(0xFF);
  return c;
}
inline char UpperCaseChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return static_cast<char>(u - 0x20);
  if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 0x10);
  if (u == 0xFF) return static_cast<char>(0x9F);
  return c;
}
// Whether UpperCaseText(a) equals UpperCaseText(b), without making either.
inline bool SameUpperCaseText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && UpperCaseChar(a[i]) != UpperCaseChar(b[i])) return false;
  return true;
}
