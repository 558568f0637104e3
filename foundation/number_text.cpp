#include "foundation/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Decimal {
  bool negative = false;
  std::string digits;  // significant digits without trailing zeros, at least "0"
  int exponent = 0;    // value = 0.digits... scaled: first digit is at 10^exponent
};

// Decimal text of |value| with `digits` digits after the point (fixed) or after the
// first digit (scientific), rounding exact ties away from zero as the platform's
// float-to-text conversion does (0.125 to two decimals gives 0.13).
std::string RoundedText(double magnitude, std::chars_format format, int digits) {
  char buffer[1200];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, format, digits);
  std::string text(buffer, result.ptr);
  char longer[1200];
  auto longResult = std::to_chars(longer, longer + sizeof longer, magnitude, format, digits + 25);
  std::string exact(longer, longResult.ptr);
  // Mantissa digits past the rounding position: a tie is "5" followed only by zeros.
  const auto mantissaEnd = exact.find('e');
  const std::string mantissa = exact.substr(0, mantissaEnd);
  const auto point = mantissa.find('.');
  if (point == std::string::npos) return text;
  const std::string tail = mantissa.substr(point + 1 + static_cast<std::size_t>(digits));
  if (tail.empty() || tail[0] != '5' || tail.find_first_not_of('0', 1) != std::string::npos)
    return text;
  // Round the truncated mantissa up by one unit in its last place.
  std::string up = mantissa.substr(0, point + 1 + static_cast<std::size_t>(digits));
  if (up.back() == '.') up.pop_back();
  int i = static_cast<int>(up.size()) - 1;
  for (; i >= 0; --i) {
    if (up[i] == '.') continue;
    if (up[i] == '9') {
      up[i] = '0';
    } else {
      ++up[i];
      break;
    }
  }
  int exponent = mantissaEnd == std::string::npos ? 0 : std::atoi(exact.c_str() + mantissaEnd + 1);
  if (i < 0) {
    up.insert(up.begin(), '1');
    if (format == std::chars_format::scientific) {
      // 9.99 -> 10.00: shift the point back and drop the extra digit.
      const auto p = up.find('.');
      if (p != std::string::npos) {
        up.erase(p, 1);
        up.insert(p - 1, ".");
        up.pop_back();
      } else {
        up.pop_back();
      }
      ++exponent;
    }
  }
  if (format != std::chars_format::scientific) return up;
  char e[16];
  std::snprintf(e, sizeof e, "e%+03d", exponent);
  return up + e;
}

// Rounds |value| to `precision` significant digits.
Decimal ToDecimal(double value, int precision) {
  Decimal d;
  d.negative = std::signbit(value) && value != 0.0;
  std::string text = RoundedText(std::fabs(value), std::chars_format::scientific, precision - 1);
  const auto e = text.find('e');
  std::string mantissa = text.substr(0, e);
  d.exponent = std::atoi(text.c_str() + e + 1);
  for (char c : mantissa)
    if (c != '.') d.digits += c;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits == "0") d.exponent = 0;
  return d;
}

AnsiString ExponentText(const Decimal& d) {
  AnsiString out = d.negative ? "-" : "";
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1, std::string::npos);
  }
  out += 'E';
  out += std::to_string(d.exponent);
  return out;
}

// Whether the decimal reads back as a finite double.
bool ReadsAsADouble(const Decimal& d) {
  if (d.exponent < 308) return true;
  double back = 0;
  return ParseNumber(ExponentText(d), back) && std::isfinite(back);
}

bool SpecialText(double value, AnsiString& out) {
  if (std::isnan(value)) {
    out = "NAN";
    return true;
  }
  if (std::isinf(value)) {
    out = value < 0 ? "-INF" : "INF";
    return true;
  }
  return false;
}

}  // namespace

AnsiString GeneralNumberText(double value, int precision) {
  AnsiString special;
  if (SpecialText(value, special)) return special;
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  Decimal d = ToDecimal(value, precision);
  if (d.digits == "0") return "0";
  if (!ReadsAsADouble(d)) {
    // Within rounding of the largest double the value would round up past it, to
    // a text that reads as infinity: the last digit is rounded down instead.
    // Trailing zeros are gone, so it is not 0.
    --d.digits.back();
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  }
  if (d.exponent >= precision || std::fabs(value) < 0.00001) return ExponentText(d);

  AnsiString out = d.negative ? "-" : "";
  if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out += d.digits;
    return out;
  }
  const auto integerDigits = static_cast<std::size_t>(d.exponent) + 1;
  if (d.digits.size() <= integerDigits) {
    out += d.digits;
    out.append(integerDigits - d.digits.size(), '0');
  } else {
    out.append(d.digits, 0, integerDigits);
    out += '.';
    out.append(d.digits, integerDigits, std::string::npos);
  }
  return out;
}

AnsiString FixedNumberText(double value, int precision, int decimals) {
  AnsiString special;
  if (SpecialText(value, special)) return special;
  if (value != 0.0 && std::floor(std::log10(std::fabs(value))) + 1 > precision)
    return GeneralNumberText(value, precision);
  AnsiString out = RoundedText(std::fabs(value), std::chars_format::fixed, decimals < 0 ? 0 : decimals);
  if (std::signbit(value)) out.insert(out.begin(), '-');
  if (out.size() > 1 && out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos)
    out.erase(0, 1);  // "-0.00" reads as a stray minus sign
  return out;
}

bool ParseNumber(std::string_view text, double& value) {
  if (text.empty()) return false;
  std::string_view body = text;
  if (body.front() == '+') {
    body.remove_prefix(1);
    if (body.empty() || body.front() == '-' || body.front() == '+') return false;
  }
  // Plain decimal forms only: from_chars would also take "inf", "nan" and hex.
  for (char c : body) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  }
  double parsed = 0;
  auto result = std::from_chars(body.data(), body.data() + body.size(), parsed,
                                std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero, overflow as infinity, as the C library does.
    const bool negative = !body.empty() && body.front() == '-';
    const auto e = body.find_first_of("eE");
    bool underflow;
    if (e != std::string_view::npos) {
      underflow = e + 1 < body.size() && body[e + 1] == '-';
    } else {
      const auto integerPart = body.substr(0, body.find('.'));
      underflow = integerPart.find_first_of("123456789") == std::string_view::npos;
    }
    parsed = underflow ? 0.0 : HUGE_VAL;
    if (negative) parsed = -parsed;
  } else if (result.ec != std::errc()) {
    return false;
  }
  if (result.ptr != body.data() + body.size()) return false;
  value = parsed;
  return true;
}

bool ReadShortDecimal(std::string_view text, double& value, std::size_t& used) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
  std::uint64_t whole = 0;
  int digits = 0;
  int decimals = 0;
  bool afterPoint = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
      if (whole >= kExactLimit) return false;
      ++digits;
      if (afterPoint) ++decimals;
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
  }
  if (digits == 0 || decimals > 22) return false;
  value = static_cast<double>(whole) / kPowersOfTen[decimals];
  used = i;
  return true;
}
