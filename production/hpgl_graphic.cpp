#include "production/hpgl_graphic.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/file_helpers.h"
#include "model/current_drawing.h"
#include "model/drawing.h"

namespace {

// Inches to plotter units, to the nearest unit, so that a unit read from a file
// is written back as itself; coordinates beyond what an int holds (and NaN) are
// pinned rather than left undefined.
int ToPlotterUnits(double inches) {
  const double units = std::round(inches * kHpglUnitsPerInch);
  if (!(units == units)) return 0;
  if (units >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (units <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(units);
}

void AppendCommand(AnsiString& text, const char* command, int x, int y) {
  text += command;
  text += std::to_string(x);
  text += ',';
  text += std::to_string(y);
  text += ";\r\n";
}

// The reading of a plot: instructions of two letters, each followed by numbers
// separated by commas or blanks, ended by ';' or by the next instruction; blanks,
// carriage returns and line feeds may come anywhere between them.
class HpglReader {
 public:
  HpglReader(const AnsiString& text, DrawingData& drawing) : text_(text), drawing_(drawing) {}

  void Read() {
    while (SkipSeparators()) {
      const char first = Upper(text_[at_]);
      const char second = at_ + 1 < text_.size() ? Upper(text_[at_ + 1]) : '\0';
      if (!IsLetter(first) || !IsLetter(second)) {
        ++at_;  // not an instruction: passed over
        continue;
      }
      at_ += 2;
      if (first == 'L' && second == 'B') {
        SkipLabel();
        continue;
      }
      std::vector<double>& numbers = numbers_;
      ReadNumbers(numbers);
      Execute(first, second, numbers);
    }
  }

  const std::vector<ObjectClass*>& Added() const { return added_; }

 private:
  static char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
  static bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  // Passes blanks and ';'; false at the end of the text.
  bool SkipSeparators() {
    while (at_ < text_.size() && (IsBlank(text_[at_]) || text_[at_] == ';')) ++at_;
    return at_ < text_.size();
  }

  // A label's text runs to its end mark (ETX) or the end of its line.
  void SkipLabel() {
    while (at_ < text_.size() && text_[at_] != '\x03' && text_[at_] != '\n' &&
           text_[at_] != '\r') {
      ++at_;
    }
    if (at_ < text_.size() && text_[at_] == '\x03') ++at_;
  }

  // The numbers of one instruction, up to its ';' or the next letter; a text that
  // is no number ends them.
  void ReadNumbers(std::vector<double>& numbers) {
    numbers.clear();
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (IsBlank(c) || c == ',') {
        ++at_;
        continue;
      }
      if (c == ';' || IsLetter(Upper(c))) return;
      const char* first = text_.data() + at_;
      const char* last = text_.data() + text_.size();
      if (*first == '+') ++first;
      double value = 0.0;
      const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
      if (error != std::errc() || !std::isfinite(value)) {
        SkipInstruction();
        return;
      }
      numbers.push_back(value);
      at_ = static_cast<std::size_t>(end - text_.data());
    }
  }

  void SkipInstruction() {
    while (at_ < text_.size() && text_[at_] != ';' && !IsLetter(Upper(text_[at_]))) ++at_;
  }

  void Execute(char first, char second, const std::vector<double>& numbers) {
    const std::string name{first, second};
    if (name == "IN") {
      penDown_ = false;
      relative_ = false;
      open_ = nullptr;
      return;
    }
    if (name == "PU") {
      penDown_ = false;
      open_ = nullptr;
    } else if (name == "PD") {
      penDown_ = true;
    } else if (name == "PA") {
      relative_ = false;
    } else if (name == "PR") {
      relative_ = true;
    } else {
      return;  // an instruction that draws nothing here
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
      MoveTo(numbers[i] / kHpglUnitsPerInch, numbers[i + 1] / kHpglUnitsPerInch);
    }
  }

  void MoveTo(double x, double y) {
    if (relative_) {
      x += penX_;
      y += penY_;
    }
    if (penDown_) {
      if (open_ == nullptr) {
        open_ = drawing_.AddObject('P');
        added_.push_back(open_);
        open_->AddPoint(penX_, penY_, 'L');
      }
      open_->LastPoint()->type = 'L';
      open_->AddPoint(x, y, 'O');
    }
    penX_ = x;
    penY_ = y;
  }

  const AnsiString& text_;
  DrawingData& drawing_;
  std::size_t at_ = 0;
  std::vector<double> numbers_;
  std::vector<ObjectClass*> added_;
  ObjectClass* open_ = nullptr;
  double penX_ = 0.0;
  double penY_ = 0.0;
  bool penDown_ = false;
  bool relative_ = false;
};

}  // namespace

HPGLgraphic::~HPGLgraphic() = default;

bool HPGLgraphic::ShowArrows() const { return (CurrentArrowDisplay() & 1) != 0; }
bool HPGLgraphic::ShowArrowNames() const { return (CurrentArrowDisplay() & 2) != 0; }
bool HPGLgraphic::ShowArrowValues() const { return (CurrentArrowDisplay() & 4) != 0; }

void HPGLgraphic::DrawLine(double x1, double y1, double x2, double y2) {
  lines_.push_back(
      {ToPlotterUnits(x1), ToPlotterUnits(y1), ToPlotterUnits(x2), ToPlotterUnits(y2)});
}

void HPGLgraphic::DrawPolygon(std::span<const WorldPoint> points) {
  if (points.empty()) return;
  for (std::size_t i = 1; i < points.size(); ++i) {
    DrawLine(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y);
  }
  DrawLine(points.back().X, points.back().Y, points.front().X, points.front().Y);
}

void HPGLgraphic::DrawText(double x, double y, double angle, double height, double width,
                           int mode, const FontTypeClass& font, const AnsiString& text) {
  // The writer draws every object as in XOR, which brings texts in the box mode.
  const int letters = mode == kTextModeNormal ? kTextModeNormal : kTextModeXor;
  SaveGraphics::DrawText(x, y, angle, height, width, letters, font, text);
}

AnsiString HpglText(const HpglArray& lines) {
  AnsiString text = "IN;\r\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const HpglLine& line = lines[i];
    const bool continues = i > 0 && lines[i - 1].x2 == line.x1 && lines[i - 1].y2 == line.y1;
    if (!continues) AppendCommand(text, "PU", line.x1, line.y1);
    AppendCommand(text, "PD", line.x2, line.y2);
  }
  return text;
}

bool WriteHpgl(HPGLgraphic& graphics, const AnsiString& fileName, AnsiString& message) {
  message.clear();
  if (DrawingData* drawing = CurrentDrawing()) {
    for (ObjectClass* object : drawing->Objects()) graphics.DrawObjectXor(object);
  }
  if (fileName.empty() || !WriteFileAtomically(fileName, HpglText(graphics.Lines()))) {
    message = "Can not write to file " + fileName;
    return false;
  }
  return true;
}

bool ReadHpgl(const AnsiString& fileName, AnsiString& message) {
  message.clear();
  DrawingData* drawing = CurrentDrawing();
  AnsiString text;
  // A folder opens as a stream too, but reads as nothing.
  if (drawing == nullptr || !PathIsFile(fileName) || !ReadFileBytes(fileName, text)) {
    message = "Can not read file " + fileName;
    return false;
  }
  HpglReader reader(text, *drawing);
  reader.Read();
  if (reader.Added().empty()) {
    message = "No drawing found in " + fileName;
    return false;
  }
  return true;
}
