#pragma once
// GenericVarType: the one value type of the macro language. Every variable
// element, every intermediate result and every argument of a call is one.
//
// A value holds a member for every kind of content at once and a type code that
// says which member carries the value; the other members keep whatever they last
// held, and a few operations read them on purpose (Divide reads the stored
// numbers whatever the type). The type codes are the Symbol kinds of the type
// words (symColortype .. symString) and symVariant for an untyped value, which
// takes its type from the first assignment.
//
// Numbers become texts and texts numbers with '.' as decimal separator whatever
// the locale, so a pattern gives the same pieces on every machine. No operation
// faults on any number: integer conversions truncate with saturation (NaN gives
// 0), and division or remainder by zero gives 0.
//
// Values are held by shared pointers (pGenericVar) and used by the macro thread.
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "model/draw_color.h"
#include "model/pattern_type.h"
#include "model/tolerance.h"
#include "platform/ansi_string.h"

class SelectType;
class PointClass;
class ObjectClass;

// An error raised by an operation on values and reported like a run-time error
// with its text: "Typing Error", or the number parser's conversion error.
class MacroValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of a number that the parser refuses, quoted: 'x' is not a valid
// floating point value.
AnsiString NotANumberMessage(const AnsiString& text);

// A double truncated toward zero to a 32-bit integer; beyond the range it
// saturates at the nearest end, and NaN gives 0.
inline int TruncateToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

// The number semantics of the language: what each operation and ordering
// gives on two numbers. The value operations below apply them to a double,
// and every number path of the compiled run (compiled_run.cpp) calls the same
// functions, so that the two ways of running a macro cannot drift apart.
inline double SumOf(double a, double b) { return a + b; }
inline double DifferenceOf(double a, double b) { return a - b; }
inline double ProductOf(double a, double b) { return a * b; }

// The number of Divide: a / b, or 0 when b is NearlyEqual to 0 (below 1e-13
// in magnitude, or infinite).
inline double QuotientOf(double a, double b) { return NearlyEqual(b, 0.0, 0) ? 0.0 : a / b; }

// The number of Modulo on two numbers: both truncated (TruncateToInt), the
// remainder with the sign of a. A zero divisor gives 0, as division does; so
// does the one quotient that does not fit (the most negative int by -1), whose
// remainder is 0 anyway.
inline double RemainderOf(double a, double b) {
  const int x = TruncateToInt(a);
  const int y = TruncateToInt(b);
  return (y == 0 || y == -1) ? 0.0 : static_cast<double>(x % y);
}

// The orderings of two numbers (NaN is in no order with anything).
inline bool IsLess(double a, double b) { return a < b; }
inline bool IsLessOrEqual(double a, double b) { return a <= b; }
inline bool IsGreater(double a, double b) { return a > b; }
inline bool IsGreaterOrEqual(double a, double b) { return a >= b; }

// The number a comparison gives: 1 for true, 0 for false.
inline double TruthNumber(bool truth) { return truth ? 1.0 : 0.0; }

// Whether a number counts as true in a condition: false when NearlyEqual to 0
// with the finest setting (below 1e-13 in magnitude), which an infinity also
// is; NaN is true.
inline bool IsTrueNumber(double x) {
  const double a = std::fabs(x);
  return !(a < 1e-13 || a == HUGE_VAL);
}

// The macro language's text of a number: "0" below 0.0001 in magnitude, else
// rounded half away from zero to six decimals and written with up to 15
// significant digits ("E" form from 10^15 on).
AnsiString MacroNumberText(double x);

// A text read as a number: blanks around it and an exponent are allowed. False
// for any other text (the value is then left alone).
bool MacroTextToNumber(const AnsiString& text, double& value);

class GenericVarType {
 public:
  // Every member has its initial value below; a constructor of our own keeps
  // value-initialisation (new T(), make_shared) from zero-filling the whole
  // record first, which every argument of every call would pay.
  GenericVarType() noexcept {}
  // A string value holding the text.
  explicit GenericVarType(const AnsiString& text);
  virtual ~GenericVarType() = default;
  GenericVarType(const GenericVarType&) = default;
  GenericVarType& operator=(const GenericVarType&) = default;

  // A copy of every member and the type code.
  GenericVarType* Clone() const { return new GenericVarType(*this); }
  // Empties the references, number 0, text empty, black, line style 0, "NONE";
  // the type code stays.
  void Clear();
  // Makes the value what MakeGenericVar(typeCode) makes, in place, writing only
  // the members that differ from it.
  [[gnu::always_inline]] void Renew(int typeCode) {
    Selection = nullptr;
    Point = nullptr;
    Object = nullptr;
    Number = 0.0;
    if (!Text.empty()) Text.clear();
    if (!(Color == DrawColor{})) Color = DrawColor{};
    LineStyle = 0;
    const AnsiString& pattern = Pattern.Name();
    if (pattern.size() != 4 || pattern[0] != 'N' || pattern[1] != 'O' || pattern[2] != 'N' || pattern[3] != 'E')
      Pattern = PatternType();
    Type = typeCode;
  }

  // ---- Setting one member (how built-ins return results) ----
  void SetDouble(double x) {
    Number = x;
    Type = kDouble;
  }
  bool SetString(const AnsiString& text);
  void SetColor(bool useLayer, int red, int green, int blue);
  void SetPattern(const PatternType& pattern);
  virtual void SetObject(ObjectClass* object);
  // The object reference alone; the type code is kept.
  virtual void SetObjectPointer(ObjectClass* object);
  void SetPoint(PointClass* point);
  void SetSelection(SelectType* selection);
  virtual ObjectClass* GetObject() const;
  virtual bool SameType(const GenericVarType& other) const;

  // ---- Converting (the value is not changed) ----
  // Throws MacroValueError for a string that is no number.
  double ToNumber() const;
  AnsiString ToText() const;
  DrawColor ToColor() const;
  PatternType ToPattern() const;
  bool IsTrue() const;

  // ---- Assigning into this value ----
  // The source's content and type code.
  void Assign(const GenericVarType& source);
  // A number in this value's own type.
  void AssignNumber(double x);
  // A text in this value's own type; false (and the value cleared) for an
  // object, point or selection value. A double takes a text that reads as a
  // number and keeps its number for any other text.
  bool AssignText(const AnsiString& text);

  // ---- Comparing ----
  bool Equals(const GenericVarType& other) const;
  virtual bool NotEquals(const GenericVarType& other) const;
  // Ordering with this value on the left; throw "Typing Error" for a left value
  // that is not double, string or untyped.
  bool Less(const GenericVarType& other) const;
  bool LessOrEqual(const GenericVarType& other) const;
  bool Greater(const GenericVarType& other) const;
  bool GreaterOrEqual(const GenericVarType& other) const;
  // Exact-zero tests; b is converted only when a does not decide.
  static bool And(const GenericVarType& a, const GenericVarType& b);
  static bool Or(const GenericVarType& a, const GenericVarType& b);

  // ---- Arithmetic on this value ----
  void Add(const GenericVarType& other);
  void Subtract(const GenericVarType& other);
  void Multiply(const GenericVarType& other);
  void Divide(const GenericVarType& other);
  void Modulo(const GenericVarType& other);
  void Negate();
  void Not();

  static constexpr int kColor = 35;
  static constexpr int kDouble = 38;
  static constexpr int kLine = 44;
  static constexpr int kObject = 45;
  static constexpr int kPattern = 46;
  static constexpr int kPoint = 47;
  static constexpr int kSelection = 49;
  static constexpr int kString = 50;
  static constexpr int kUntyped = 82;

  SelectType* Selection = nullptr;  // not owned
  PointClass* Point = nullptr;      // not owned
  ObjectClass* Object = nullptr;    // not owned
  double Number = 0.0;
  AnsiString Text;
  DrawColor Color;
  int LineStyle = 0;                // 0 "SOLID_LINE" .. 4 "USERBIT_LINE"
  PatternType Pattern;
  int Type = kUntyped;

 private:
  // -1, 0 or 1 for the ordering comparisons.
  int Order(const GenericVarType& other) const;
};

using pGenericVar = std::shared_ptr<GenericVarType>;

// A new cleared value of the type code.
pGenericVar MakeGenericVar(int typeCode);
