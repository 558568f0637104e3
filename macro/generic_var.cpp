/*
 * Implements the macro language's single value type. Its methods convert between the number, text,
 * colour, line-style, pattern and reference members, assign into a value according to its type
 * code, compare two values, and do arithmetic in place. The type code decides which member each
 * operation reads or writes. An untyped value takes a type from its first number or text
 * assignment. Number and text conversions go through MacroNumberText and MacroTextToNumber.
 * Ordering first picks numbers or texts through OrderOf, which throws a typing error when neither
 * applies.
 */
#include "macro/generic_var.h"

#include <cmath>
#include <string_view>

#include "foundation/collation.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "model/tolerance.h"

namespace {

// Text of the MacroValueError that OrderOf throws when the pair of types has no ordering.
const char kTypingError[] = "Typing Error";

// How an ordering compares: by stored numbers or by texts.
enum class OrderKind { Numbers, Texts };

}  // namespace

AnsiString NotANumberMessage(const AnsiString& text) {
  return "'" + text + "' is not a valid floating point value";
}

AnsiString MacroNumberText(double x) {
  // Any magnitude below 0.0001 prints as "0", so tiny leftovers such as 1e-9 never reach the
  // general formatter.
  if (std::fabs(x) < 0.0001) return "0";
  double rounded = x;
  // From 10^15 on a double has no sixth decimal to round, and the scaled value
  // below would overflow for the largest numbers.
  if (std::fabs(x) < 1e15) {
    // Scaling by 1e7 and adding or subtracting 5 before dividing by 10 rounds half away from zero
    // at the sixth decimal once trunc drops the rest. For example, 1.23456789 becomes 12345683.9 /
    // 10 = 1234568.39, which truncates to 1234568 and gives 1.234568. The value -1.23456789 gives
    // -1.234568 in the same way.
    const double scaled = x >= 0 ? (x * 1e7 + 5) / 10 : (x * 1e7 - 5) / 10;
    rounded = std::trunc(scaled) / 1e6;
  }
  return GeneralNumberText(rounded, 15);
}

namespace {

// A plain decimal with an optional minus (no blanks, no exponent) read exactly
// (ReadShortDecimal): it spares the general parser for the literals that every
// line of a pattern file holds. False for any other text.
bool ShortDecimal(std::string_view text, double& value) {
  // The sign is stripped here because ReadShortDecimal reads only the unsigned digits.
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  double x = 0;
  std::size_t used = 0;
  // Requiring used to equal the whole length rejects trailing text, so "1.5x" fails here. The
  // output value is written only on success.
  if (!ReadShortDecimal(text, x, used) || used != text.size()) return false;
  value = negative ? -x : x;
  return true;
}

}  // namespace

// The raw text is tried first, which saves the trim for the common case. Then the trimmed text is
// tried with the fast reader, and only after that with the general parser, which also takes
// exponents.
bool MacroTextToNumber(const AnsiString& text, double& value) {
  // A text that ShortDecimal takes has no blanks to trim.
  if (ShortDecimal(text, value)) return true;
  const std::string_view trimmed = TrimmedView(text);
  return ShortDecimal(trimmed, value) || ParseNumber(trimmed, value);
}

// The type is set to kString before AssignText, so AssignText stores the text unchanged instead of
// converting it.
GenericVarType::GenericVarType(const AnsiString& text) : Type(kString) { AssignText(text); }

void GenericVarType::Clear() {
  Selection = nullptr;
  Point = nullptr;
  Object = nullptr;
  Number = 0.0;
  Text.clear();
  Color = ColorFromInt(0);
  LineStyle = 0;
  Pattern = PatternType(0);
}

bool GenericVarType::SetString(const AnsiString& text) {
  Text = text;
  Type = kString;
  return true;
}

void GenericVarType::SetColor(bool useLayer, int red, int green, int blue) {
  Color = DrawColor{useLayer, red, green, blue};
  Type = kColor;
}

void GenericVarType::SetPattern(const PatternType& pattern) {
  Pattern = pattern;
  Type = kPattern;
}

void GenericVarType::SetObject(ObjectClass* object) {
  Object = object;
  Type = kObject;
}

// Unlike SetObject, this leaves the type code as it was.
void GenericVarType::SetObjectPointer(ObjectClass* object) { Object = object; }

void GenericVarType::SetPoint(PointClass* point) {
  Point = point;
  Type = kPoint;
}

void GenericVarType::SetSelection(SelectType* selection) {
  Selection = selection;
  Type = kSelection;
}

ObjectClass* GenericVarType::GetObject() const { return Object; }

bool GenericVarType::SameType(const GenericVarType& other) const { return Type == other.Type; }

// A reference counts as 1 when set and 0 when null. A string is parsed, and a text that is no
// number throws with the quoted text. An unrecognised code falls back to the stored Number.
double GenericVarType::ToNumber() const {
  switch (Type) {
    case kColor:
      return ColorToInt(Color);
    case kDouble:
      return Number;
    case kLine:
      return LineStyle;
    case kObject:
      return Object != nullptr ? 1 : 0;
    case kPoint:
      return Point != nullptr ? 1 : 0;
    case kSelection:
      return Selection != nullptr ? 1 : 0;
    case kPattern:
      return PatternIndexFromName(Pattern);
    case kString: {
      double value = 0;
      if (!MacroTextToNumber(Text, value)) throw MacroValueError(NotANumberMessage(Text));
      return value;
    }
    default:
      return Number;
  }
}

// Object, point, selection and untyped values return the Text member, whatever it last held.
AnsiString GenericVarType::ToText() const {
  switch (Type) {
    case kColor:
      return ColorToName(Color, "USELAYERCOLOR");
    case kDouble:
      return MacroNumberText(Number);
    case kLine:
      return LineStyleToName(LineStyle);
    case kPattern:
      return Pattern.Name();
    default:
      return Text;
  }
}

DrawColor GenericVarType::ToColor() const {
  switch (Type) {
    case kDouble:
      // The number is truncated with saturation, so 3.9 gives ColorFromInt(3).
      return ColorFromInt(TruncateToInt(Number));
    case kString:
      return ColorFromName(Text);
    default:
      return Color;
  }
}

PatternType GenericVarType::ToPattern() const {
  switch (Type) {
    case kDouble:
      return PatternType(TruncateToInt(Number));
    case kString:
      return PatternType(Text);
    default:
      return Pattern;
  }
}

// Colour, line and pattern values are never true in a condition.
bool GenericVarType::IsTrue() const {
  switch (Type) {
    case kDouble:
      return IsTrueNumber(Number);
    case kObject:
      return Object != nullptr;
    case kPoint:
      return Point != nullptr;
    case kSelection:
      return Selection != nullptr;
    case kString:
      return !Text.empty();
    default:
      return false;
  }
}

// Only the member that matches the source's type is copied. This value's other members keep their
// old contents.
void GenericVarType::Assign(const GenericVarType& source) {
  switch (source.Type) {
    case kColor:
      Color = source.Color;
      break;
    case kDouble:
      Number = source.Number;
      break;
    case kLine:
      LineStyle = source.LineStyle;
      break;
    case kObject:
      Object = source.GetObject();
      break;
    case kPattern:
      Pattern = source.Pattern;
      break;
    case kPoint:
      Point = source.Point;
      break;
    case kSelection:
      Selection = source.Selection;
      break;
    case kString:
      Text = source.Text;
      break;
    default:
      break;
  }
  Type = source.Type;
}

// The number is converted into this value's own type, and only an untyped value changes type,
// becoming a double. Reference values ignore the number.
void GenericVarType::AssignNumber(double x) {
  switch (Type) {
    case kColor:
      Color = ColorFromInt(TruncateToInt(x));
      break;
    case kDouble:
      Number = x;
      break;
    case kUntyped:
      Type = kDouble;
      Number = x;
      break;
    case kLine:
      LineStyle = TruncateToInt(x);
      break;
    case kPattern:
      Pattern = PatternType(TruncateToInt(x));
      break;
    case kString:
      // The number is written with 15 significant digits through GeneralNumberText, without
      // MacroNumberText's rounding to six decimals.
      Text = GeneralNumberText(x, 15);
      break;
    default:
      break;
  }
}

bool GenericVarType::AssignText(const AnsiString& text) {
  switch (Type) {
    case kColor:
      Color = ColorFromName(text);
      return true;
    case kDouble: {
      double value = 0;
      // When the text does not read as a number, the old Number stays and the method still returns
      // true.
      if (MacroTextToNumber(text, value)) Number = value;
      return true;
    }
    case kLine:
      LineStyle = LineStyleFromName(text);
      return true;
    case kPattern:
      Pattern = PatternType(text);
      return true;
    case kString:
      Text = text;
      return true;
    case kUntyped:
      Type = kString;
      Text = text;
      return true;
    default:
      // Clear keeps the type code, so a reference value stays of its kind with null references.
      Clear();
      return false;
  }
}

bool GenericVarType::Equals(const GenericVarType& other) const {
  switch (Type) {
    case kColor: {
      const DrawColor theirs = other.Type == kDouble   ? ColorFromInt(TruncateToInt(other.Number))
                               : other.Type == kString ? ColorFromName(other.Text)
                                                       : other.Color;
      // Only red, green and blue are compared, so two colours that differ only in the layer flag
      // count as equal.
      return Color.Red == theirs.Red && Color.Green == theirs.Green && Color.Blue == theirs.Blue;
    }
    case kDouble:
      // This compares exactly with other's number. That conversion throws when other is a string
      // that is no number.
      return Number == other.ToNumber();
    case kLine: {
      const int theirs = other.Type == kDouble   ? TruncateToInt(other.Number)
                         : other.Type == kString ? LineStyleFromName(other.Text)
                                                 : other.LineStyle;
      return LineStyle == theirs;
    }
    case kObject:
      return Object == other.Object;
    case kPattern: {
      if (other.Type == kDouble) return Pattern.Name() == PatternType(TruncateToInt(other.Number)).Name();
      if (other.Type == kString) return Pattern.Name() == other.Text;
      return Pattern.Name() == other.Pattern.Name();
    }
    case kPoint:
      return Point == other.Point;
    case kSelection:
      return Selection == other.Selection;
    case kString:
      return Text == other.ToText();
    case kUntyped:
      if (other.Type == kUntyped) return Number == other.ToNumber();
      // Against a typed value, an untyped value hands the comparison to that value's own type
      // rules.
      return other.Equals(*this);
    default:
      return false;
  }
}

bool GenericVarType::NotEquals(const GenericVarType& other) const {
  if (Type == kUntyped && other.Type == kUntyped) return Point != other.Point;
  return !Equals(other);
}

namespace {

// The left type decides. A double orders by number and a string by text. An untyped left value
// follows the right one: untyped or double gives numbers, string gives texts, and anything else
// throws.
OrderKind OrderOf(const GenericVarType& left, const GenericVarType& right) {
  switch (left.Type) {
    case GenericVarType::kDouble:
      return OrderKind::Numbers;
    case GenericVarType::kString:
      return OrderKind::Texts;
    case GenericVarType::kUntyped:
      if (right.Type == GenericVarType::kUntyped || right.Type == GenericVarType::kDouble)
        return OrderKind::Numbers;
      if (right.Type == GenericVarType::kString) return OrderKind::Texts;
      throw MacroValueError(kTypingError);
    default:
      throw MacroValueError(kTypingError);
  }
}

}  // namespace

bool GenericVarType::Less(const GenericVarType& other) const {
  // The stored Number members are read directly, without ToNumber, so a string on the right is
  // compared by its Number member.
  if (OrderOf(*this, other) == OrderKind::Numbers) return IsLess(Number, other.Number);
  return CollateCompare(Text, other.Text) < 0;
}

bool GenericVarType::LessOrEqual(const GenericVarType& other) const {
  if (OrderOf(*this, other) == OrderKind::Numbers) return IsLessOrEqual(Number, other.Number);
  return CollateCompare(Text, other.Text) <= 0;
}

bool GenericVarType::Greater(const GenericVarType& other) const {
  if (OrderOf(*this, other) == OrderKind::Numbers) return IsGreater(Number, other.Number);
  return CollateCompare(Text, other.Text) > 0;
}

bool GenericVarType::GreaterOrEqual(const GenericVarType& other) const {
  if (OrderOf(*this, other) == OrderKind::Numbers) return IsGreaterOrEqual(Number, other.Number);
  return CollateCompare(Text, other.Text) >= 0;
}

bool GenericVarType::And(const GenericVarType& a, const GenericVarType& b) {
  // This is an exact zero test, not IsTrueNumber, so 1e-14 counts as true here. ToNumber may throw
  // for a non-numeric string.
  if (a.ToNumber() == 0) return false;
  return b.ToNumber() != 0;
}

bool GenericVarType::Or(const GenericVarType& a, const GenericVarType& b) {
  if (a.ToNumber() != 0) return true;
  return b.ToNumber() != 0;
}

// A double adds the other's number and a string appends the other's text. Values of any other type
// are left unchanged.
void GenericVarType::Add(const GenericVarType& other) {
  if (Type == kDouble) {
    Number = SumOf(Number, other.ToNumber());
  } else if (Type == kString) {
    Text += other.ToText();
  }
}

// The result goes into Number and the type code is not changed.
void GenericVarType::Subtract(const GenericVarType& other) { Number = DifferenceOf(ToNumber(), other.ToNumber()); }

void GenericVarType::Multiply(const GenericVarType& other) { Number = ProductOf(ToNumber(), other.ToNumber()); }

// Both stored numbers are read as they are. A divisor nearly equal to zero gives 0 through
// QuotientOf.
void GenericVarType::Divide(const GenericVarType& other) { Number = QuotientOf(Number, other.Number); }

void GenericVarType::Modulo(const GenericVarType& other) {
  const double a = ToNumber();
  // Both operands are truncated, so 7.9 modulo -3.2 becomes 7 % -3, which is 1.
  const double b = other.ToNumber();
  Number = RemainderOf(a, b);
}

void GenericVarType::Negate() {
  if (Type == kDouble) {
    Number = -Number;
  } else if (Type == kColor) {
    // A colour is not negated channel by channel. It is replaced with ColorFromInt(-1).
    Color = ColorFromInt(-1);
  }
}

void GenericVarType::Not() {
  // The result is always a double, 1 or 0, whatever the value held before.
  Number = IsTrue() ? 0.0 : 1.0;
  Type = kDouble;
}

pGenericVar MakeGenericVar(int typeCode) {
  // The other members keep their default initialisers, and only the type code is set from the
  // argument.
  auto value = std::make_shared<GenericVarType>();
  value->Type = typeCode;
  return value;
}
