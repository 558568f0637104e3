#pragma once
// Numbers as text, always with '.' as the decimal separator whatever the user's
// locale, so that every file the program writes reads back on any machine.
#include <cstddef>
#include <string_view>

#include "platform/ansi_string.h"

// General text of a double: at most `precision` significant digits (15 by default),
// no trailing zeros, exponent form ("1.5E-7", "2E20") only for magnitudes below
// 0.00001 or with more integer digits than the precision. NaN and infinities give
// "NAN", "INF" and "-INF".
AnsiString GeneralNumberText(double value, int precision = 15);

// Fixed text with `decimals` decimals, for at most `precision` significant digits
// before the decimal point; larger values come out in the general exponent form.
AnsiString FixedNumberText(double value, int precision, int decimals);

// Reads a whole text as a decimal number: optional sign, digits, optional fraction,
// optional exponent. Nothing else may stand in the text (no blanks). Returns false
// and leaves `value` alone when the text is not such a number.
bool ParseNumber(std::string_view text, double& value);

// Reads the plain decimal at the start of `text` (digits with at most one point; no
// sign, no exponent) when its digits' whole number lies below 2^53 and it has at
// most 22 decimals: both are then exact doubles, and their quotient, rounded once,
// is the value ParseNumber and strtod give. `used` is the count of characters read.
// False when there is no digit or the digits are too many for that.
bool ReadShortDecimal(std::string_view text, double& value, std::size_t& used);
