#pragma once
// Lengths (doubles in inches) as feet-and-inch texts such as 5'6-1/2", and back.
#include "platform/ansi_string.h"

// Splits a length x >= 0 into feet, inches (0-11) and a fraction rounded to the
// nearest 1/denominatorWanted (halves up), reduced by halving both while they are
// even (no fraction: 0/1); a fraction that rounds up to a whole inch carries into
// the inches and feet, leaving numerator 0 over the reduced denominator (1 for a
// power of two). Leaves the outputs untouched for a negative, infinite or NaN
// length or one too large for an int number of feet. A wanted denominator below
// 1 counts as 1.
void SplitFeetInches(double x, int& feet, int& inches, int& numerator, int& denominator,
                     int denominatorWanted);

// Text of split parts: "5'6-1/2\"", "5'", "6\"", "1/2\"", "0'" for all zeros;
// a leading "-" when `negative` is set.
AnsiString FeetInchesText(int feet, int inches, int numerator, int denominator, bool negative);

// Reads a lenient feet-and-inch text ("5'6-1/2\"", "6 1/2", "-2'-1/4\"", ".5\"")
// with '.' as decimal point whatever the locale; 0 for a text without digits.
double ParseFeetInches(const AnsiString& text);
