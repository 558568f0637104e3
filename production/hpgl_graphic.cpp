#include "production/hpgl_graphic.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <set>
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

// The plotter's own scaling points, taken when a plot scales its drawing without
// giving them (SC without IP): the span of a common plotter's letter or A4 sheet,
// from the origin.
constexpr double kPlotterP1X = 0.0;
constexpr double kPlotterP1Y = 0.0;
constexpr double kPlotterP2X = 10000.0;
constexpr double kPlotterP2Y = 7200.0;

// Instructions with numbers that draw but are not read; they are named to the
// user (as are labels, symbol marks and encoded moves, read apart).
bool DrawsUnread(const std::string& name) {
  static const char* const kNames[] = {"AA", "AR", "AT", "BR", "BZ", "CI", "EP",
                                       "EW", "FP", "PM", "RA", "RR", "RT", "UC", "WG"};
  for (const char* known : kNames) {
    if (name == known) return true;
  }
  return false;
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
        unread_.insert("LB");
        SkipLabel();
        continue;
      }
      if (first == 'D' && second == 'T') {
        ReadTerminator();
        continue;
      }
      if (first == 'S' && second == 'M') {
        // A symbol character puts a mark at every point that follows; none (SM;)
        // ends that.
        if (at_ < text_.size() && text_[at_] != ';' && !IsBlank(text_[at_])) {
          unread_.insert("SM");
          ++at_;
        }
        continue;
      }
      if (first == 'P' && second == 'E') {
        // Encoded moves, whose characters include letters: passed over to the ';'.
        unread_.insert("PE");
        open_ = nullptr;
        while (at_ < text_.size() && text_[at_] != ';') ++at_;
        continue;
      }
      std::vector<double>& numbers = numbers_;
      ReadNumbers(numbers);
      Execute(first, second, numbers);
    }
  }

  const std::vector<ObjectClass*>& Added() const { return added_; }

  // What the user is told of the plot beyond its lines; "" when nothing.
  AnsiString Notes() const {
    AnsiString notes;
    auto add = [&notes](const AnsiString& note) {
      if (!notes.empty()) notes += '\n';
      notes += note;
    };
    if (plotterSize_ == PlotterSize::BothPoints) {
      add("The plot's size is the plotter's: it scales its drawing to scaling points it "
          "does not give, taken as " + NumberPair(kPlotterP1X, kPlotterP1Y) + " and " +
          NumberPair(kPlotterP2X, kPlotterP2Y));
    } else if (plotterSize_ == PlotterSize::FirstPoint) {
      add("The plot's size is the plotter's: it scales its drawing from a scaling point it "
          "does not give, taken as " + NumberPair(kPlotterP1X, kPlotterP1Y));
    }
    if (collapsed_ == Collapse::ToPoint) {
      add("The plot's scaling points P1 and P2 (IP) lie on one another: its scaled drawing "
          "collapses to a point");
    } else if (collapsed_ == Collapse::ToLine) {
      add("The plot's scaling points P1 and P2 (IP) span no width or no height: its scaled "
          "drawing collapses to a line");
    }
    if (zeroFactor_ == Collapse::ToPoint) {
      add("The plot's SC scales by a factor of 0 on both axes: its scaled drawing collapses "
          "to a point");
    } else if (zeroFactor_ == Collapse::ToLine) {
      add("The plot's SC scales by a factor of 0 on one axis: its scaled drawing collapses "
          "to a line");
    }
    if (equalBounds_) {
      add("The plot's SC with equal bounds was passed over: it gives no span to scale");
    }
    if (!unread_.empty()) {
      if (!notes.empty()) notes += '\n';
      notes += "The plot's ";
      bool firstName = true;
      for (const std::string& name : unread_) {
        if (!firstName) notes += ", ";
        notes += name;
        firstName = false;
      }
      notes += " instructions were not read";
    }
    return notes;
  }

 private:
  static char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
  static bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static AnsiString NumberPair(double x, double y) {
    return std::to_string(static_cast<long>(x)) + "," + std::to_string(static_cast<long>(y));
  }

  // Passes blanks and ';'; false at the end of the text.
  bool SkipSeparators() {
    while (at_ < text_.size() && (IsBlank(text_[at_]) || text_[at_] == ';')) ++at_;
    return at_ < text_.size();
  }

  // A label's text runs to its terminator (ETX unless DT set another) or the end
  // of its line.
  void SkipLabel() {
    while (at_ < text_.size() && text_[at_] != terminator_ && text_[at_] != '\n' &&
           text_[at_] != '\r') {
      ++at_;
    }
    if (at_ < text_.size() && text_[at_] == terminator_) ++at_;
  }

  // DT: the character right after it ends the labels that follow; "DT;" (or DT
  // at the end) puts back ETX. A mode number after it is passed over.
  void ReadTerminator() {
    if (at_ >= text_.size() || text_[at_] == ';') {
      terminator_ = '\x03';
      return;
    }
    const char c = text_[at_++];
    // Characters a terminator cannot be: the instruction takes none.
    if (c == '\0' || c == '\n' || c == '\x1b') {
      terminator_ = '\x03';
      return;
    }
    terminator_ = c;
    if (at_ < text_.size() && text_[at_] == ',') {
      ++at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    }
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

  // IN and DF: the plotter's scaling points, no user units.
  void ResetScaling() {
    p1x_ = kPlotterP1X;
    p1y_ = kPlotterP1Y;
    p2x_ = kPlotterP2X;
    p2y_ = kPlotterP2Y;
    pointsGiven_ = false;
    scaled_ = false;
  }

  // IP: both points, or P1 with P2 kept at the same offset, or none for the
  // plotter's own.
  void SetScalingPoints(const std::vector<double>& n) {
    if (n.size() >= 4) {
      p1x_ = n[0];
      p1y_ = n[1];
      p2x_ = n[2];
      p2y_ = n[3];
    } else if (n.size() >= 2) {
      p2x_ += n[0] - p1x_;
      p2y_ += n[1] - p1y_;
      p1x_ = n[0];
      p1y_ = n[1];
    } else {
      ResetScaling();
      return;
    }
    pointsGiven_ = true;
    // User units follow the points they are mapped onto.
    if (scaled_) SetScale(std::vector<double>(scale_));
  }

  // SC: user units mapped onto P1 and P2, in one of three kinds: 0 stretched to
  // fill them, 1 the same scale on both axes with the spare room shared out by
  // the left and bottom percentages, 2 a number of plotter units per user unit
  // from P1. Without numbers, plotter units again. Any other kind is not read.
  void SetScale(const std::vector<double>& n) {
    if (n.size() < 4) {
      scaled_ = false;
      return;
    }
    // The kind is compared as the number it is: a file's number is no int until
    // it is known to be one of the three.
    const double given = n.size() >= 5 ? n[4] : 0.0;
    if (given != 0.0 && given != 1.0 && given != 2.0) {
      unread_.insert("SC");
      return;
    }
    const int kind = given == 2.0 ? 2 : given == 1.0 ? 1 : 0;
    double ax = 0.0;
    double ay = 0.0;
    double ox = p1x_;
    double oy = p1y_;
    if (kind == 2) {
      ax = n[1];
      ay = n[3];
    } else {
      if (n[1] == n[0] || n[3] == n[2]) {  // no span to map
        equalBounds_ = true;
        return;
      }
      ax = (p2x_ - p1x_) / (n[1] - n[0]);
      ay = (p2y_ - p1y_) / (n[3] - n[2]);
      if (kind == 1) {
        const double a = std::min(std::fabs(ax), std::fabs(ay));
        ax = std::copysign(a, ax);
        ay = std::copysign(a, ay);
        const double left = n.size() >= 7 ? n[5] : 50.0;
        const double bottom = n.size() >= 7 ? n[6] : 50.0;
        ox += (p2x_ - p1x_ - ax * (n[1] - n[0])) * left / 100.0;
        oy += (p2y_ - p1y_ - ay * (n[3] - n[2])) * bottom / 100.0;
      }
    }
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(ox) || !std::isfinite(oy)) return;
    scaled_ = true;
    scale_ = n;
    usesP2_ = kind != 2;
    ax_ = ax;
    ay_ = ay;
    ox_ = ox - n[0] * ax;
    oy_ = oy - n[2] * ay;
  }

  // A position the instruction gives, in plotter units: relative to the pen
  // under PR.
  void ToPlotter(double x, double y, bool relative, double& px, double& py) {
    if (scaled_) {
      if (!pointsGiven_) {
        const PlotterSize size = usesP2_ ? PlotterSize::BothPoints : PlotterSize::FirstPoint;
        plotterSize_ = std::max(plotterSize_, size);
      }
      // Scaling points of no size, or a factor of 0, flatten every position onto
      // one point or line.
      if (ax_ == 0.0 || ay_ == 0.0) {
        const Collapse collapse =
            ax_ == 0.0 && ay_ == 0.0 ? Collapse::ToPoint : Collapse::ToLine;
        Collapse& told = usesP2_ ? collapsed_ : zeroFactor_;
        told = std::max(told, collapse);
      }
      x *= ax_;
      y *= ay_;
      if (!relative) {
        x += ox_;
        y += oy_;
      }
    }
    px = relative ? penX_ + x : x;
    py = relative ? penY_ + y : y;
  }

  void Execute(char first, char second, const std::vector<double>& numbers) {
    const std::string name{first, second};
    if (name == "IN" || name == "DF") {
      if (name == "IN") {
        penDown_ = false;
        relative_ = false;
        polygonMode_ = false;
        open_ = nullptr;
      }
      terminator_ = '\x03';
      ResetScaling();
      return;
    }
    if (name == "IP") {
      SetScalingPoints(numbers);
      return;
    }
    if (name == "SC") {
      SetScale(numbers);
      return;
    }
    if (name == "EA" || name == "ER") {
      EdgeRectangle(numbers, name == "ER");
      return;
    }
    if (DrawsUnread(name)) {
      // Arcs and curves draw only with the pen down; the others always.
      const bool pathOnly = name == "AA" || name == "AR" || name == "AT" || name == "RT" ||
                            name == "BZ" || name == "BR";
      if (!pathOnly || penDown_) unread_.insert(name);
      PassOver(name, numbers);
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
      double x = 0.0;
      double y = 0.0;
      ToPlotter(numbers[i], numbers[i + 1], relative_, x, y);
      MoveTo(x, y);
    }
  }

  // EA, ER: the rectangle from the pen to the corner, drawn whatever the pen, as
  // a polyline of its own; the pen stays where it is.
  void EdgeRectangle(const std::vector<double>& numbers, bool relative) {
    if (numbers.size() < 2) return;
    double x = 0.0;
    double y = 0.0;
    ToPlotter(numbers[0], numbers[1], relative, x, y);
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const double corners[5][2] = {{penX_, penY_}, {x, penY_}, {x, y}, {penX_, y}, {penX_, penY_}};
    ObjectClass* rectangle = drawing_.AddObject('P');
    added_.push_back(rectangle);
    for (int i = 0; i < 5; ++i) {
      rectangle->AddPoint(corners[i][0] / kHpglUnitsPerInch, corners[i][1] / kHpglUnitsPerInch,
                          i == 4 ? 'O' : 'L');
    }
    open_ = nullptr;
  }

  // An instruction that draws but is not read: the line being drawn ends before
  // it (what it draws is left out, never bridged by a straight line), and the pen
  // goes where the instruction leaves it, where that is known.
  void PassOver(const std::string& name, const std::vector<double>& n) {
    open_ = nullptr;
    if (name == "PM") {
      // Moves in polygon mode fill the polygon buffer; they draw only through EP
      // and FP, which are not read either.
      polygonMode_ = n.empty() || n[0] != 2.0;
      return;
    }
    double x = 0.0;
    double y = 0.0;
    if ((name == "AA" || name == "AR") && n.size() >= 3) {
      // Round the centre by the sweep, to the plotter unit where a plotter's pen
      // stops.
      ToPlotter(n[0], n[1], name == "AR", x, y);
      const double turn = n[2] * std::numbers::pi / 180.0;
      const double dx = penX_ - x;
      const double dy = penY_ - y;
      SetPen(std::round(x + dx * std::cos(turn) - dy * std::sin(turn)),
             std::round(y + dx * std::sin(turn) + dy * std::cos(turn)));
    } else if ((name == "AT" || name == "RT") && n.size() >= 4) {
      ToPlotter(n[2], n[3], name == "RT", x, y);
      SetPen(x, y);
    } else if ((name == "BZ" || name == "BR") && n.size() >= 6) {
      const std::size_t last = n.size() / 6 * 6 - 2;
      if (name == "BR") {
        // Each curve's points are relative to the start of that curve.
        for (std::size_t i = 4; i < n.size() && i + 1 < n.size(); i += 6) {
          ToPlotter(n[i], n[i + 1], true, x, y);
          SetPen(x, y);
        }
      } else {
        ToPlotter(n[last], n[last + 1], false, x, y);
        SetPen(x, y);
      }
    }
  }

  void SetPen(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    penX_ = x;
    penY_ = y;
  }

  // To (x, y) in plotter units, drawing when the pen is down.
  void MoveTo(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (penDown_ && !polygonMode_) {
      if (open_ == nullptr) {
        open_ = drawing_.AddObject('P');
        added_.push_back(open_);
        open_->AddPoint(penX_ / kHpglUnitsPerInch, penY_ / kHpglUnitsPerInch, 'L');
      }
      open_->LastPoint()->type = 'L';
      open_->AddPoint(x / kHpglUnitsPerInch, y / kHpglUnitsPerInch, 'O');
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
  // The pen in plotter units.
  double penX_ = 0.0;
  double penY_ = 0.0;
  bool penDown_ = false;
  bool relative_ = false;
  bool polygonMode_ = false;
  char terminator_ = '\x03';
  // The scaling points P1 and P2, and whether the plot gave them.
  double p1x_ = kPlotterP1X;
  double p1y_ = kPlotterP1Y;
  double p2x_ = kPlotterP2X;
  double p2y_ = kPlotterP2Y;
  bool pointsGiven_ = false;
  // User units: plotter x = ox + ax * user x, and the same in y.
  bool scaled_ = false;
  std::vector<double> scale_;  // the numbers of the SC in force
  bool usesP2_ = true;         // false for a scale by a factor (kind 2), which takes P1 alone
  double ax_ = 1.0;
  double ay_ = 1.0;
  double ox_ = 0.0;
  double oy_ = 0.0;
  // What the user is told: a position was mapped onto the plotter's own points
  // (both, or P1 alone), or flattened onto scaling points of no size; an SC was
  // passed over for want of a span.
  enum class PlotterSize { No, FirstPoint, BothPoints };
  enum class Collapse { No, ToLine, ToPoint };
  PlotterSize plotterSize_ = PlotterSize::No;
  Collapse collapsed_ = Collapse::No;   // by scaling points of no size (IP)
  Collapse zeroFactor_ = Collapse::No;  // by a scale factor of 0 (SC of kind 2)
  bool equalBounds_ = false;
  std::set<std::string> unread_;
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
  if (!WriteFileAtomically(fileName, HpglText(graphics.Lines()))) {
    message = CannotWriteMessage(fileName, errno);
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
  const AnsiString notes = reader.Notes();
  if (reader.Added().empty()) {
    message = "No drawing found in " + fileName;
    if (!notes.empty()) message += "\n" + notes;
    return false;
  }
  message = notes;
  return true;
}
