/*
 * Unit tests for the macro value type GenericVarType and the number and text helpers beside it.
 * They cover how numbers are printed and read back, and how each value type converts to a number,
 * text, colour, pattern or truth value. They also cover how assignment, comparison and arithmetic
 * choose which member to use. Small helpers build values by type so each case sets only the
 * members it needs, and the cases pin concrete inputs to concrete outputs, including NaN,
 * infinities and numbers beyond int.
 */
#include "macro/generic_var.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"

namespace {

// Short names for the type codes, the same ints that MakeGenericVar takes and that Type holds, so
// the loops over every type stay readable.
constexpr int kColor = GenericVarType::kColor;
constexpr int kDouble = GenericVarType::kDouble;
constexpr int kLine = GenericVarType::kLine;
constexpr int kObject = GenericVarType::kObject;
constexpr int kPattern = GenericVarType::kPattern;
constexpr int kPoint = GenericVarType::kPoint;
constexpr int kSelection = GenericVarType::kSelection;
constexpr int kString = GenericVarType::kString;
constexpr int kUntyped = GenericVarType::kUntyped;

// Builds a number through SetDouble; the Assign test below relies on the result having Type
// kDouble.
GenericVarType Num(double x) {
  GenericVarType v;
  v.SetDouble(x);
  return v;
}

// A string value from the AnsiString constructor; tests that read its stored Number set that
// member themselves first.
GenericVarType Str(const char* text) { return GenericVarType(AnsiString(text)); }

// A cleared value of the given type, returned by value from the pointer MakeGenericVar gives, so
// each test works on its own plain value.
GenericVarType Of(int type) { return *MakeGenericVar(type); }

// MacroNumberText rounds to six decimals, drops trailing zeros and gives plain 0 for magnitudes
// below the rounding step, even negative ones (-0.00009 gives "0", not "-0"); large magnitudes
// switch to exponent form, so 1e15 gives "1E15".
TEST(MacroNumberText, RoundsToSixDecimalsAndZeroesTinyNumbers) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.00009, "0"},     {-0.00009, "0"},     {0.0001, "0.0001"},    {2.0000004, "2"},
      {-2.5, "-2.5"},     {1000.25, "1000.25"}, {3, "3"},              {1.23456789, "1.234568"},
      {98.75, "98.75"},  
      {1e15, "1E15"},     {-2.5e300, "-2.5E300"}, {123456789.123456789, "123456789.123457"},
  };
  for (const auto& c : cases) EXPECT_EQ(MacroNumberText(c.value), c.text) << c.value;
}

// Short decimals are read by a path of their own: it must give the very double
// the general parser gives, for any digits, point position and sign.
TEST(MacroTextToNumber, ShortDecimalsReadAsTheGeneralParserReadsThem) {
  // A fixed seed makes any failing random text come back on the next run; the text itself is also
  // logged.
  std::mt19937_64 random(40);
  // Shapes the random loop may miss: a point at either end, negative zero, fifteen-digit values,
  // surrounding blanks and leading zeros. The general parser is given the trimmed text, so the
  // short reader must trim by itself.
  const char* fixed[] = {"0", "-0", "5.", ".5", "-.5", "0.1", "0.3", "2.025", "-2.025", "123456789012345",
                         "1234567890.12345", "0.000000000000001", "999999999999999", " 0.25 ", "007.50"};
  for (const char* text : fixed) {
    double fast = 99;
    double general = 98;
    ASSERT_TRUE(MacroTextToNumber(text, fast)) << text;
    ASSERT_TRUE(ParseNumber(TrimmedView(text), general)) << text;
    // == cannot tell -0 from 0, so the sign bit is compared on its own.
    EXPECT_EQ(std::signbit(fast), std::signbit(general)) << text;
    EXPECT_EQ(fast, general) << text;
  }
  // 200000 texts of 1 to 15 digits, with a minus half the time; the point goes before digit number
  // `point`, or is left out when point equals length. For example, length 3 with point 1 gives a
  // text like "4.07".
  for (int n = 0; n < 200000; ++n) {
    const int length = 1 + static_cast<int>(random() % 15);
    AnsiString text = random() % 2 == 0 ? "-" : "";
    const int point = static_cast<int>(random() % static_cast<unsigned>(length + 1));
    for (int i = 0; i < length; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    double fast = 0;
    double general = 0;
    ASSERT_TRUE(MacroTextToNumber(text, fast)) << text;
    // Random texts have no blanks, so here ParseNumber gets the text untrimmed.
    ASSERT_TRUE(ParseNumber(text, general)) << text;
    ASSERT_EQ(fast, general) << text;
  }
  // For malformed texts only the accept or refuse answers of the two readers are compared.
  double kept = 7;
  for (const char* text : {"", "-", ".", "1.2.3", "1e5x", "--1", "+-1", "0x10", "inf"}) {
    EXPECT_EQ(MacroTextToNumber(text, kept), ParseNumber(TrimmedView(text), kept)) << text;
  }
  // An exponent and a sixteen-digit text are read as well; 1234567890123456.5 lies below 2^53
  // where doubles are 0.25 apart, so it must come back exactly.
  EXPECT_TRUE(MacroTextToNumber("1e3", kept));
  EXPECT_EQ(kept, 1000);
  EXPECT_TRUE(MacroTextToNumber("1234567890123456.5", kept));
  EXPECT_EQ(kept, 1234567890123456.5);
}

// MakeGenericVar clears every member whatever the type, so code that reads a member the type does
// not use sees zero, empty text, a black non-layer colour, pattern NONE and a null object.
TEST(GenericVarType, NewValuesOfEveryTypeAreCleared) {
  for (int type : {kColor, kDouble, kLine, kObject, kPattern, kPoint, kSelection, kString, kUntyped}) {
    const pGenericVar v = MakeGenericVar(type);
    EXPECT_EQ(v->Type, type);
    EXPECT_EQ(v->Color, (DrawColor{false, 0, 0, 0}));
    EXPECT_EQ(v->LineStyle, 0);
    EXPECT_EQ(v->Pattern.Name(), "NONE");
    EXPECT_EQ(v->Number, 0);
    EXPECT_EQ(v->Text, "");
    EXPECT_EQ(v->Object, nullptr);
  }
}

// A colour with components a, b, c gives a + 256·b + 65536·c, and its flag adds 0x1000000, so
// (false,1,2,3) gives 1 + 512 + 196608 = 197121. A line gives its style, a pattern its number
// (HATCH 7, a user fill 0) and an object 1 once its pointer is set.
TEST(GenericVarType, ToNumberByType) {
  GenericVarType color = Of(kColor);
  color.SetColor(true, 0, 0, 0);
  EXPECT_EQ(color.ToNumber(), 0x1000000);
  color.SetColor(false, 1, 2, 3);
  EXPECT_EQ(color.ToNumber(), 1 + 2 * 256 + 3 * 65536);
  GenericVarType line = Of(kLine);
  line.LineStyle = 3;
  EXPECT_EQ(line.ToNumber(), 3);
  GenericVarType pattern = Of(kPattern);
  pattern.Pattern = PatternType("HATCH");
  EXPECT_EQ(pattern.ToNumber(), 7);
  pattern.Pattern = PatternType("USER_FILL");
  EXPECT_EQ(pattern.ToNumber(), 0);
  GenericVarType object = Of(kObject);
  EXPECT_EQ(object.ToNumber(), 0);
  // Any non-null address counts; the value's own address serves only as one.
  object.Object = reinterpret_cast<ObjectClass*>(&object);
  EXPECT_EQ(object.ToNumber(), 1);
  EXPECT_EQ(Str(" 2.5e1 ").ToNumber(), 25);
  GenericVarType untyped = Of(kUntyped);
  untyped.Number = 4;
  EXPECT_EQ(untyped.ToNumber(), 4);
}

// Empty text, trailing junk, a comma decimal, a doubled sign, nan, inf and hex are each refused
// with a MacroValueError that quotes the text.
TEST(GenericVarType, TextThatIsNoNumberRaisesTheConversionError) {
  for (const char* text : {"", "L", "1.5x", "1,5", "--1", "nan", "inf", "0x10"}) {
    try {
      Str(text).ToNumber();
      ADD_FAILURE() << text;
    } catch (const MacroValueError& error) {
      EXPECT_EQ(AnsiString(error.what()), "'" + AnsiString(text) + "' is not a valid floating point value");
    }
  }
  // A text with a NUL inside is read only as far as it goes and still refused.
  GenericVarType withNul = Of(kString);
  // The length argument keeps the NUL and the " 3" after it inside the text.
  withNul.Text = AnsiString("12\0 3", 5);
  EXPECT_THROW(withNul.ToNumber(), MacroValueError);
}

// A colour prints by name when it matches a named colour exactly, otherwise as USELAYERCOLOR; an
// unknown line style prints as SOLID_LINE; an untyped value prints its Text, not its Number.
TEST(GenericVarType, ToTextByType) {
  GenericVarType color = Of(kColor);
  color.SetColor(false, 0, 0, 192);
  EXPECT_EQ(color.ToText(), "BLUE");
  color.SetColor(false, 1, 2, 3);
  EXPECT_EQ(color.ToText(), "USELAYERCOLOR");
  GenericVarType line = Of(kLine);
  line.LineStyle = 2;
  EXPECT_EQ(line.ToText(), "CENTER_LINE");
  line.LineStyle = 9;
  EXPECT_EQ(line.ToText(), "SOLID_LINE");
  EXPECT_EQ(Num(2.5).ToText(), "2.5");
  GenericVarType untyped = Of(kUntyped);
  untyped.Number = 3;
  untyped.Text = "t";
  EXPECT_EQ(untyped.ToText(), "t");
}

TEST(GenericVarType, ColorsAndPatternsFromNumbersAndTexts) {
  EXPECT_EQ(Num(-1).ToColor(), (DrawColor{true, 1, 0, 0}));
  EXPECT_EQ(Str("RED").ToColor(), ColorFromName("RED"));
  EXPECT_EQ(Str("pink").ToColor(), (DrawColor{false, 0, 0, 0}));
  EXPECT_EQ(Num(7.9).ToPattern().Name(), "HATCH");
  EXPECT_EQ(Num(12).ToPattern().Name(), "USER_FILL");
  EXPECT_EQ(Str("my fill").ToPattern().Name(), "my fill");
  // Numbers beyond int, infinities and NaN convert without fault.
  for (double x : {1e300, -1e300, HUGE_VAL, -HUGE_VAL}) {
    EXPECT_NO_THROW(Num(x).ToColor());
    EXPECT_EQ(Num(x).ToPattern().Name(), "USER_FILL");
  }
  EXPECT_EQ(Num(std::nan("")).ToPattern().Name(), "NONE");
}

// TruncateToInt drops the fraction toward zero and clamps to the int range, so 1e12 gives INT_MAX,
// -inf gives INT_MIN and NaN gives 0.
TEST(GenericVarType, TruncationSaturatesAndNaNGivesZero) {
  EXPECT_EQ(TruncateToInt(-2.7), -2);
  EXPECT_EQ(TruncateToInt(2.99999), 2);
  EXPECT_EQ(TruncateToInt(1e12), std::numeric_limits<int>::max());
  EXPECT_EQ(TruncateToInt(-HUGE_VAL), std::numeric_limits<int>::min());
  EXPECT_EQ(TruncateToInt(std::nan("")), 0);
}

// A number is true at 1e-13 but false at 1e-14, so there is a small threshold between them. A
// string is true when it is not empty and a point when its pointer is set. Colour, line, pattern
// and untyped values stay false even with Number and LineStyle set.
TEST(GenericVarType, TruthOfEachType) {
  EXPECT_TRUE(Num(1e-13).IsTrue());
  EXPECT_FALSE(Num(1e-14).IsTrue());
  EXPECT_TRUE(Str("x").IsTrue());
  EXPECT_FALSE(Str("").IsTrue());
  GenericVarType point = Of(kPoint);
  EXPECT_FALSE(point.IsTrue());
  point.Point = reinterpret_cast<PointClass*>(&point);
  EXPECT_TRUE(point.IsTrue());
  for (int type : {kColor, kLine, kPattern, kUntyped}) {
    GenericVarType v = Of(type);
    v.Number = 5;
    v.LineStyle = 3;
    EXPECT_FALSE(v.IsTrue()) << type;
  }
}

// Assign takes the source's type and the member that type uses, and leaves the rest. A string
// given a number keeps its old Text, and an untyped source brings no number, so the receiver keeps
// 4.
TEST(GenericVarType, AssignTakesTheSourceTypeAndKeepsOtherMembers) {
  GenericVarType target = Str("text");
  target.Assign(Num(3));
  EXPECT_EQ(target.Type, kDouble);
  EXPECT_EQ(target.Number, 3);
  EXPECT_EQ(target.Text, "text");
  GenericVarType untyped = Of(kUntyped);
  untyped.Number = 9;
  GenericVarType receiver = Num(4);
  receiver.Assign(untyped);
  EXPECT_EQ(receiver.Type, kUntyped);
  EXPECT_EQ(receiver.ToNumber(), 4);  // the old number, only the type came along
}

// Values are converted into the receiver's type. A string gets the number's full text, an untyped
// receiver becomes double and a line truncates 3.7 to 3. A line name sets the style, or 0 when
// unknown. A colour given a text that names no colour becomes black. An object refuses the text
// and zeroes its Number, and an untyped receiver of a text becomes a string.
TEST(GenericVarType, AssignNumberAndTextInTheValuesOwnType) {
  GenericVarType text = Of(kString);
  text.AssignNumber(1.23456789);
  EXPECT_EQ(text.Text, "1.23456789");  // no rounding of the number's text here
  GenericVarType untyped = Of(kUntyped);
  untyped.AssignNumber(2);
  EXPECT_EQ(untyped.Type, kDouble);
  GenericVarType line = Of(kLine);
  line.AssignNumber(3.7);
  EXPECT_EQ(line.LineStyle, 3);
  line.AssignText("DASHED_LINE");
  EXPECT_EQ(line.LineStyle, 3);
  line.AssignText("nothing");
  EXPECT_EQ(line.LineStyle, 0);
  GenericVarType color = Of(kColor);
  color.SetColor(false, 0, 0, 255);
  EXPECT_TRUE(color.AssignText("12"));
  EXPECT_EQ(color.Color, (DrawColor{false, 0, 0, 0}));
  GenericVarType number = Num(1);
  EXPECT_TRUE(number.AssignText(" 5 "));
  EXPECT_EQ(number.Number, 5);
  EXPECT_TRUE(number.AssignText("\"5\""));
  EXPECT_EQ(number.Number, 5);  // a text that is no number leaves a double as it was
  GenericVarType object = Of(kObject);
  object.Number = 3;
  EXPECT_FALSE(object.AssignText("x"));
  EXPECT_EQ(object.Number, 0);
  GenericVarType fresh = Of(kUntyped);
  fresh.AssignText("a");
  EXPECT_EQ(fresh.Type, kString);
}

// The right value is converted to the left value's type. Colours compare components and ignore the
// flag, so blue equals layer blue, "BLUE" and 192·65536 = 12582912. A line compares with a name or
// a truncated number (3.9 gives 3). Numbers and numeric texts compare as numbers, and texts
// compare case-sensitively.
TEST(GenericVarType, EqualityByTheLeftValuesType) {
  GenericVarType blue = Of(kColor);
  blue.SetColor(false, 0, 0, 192);
  GenericVarType layerBlue = Of(kColor);
  layerBlue.SetColor(true, 0, 0, 192);
  EXPECT_TRUE(blue.Equals(layerBlue));
  EXPECT_TRUE(blue.Equals(Str("BLUE")));
  EXPECT_FALSE(blue.Equals(Str("RED")));
  EXPECT_TRUE(blue.Equals(Num(192 * 65536)));
  GenericVarType dashed = Of(kLine);
  dashed.LineStyle = 3;
  EXPECT_TRUE(dashed.Equals(Str("DASHED_LINE")));
  EXPECT_TRUE(dashed.Equals(Num(3.9)));
  GenericVarType hatch = Of(kPattern);
  hatch.Pattern = PatternType("HATCH");
  EXPECT_TRUE(hatch.Equals(Num(7)));
  EXPECT_TRUE(hatch.Equals(Str("HATCH")));
  EXPECT_TRUE(Num(2).Equals(Str("2.0")));
  EXPECT_TRUE(Str("2.5").Equals(Num(2.5)));
  EXPECT_FALSE(Str("a").Equals(Str("A")));
  // Two untyped values compare their numbers for ==, their points for !=.
  GenericVarType a = Of(kUntyped);
  GenericVarType b = Of(kUntyped);
  a.Number = 1;
  b.Number = 2;
  EXPECT_FALSE(a.Equals(b));
  EXPECT_FALSE(a.NotEquals(b));
  // An untyped left value lets the other decide.
  EXPECT_TRUE(Of(kUntyped).Equals(Num(0)));
  // Here the untyped left holds Number 1, which differs from the double 0, so the untyped value's
  // own Number takes part in the comparison.
  EXPECT_FALSE(a.Equals(Num(0)));
  EXPECT_FALSE(Of(kObject).NotEquals(Of(kObject)));
}

// Ordering accepts a number, string or untyped value on the left. A number compares with the right
// value's stored Number, so "9" holding Number 1 is above 0. Colour, object, line or pattern on
// the left, or a colour on the right of an untyped value, throws "Typing Error".
TEST(GenericVarType, OrderingComparesNumbersOrTextsAndRefusesOtherTypes) {
  EXPECT_TRUE(Num(1).Less(Num(2)));
  EXPECT_TRUE(Num(2).LessOrEqual(Num(2)));
  EXPECT_TRUE(Str("a").Less(Str("B")));  // letters before case
  EXPECT_TRUE(Str("b").GreaterOrEqual(Str("b")));
  EXPECT_TRUE(Of(kUntyped).Less(Num(3)));
  GenericVarType stringWithNumber = Str("9");
  stringWithNumber.Number = 1;
  EXPECT_TRUE(Num(0).Less(stringWithNumber));  // the other's stored number, whatever its type
  GenericVarType color = Of(kColor);
  for (const GenericVarType& left : {color, Of(kObject), Of(kLine), Of(kPattern)}) {
    try {
      left.Less(Num(1));
      ADD_FAILURE();
    } catch (const MacroValueError& error) {
      EXPECT_STREQ(error.what(), "Typing Error");
    }
  }
  EXPECT_THROW(Of(kUntyped).Greater(color), MacroValueError);
}

// The first value is tested for exact zero, not against the truth threshold, so 1e-14 counts as
// true. The second value is converted only when the first does not decide: Or(0, text) throws,
// while And(0, text) and Or(3, text) do not.
TEST(GenericVarType, AndOrTestExactZeroAndConvertTheSecondOnlyWhenNeeded) {
  EXPECT_TRUE(GenericVarType::And(Num(1e-14), Num(2)));
  EXPECT_FALSE(GenericVarType::And(Num(0), Str("no number")));
  EXPECT_TRUE(GenericVarType::Or(Num(3), Str("no number")));
  EXPECT_THROW(GenericVarType::Or(Num(0), Str("no number")), MacroValueError);
}

// Add on a string appends the number's text, while adding to an untyped value leaves its Number at
// 0. Subtract on "7" sets Number 5 yet keeps the type and still prints "7". Dividing by 1e-14
// gives 0, and Divide uses the stored numbers of texts. Negating black gives the layer colour, and
// Not of "" or of 1e-14 gives the double 1.
TEST(GenericVarType, Arithmetic) {
  GenericVarType text = Str("L");
  text.Add(Num(2.5));
  EXPECT_EQ(text.Text, "L2.5");
  GenericVarType untyped = Of(kUntyped);
  untyped.Add(Num(2));
  EXPECT_EQ(untyped.Number, 0);
  GenericVarType seven = Str("7");
  seven.Subtract(Num(2));
  EXPECT_EQ(seven.ToText(), "7");
  EXPECT_EQ(seven.Type, kString);
  EXPECT_EQ(seven.Number, 5);
  GenericVarType x = Num(6);
  x.Multiply(Str("0.5"));
  EXPECT_EQ(x.Number, 3);
  x.Divide(Num(1e-14));
  EXPECT_EQ(x.Number, 0);
  GenericVarType left = Str("abc");
  left.Number = 6;
  GenericVarType right = Str("xyz");
  right.Number = 4;
  left.Divide(right);  // the stored numbers, not the texts
  EXPECT_EQ(left.Number, 1.5);
  GenericVarType negative = Num(-2);
  negative.Negate();
  EXPECT_EQ(negative.Number, 2);
  GenericVarType color = Of(kColor);
  color.Negate();
  EXPECT_EQ(color.Color, (DrawColor{true, 1, 0, 0}));
  GenericVarType empty = Str("");
  empty.Not();
  EXPECT_EQ(empty.Type, kDouble);
  EXPECT_EQ(empty.Number, 1);
  GenericVarType tiny = Num(1e-14);
  tiny.Not();
  EXPECT_EQ(tiny.Number, 1);
}

// Both sides are truncated to int first, so 7.9 % 2.5 is 7 % 2 = 1, and the sign follows the left
// (-7 % 2 = -1). A divisor that truncates to 0 gives 0, INT_MIN % -1 gives 0, 1e20 clamps to
// INT_MAX before the remainder, and NaN reads as 0.
TEST(GenericVarType, ModuloTruncatesAndNeverFaults) {
  const struct {
    double a, b, result;
  } cases[] = {
      {7.9, 2.5, 1},  {-7, 2, -1},  {7, -2, 1},   {5, 0.5, 0},      {5, 0, 0},
      {-2147483648.0, -1, 0},       {1e20, 7, 2147483647 % 7},       {std::nan(""), 3, 0},
      {HUGE_VAL, 0, 0},
  };
  for (const auto& c : cases) {
    GenericVarType v = Num(c.a);
    v.Modulo(Num(c.b));
    EXPECT_EQ(v.Number, c.result) << c.a << " % " << c.b;
  }
}

}  // namespace
