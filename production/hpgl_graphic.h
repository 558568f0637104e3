#pragma once
// HP-GL plot files: pen-up and pen-down moves at 1016 plotter units per inch.
//
// The writer draws every object through the device-independent renderer into an
// HPGLgraphic, which records each drawn line in plotter units (inches x 1016,
// to the nearest unit, so that a file read and written again is unchanged), and
// writes the segments as one command per line, each line ended by CR LF:
//
//   IN;
//   PU<x1>,<y1>;  PD<x2>,<y2>;     for the first segment
//   PD<x2>,<y2>;                    for a segment that starts where the last ended
//   PU<x1>,<y1>;  PD<x2>,<y2>;     for any other
//
// The reader takes a plot as plotters and other programs write it: a stream of
// two-letter instructions, each with its numbers (separated by commas or blanks)
// and ended by ';' or by the next instruction, with blanks, CR and LF anywhere
// between them. PU and PD lift and lower the pen, PA and PR make the numbers
// absolute or relative (to the pen), and each of the four moves the pen through
// every coordinate pair it gives, drawing while the pen is down. Each run of the
// pen down becomes an open 'P' polyline. EA and ER draw their rectangle as a
// polyline of its own (closed on its first corner). IP sets the scaling points
// P1 and P2 and SC maps user units onto them (stretched, isotropic or by a
// factor from P1); SC without IP maps onto the plotter's own points, which the
// file does not give: a fixed default is taken, and the user is told, as when
// scaling points of no size flatten the drawing or an SC with equal bounds is
// passed over; an SC of a kind other than these three is not read. IN starts
// afresh (pen up, absolute, no scaling); DF resets the scaling too. A label's
// text runs to its terminator (ETX, or the one DT sets) or its line end.
// Instructions that draw but are not read (arcs, circles, fills, wedges, polygon
// mode, labels, ...) end the polyline being drawn, move the pen where they leave
// it when that is known, and are named to the user; all others are passed over.
#include <span>
#include <vector>

#include "model/save_graphics.h"
#include "platform/ansi_string.h"

inline constexpr double kHpglUnitsPerInch = 1016.0;

// One recorded segment in plotter units.
struct HpglLine {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  friend bool operator==(const HpglLine&, const HpglLine&) = default;
};

using HpglArray = std::vector<HpglLine>;

// Records lines and polygon edges; dots and point marks record nothing. Grading
// arrows, their names and values are plotted as the screen shows them (the
// system's arrow display bits 1, 2 and 4). Every text is plotted as the strokes
// of its letters: the box that marks a highlighted text on the screen would be
// cut as a rectangle.
class HPGLgraphic : public SaveGraphics {
 public:
  HPGLgraphic() = default;
  ~HPGLgraphic() override;

  bool ShowArrows() const override;
  bool ShowArrowNames() const override;
  bool ShowArrowValues() const override;

  void DrawLine(double x1, double y1, double x2, double y2) override;
  // The edges from each point to the next and from the last back to the first.
  void DrawPolygon(std::span<const WorldPoint> points) override;
  // The letters in every mode (a box mode draws them as in XOR mode).
  void DrawText(double x, double y, double angle, double height, double width, int mode,
                const FontTypeClass& font, const AnsiString& text) override;

  const HpglArray& Lines() const { return lines_; }

 private:
  HpglArray lines_;
};

// The plot text of the segments, "IN;" first (see above).
AnsiString HpglText(const HpglArray& lines);

// Draws every object of the current drawing into the renderer (the screen's
// visibility rule decides what is drawn) and writes the recorded segments to the
// file, replacing it only when every byte was written. False, with a message for
// the user and the target untouched, when the file cannot be written.
bool WriteHpgl(HPGLgraphic& graphics, const AnsiString& fileName, AnsiString& message);

// Adds the file's polylines to the current drawing. False, with a message and
// nothing added, when the file cannot be opened or read ("Can not read file
// <path>") or draws nothing that is read ("No drawing found in <path>", with the
// notes below on further lines). True with a message of notes, one a line, when
// the plot's size is the plotter's, its scaling points have no size, an SC was
// passed over or some instructions were not read ("The plot's AA, CI
// instructions were not read"); true with no message otherwise.
bool ReadHpgl(const AnsiString& fileName, AnsiString& message);
