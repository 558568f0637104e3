#include "production/hpgl_graphic.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "foundation/atomic_file.h"
#include "foundation/file_helpers.h"
#include "foundation/regular_exp.h"
#include "foundation/text_helpers.h"
#include "model/current_drawing.h"
#include "model/drawing.h"

namespace {

// Inches to plotter units, truncated toward zero; coordinates beyond what an int
// holds (and NaN) are pinned rather than left undefined.
int ToPlotterUnits(double inches) {
  const double units = std::trunc(inches * kHpglUnitsPerInch);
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

// A whole text of an optional sign and digits as a number; false when it does not
// fit a double (it always does for what the pattern admits).
bool ReadCoordinate(const AnsiString& text, double& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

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
  std::ifstream in;
  // A folder opens as a stream too, but reads as nothing.
  if (PathIsFile(fileName)) in.open(fileName, std::ios::binary);
  if (drawing == nullptr || !in.is_open()) {
    message = "Can not read file " + fileName;
    return false;
  }
  // The writer's pattern, with the signs it may write.
  RegularExp command("([a-zA-Z]+)\\s*([-+]?[0-9]+)\\s*,\\s*([-+]?[0-9]+)(.*)");
  std::vector<ObjectClass*> added;
  double penX = 0.0;
  double penY = 0.0;
  ObjectClass* open = nullptr;

  ReadLine(in);  // the "IN;" line
  for (AnsiString line = ReadLine(in); !line.empty(); line = ReadLine(in)) {
    command.Match(line);
    if (!command.Matched) continue;
    double x = 0.0;
    double y = 0.0;
    if (!ReadCoordinate(command.Group(2), x) || !ReadCoordinate(command.Group(3), y)) continue;
    x /= kHpglUnitsPerInch;
    y /= kHpglUnitsPerInch;
    const AnsiString name = UpperCaseText(command.Group(1));
    if (name == "PU") {
      penX = x;
      penY = y;
      open = nullptr;
    } else if (name == "PD") {
      if (open == nullptr) {
        open = drawing->AddObject('P');
        added.push_back(open);
        open->AddPoint(penX, penY, 'L');
      }
      open->LastPoint()->type = 'L';
      open->AddPoint(x, y, 'O');
    }
  }
  if (in.bad()) {
    for (ObjectClass* object : added) drawing->DeleteObject(object);
    message = "Can not read file " + fileName;
    return false;
  }
  return true;
}
