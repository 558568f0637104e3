#include "foundation/feet_inches.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "foundation/number_text.h"

void SplitFeetInches(double x, int& feet, int& inches, int& numerator, int& denominator,
                     int denominatorWanted) {
  if (!(x >= 0) || !std::isfinite(x) || x / 12.0 >= static_cast<double>(INT_MAX) - 1.0) return;
  const int den = denominatorWanted < 1 ? 1 : denominatorWanted;
  int f = static_cast<int>(x / 12.0);
  const double r = x - 12.0 * f;
  int in = static_cast<int>(r);
  int num = static_cast<int>(den * (r - in) + 0.5);
  int d = den;
  if (num == 0) {
    d = 1;  // no fraction: 0/1 whatever the denominator
  } else {
    // Halve only while both are even: for a denominator such as 10, halving 2/5
    // further would give 1/2 and show a different length.
    while (num % 2 == 0 && d % 2 == 0) {
      num /= 2;
      d /= 2;
    }
  }
  if (num >= d) {
    // The fraction rounded up to a whole inch; the reduced denominator stays.
    in += num / d;
    num %= d;
    f += in / 12;
    in %= 12;
  }
  feet = f;
  inches = in;
  numerator = num;
  denominator = d;
}

AnsiString FeetInchesText(int feet, int inches, int numerator, int denominator, bool negative) {
  AnsiString out;
  char buffer[48];
  if (negative) out += '-';
  if (feet != 0 || (inches == 0 && numerator == 0)) {
    std::snprintf(buffer, sizeof buffer, "%d'", feet);
    out += buffer;
  }
  if (inches != 0) {
    std::snprintf(buffer, sizeof buffer, "%d", inches);
    out += buffer;
  }
  if (numerator != 0 && (feet != 0 || inches != 0)) out += '-';
  if (numerator != 0) {
    std::snprintf(buffer, sizeof buffer, "%d/%d", numerator, denominator);
    out += buffer;
  }
  if (inches != 0 || numerator != 0) out += '"';
  return out;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool StartsNumber(char c) { return IsDigit(c) || c == '.'; }

// Reads digits with at most one decimal point at `pos`; "." alone reads as 0.
double ReadNumber(const AnsiString& text, std::size_t& pos) {
  const std::size_t begin = pos;
  bool point = false;
  while (pos < text.size() && (IsDigit(text[pos]) || (text[pos] == '.' && !point))) {
    if (text[pos] == '.') point = true;
    ++pos;
  }
  double value = 0;
  if (!ParseNumber(std::string_view(text).substr(begin, pos - begin), value)) value = 0;
  return value;
}

}  // namespace

double ParseFeetInches(const AnsiString& text) {
  std::size_t pos = 0;
  bool negative = false;
  while (pos < text.size() && !StartsNumber(text[pos])) {
    if (text[pos] == '-') negative = true;
    ++pos;
  }
  if (pos == text.size()) return 0;

  // The parts come at most once each, in this order.
  enum Stage { kFeet, kInches, kFraction, kDone };
  Stage stage = kFeet;
  double sum = 0;
  while (stage != kDone && pos < text.size() && StartsNumber(text[pos])) {
    const double number = ReadNumber(text, pos);
    const char next = pos < text.size() ? text[pos] : '\0';
    if (next == '\'') {
      if (stage != kFeet) break;
      sum += 12.0 * number;
      ++pos;
      if (pos < text.size() && (text[pos] == '-' || text[pos] == ' ')) ++pos;
      stage = kInches;
    } else if (next == '/') {
      ++pos;
      double below = 0;
      if (pos < text.size() && StartsNumber(text[pos])) below = ReadNumber(text, pos);
      // A zero below adds nothing, and so does a quotient of two numbers beyond
      // the range of a double, which is no number at all.
      const double fraction = below != 0 ? number / below : 0.0;
      if (!std::isnan(fraction)) sum += fraction;
      stage = kDone;
    } else {
      if (stage == kFraction) break;
      // Whole inches, ended by '"', '-', a blank, the end or anything else; only
      // the first three lead on to a fraction.
      sum += number;
      if (next == '"' || next == '-' || next == ' ') {
        ++pos;
        stage = kFraction;
      } else {
        stage = kDone;
      }
    }
  }
  return negative && sum != 0 ? -sum : sum;
}
