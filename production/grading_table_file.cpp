/*
 * Reads and writes grading tables as text. A file holds a header line and a title line, then for
 * each arrow a name line followed by data lines of dx, dy and size, or of dx and dy for size 0.
 * DataLineReader tells data lines from names with two patterns, and both reading and the writer's
 * name check use it. Writing builds the whole text first, leaves out names that would not read
 * back, and reports them in message.
 */
#include "production/grading_table_file.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <system_error>

#include "foundation/atomic_file.h"
#include "foundation/file_helpers.h"
#include "foundation/regular_exp.h"
#include "model/tolerance.h"

namespace {

// A number is a sign, digits, an optional point and digits, then an exponent part
// as a group of its own (a number that has one reads as 0). Blanks are single.
constexpr const char* kThreeNumbers =
    "([+-]?[0-9]*\\.?[0-9]+)([eE][+-]?[0-9]+)? ([+-]?[0-9]*\\.?[0-9]+)([eE][+-]?[0-9]+)? ([0-9]+)";
constexpr const char* kTwoNumbers =
    "([+-]?[0-9]*\\.?[0-9]+)([eE][+-]?[0-9]+)? ([+-]?[0-9]*\\.?[0-9]+)([eE][+-]?[0-9]+)?";

constexpr int kWrittenSizes = kGradingSizes;  // sizes 0-23

// A matched number: 0 when it has an exponent part, else its decimal value.
double NumberValue(const AnsiString& mantissa, const AnsiString& exponent) {
  if (!exponent.empty()) return 0.0;
  const char* first = mantissa.data();
  const char* last = first + mantissa.size();
  // std::from_chars accepts no leading '+', so it is stepped over; if parsing fails, value stays
  // 0.
  if (first != last && *first == '+') ++first;
  double value = 0.0;
  std::from_chars(first, last, value);
  return value;
}

AnsiString FormatValue(double value) {
  // A value this close to 0 is written as 0, so no "-0" appears.
  if (NearlyEqual(value, 0.0, 0)) value = 0.0;
  char buffer[64];
  // Six significant digits in general format: 0.1234567 is written as 0.123457.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::general, 6);
  return AnsiString(buffer, result.ptr);
}

class DataLineReader {
 public:
  DataLineReader() : three_(kThreeNumbers), two_(kTwoNumbers) {}

  // Sets the size a data line stands for in `arrow`; false for a name line. A
  // three-number line whose size does not fit an int changes nothing.
  bool Apply(const AnsiString& line, ArrowPointClass* arrow) {
    three_.Match(line);
    if (three_.Matched) {
      const AnsiString digits = three_.Group(5);
      int size = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
      // An out-of-range size still makes this return true, so the line is never taken for a name.
      if (error == std::errc() && end == digits.data() + digits.size() && arrow != nullptr) {
        arrow->SetBreakPoint(size, NumberValue(three_.Group(1), three_.Group(2)),
                             NumberValue(three_.Group(3), three_.Group(4)));
      }
      return true;
    }
    // This is tried only when the three-number pattern fails; a two-number line sets size 0.
    two_.Match(line);
    if (two_.Matched) {
      if (arrow != nullptr) {
        arrow->SetBreakPoint(0, NumberValue(two_.Group(1), two_.Group(2)),
                             NumberValue(two_.Group(3), two_.Group(4)));
      }
      return true;
    }
    return false;
  }

 private:
  RegularExp three_;
  RegularExp two_;
};

}  // namespace

bool IsGradingDataLine(const AnsiString& line) {
  DataLineReader reader;
  return reader.Apply(line, nullptr);
}

bool ReadGradingTable(GradingTableType& table, const AnsiString& fileName) {
  table.Arrows.clear();
  std::ifstream in;
  if (PathIsFile(fileName)) OpenStream(in, fileName, std::ios::binary);
  if (!in.is_open()) return false;
  // A path that is not a file, or a wrong header, returns false with Arrows already cleared.
  if (ReadLine(in) != kGradingTableHeader) return false;
  table.Title = ReadLine(in);

  DataLineReader reader;
  ArrowPointClass current;
  // The first empty line ends the table. Data lines before any name line go to an arrow that is
  // stored only if HasName holds.
  for (AnsiString line = ReadLine(in); !line.empty(); line = ReadLine(in)) {
    if (reader.Apply(line, &current)) continue;
    // A name line closes the arrow before it; repeated names stay as separate entries.
    if (current.HasName()) table.Arrows.push_back(std::move(current));
    current = ArrowPointClass();
    current.SetName(line);
  }
  if (current.HasName()) table.Arrows.push_back(std::move(current));
  return true;
}

AnsiString GradingTableGroup(const ArrowPointClass& arrow) {
  AnsiString text = arrow.Name() + "\r\n";
  for (int size = 0; size < kWrittenSizes; ++size) {
    // Size 0 is always written; other sizes only where a break point is set.
    if (size > 0 && !arrow.HasBreakPoint(size)) continue;
    text += FormatValue(arrow.GetDx(size)) + " " + FormatValue(arrow.GetDy(size)) + " " +
            std::to_string(size) + "\r\n";
  }
  return text;
}

bool WriteGradingTable(const AnsiString& fileName, const std::vector<const ArrowPointClass*>& arrows,
                       AnsiString& message) {
  message.clear();
  AnsiString text = AnsiString(kGradingTableHeader) + "\r\nTitle\r\n";
  AnsiString skipped;
  for (const ArrowPointClass* arrow : arrows) {
    if (arrow == nullptr) continue;
    const AnsiString& name = arrow->Name();
    // A name that is empty, holds a line break or itself matches a data pattern, such as "1 2",
    // would not come back as a name.
    const bool readsBack = !name.empty() && name.find_first_of("\r\n") == AnsiString::npos &&
                           !IsGradingDataLine(name);
    if (!readsBack) {
      skipped += skipped.empty() ? "" : ", ";
      skipped += "\"" + name + "\"";
      continue;
    }
    text += GradingTableGroup(*arrow);
  }
  // The file is written only once the text is complete, and errno is read straight after a failed
  // write.
  if (!WriteFileAtomically(fileName, text)) {
    message = CannotWriteMessage(fileName, errno);
    return false;
  }
  // Left-out names are reported through message even though the write succeeded.
  if (!skipped.empty()) {
    message = "Arrows left out, their names would not read back: " + skipped;
  }
  return true;
}
