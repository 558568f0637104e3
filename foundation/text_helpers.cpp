#include "foundation/text_helpers.h"

#include <cmath>

#include "foundation/feet_inches.h"
#include "foundation/number_text.h"

namespace {

}  // namespace

AnsiString ThreeDecimalsText(double x) {
  // Beyond 2^53 every double is a whole number, and k would overflow its integer.
  if (!std::isfinite(x) || std::fabs(x) >= 9.0e15) return GeneralNumberText(x);
  // The sum and product are formed in extended precision, so that 1.0005 (just
  // below the half as a double) rounds down and 2.0005 (just above) rounds up.
  // The half is the double nearest 0.0005, which lies just above it, so that an
  // exact half such as 0.0625 rounds away from zero.
  const long double half = static_cast<long double>(0.0005);
  const long double wide = static_cast<long double>(x);
  const long double scaled = (x >= 0 ? wide + half : wide - half) * 1000.0L;
  const long long k = static_cast<long long>(std::trunc(scaled));
  return GeneralNumberText(static_cast<double>(k) * 0.001);
}

double RoundTo9Decimals(double x) {
  const double scale = std::pow(10.0, 9.0);
  return std::floor(x * scale + 0.5) / scale;
}

double TextToNumber(const AnsiString& text) {
  // The plain conversion ignores blanks around the number.
  const auto first = text.find_first_not_of(' ');
  if (first != AnsiString::npos) {
    const auto last = text.find_last_not_of(' ');
    double value = 0;
    if (ParseNumber(std::string_view(text).substr(first, last - first + 1), value)) return value;
  }
  return ParseFeetInches(text);
}

std::vector<AnsiString> SplitFields(const AnsiString& line, char delimiter) {
  std::vector<AnsiString> fields;
  // Past the last line feed a delimiter splits; before it, the rest of the line
  // from the current field on is that field.
  const std::size_t lastLineFeed = line.rfind('\n');
  AnsiString acc;
  bool quoted = false;
  std::size_t start = 0;  // where the text not yet taken into acc begins
  for (std::size_t p = 0; p < line.size(); ++p) {
    const char c = line[p];
    if (c != '"' && c != delimiter) continue;
    if (lastLineFeed != AnsiString::npos && lastLineFeed > p) break;
    acc.append(line, start, p - start);
    start = p + 1;
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      acc += delimiter;
    } else {
      fields.push_back(std::move(acc));
      acc.clear();
    }
  }
  acc.append(line, start, AnsiString::npos);
  fields.push_back(TrimText(acc));
  return fields;
}

AnsiString NthField(const AnsiString& line, char delimiter, int n) {
  if (n < 1) return AnsiString();
  std::vector<AnsiString> fields = SplitFields(line, delimiter);
  return static_cast<std::size_t>(n) <= fields.size() ? std::move(fields[n - 1]) : AnsiString();
}

bool IsPrintableChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Letters, digits, the blank and the punctuation of ASCII are exactly the codes
  // 32 to 126.
  return u >= 32 && u <= 126;
}

AnsiString EscapeQuotes(const AnsiString& text) {
  AnsiString out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

AnsiString TrimText(const AnsiString& text) { return AnsiString(TrimmedView(text)); }

AnsiString LowerCaseText(const AnsiString& text) {
  AnsiString out = text;
  for (char& c : out) c = LowerCaseChar(c);
  return out;
}

AnsiString UpperCaseText(const AnsiString& text) {
  AnsiString out = text;
  for (char& c : out) c = UpperCaseChar(c);
  return out;
}
