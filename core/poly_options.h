#pragma once
// FuncPolyData: the option state of the POLY command, which draws an outline point
// by point, and the operations of its option menu on the outline under
// construction. The outline is the running POLY command's Obj[0]; its last point is
// the rubber-band point that follows the cursor and is not yet part of the outline.
//
// The command's flow is Moving One (first point), Moving Two (each further point),
// Moving Three (the second click of a two-click curve), Done; the arc phase mirrors
// the command's FlowIndex (1 Moving Two, 2 Moving Three). The menu operations steer
// the command by setting its FlowIndex and State; the step machine goes on from
// there with the next input.
//
// Every redraw draws one segment of the outline in XOR on the screen renderer:
// drawing it once shows it, drawing it again erases it. One instance exists
// (PolyOptions), made by the entry function after the other service objects.
#include <memory>
#include <vector>

#include "platform/ansi_string.h"

class ObjectClass;
class PointClass;
class TFunction;

// How the next segment is made.
enum PolySegmentOption : int {
  poLine = 1,
  poTangent = 2,
  poPerpendicular = 3,
  poTwoClickArc = 4,  // "Xarc": a curve given by two clicks
  poAutoArc = 5,      // "Yarc": a curve that continues the outline without a kink
  poArcThrough = 6,   // "Zarc": a curve through a point
};

class FuncPolyData {
 public:
  // Option 1, notch 0, undo flag clear, a new work point.
  FuncPolyData();
  ~FuncPolyData();
  FuncPolyData(const FuncPolyData&) = delete;
  FuncPolyData& operator=(const FuncPolyData&) = delete;

  // Done was asked for with no point placed, or the start failed: POLY's Done
  // handler then cancels the command.
  bool CancelAtDone = false;
  // 1: the next click places an ordinary point; 2: it is a curve's second click.
  int ArcPhase = 1;
  // Set by UndoLastPoint; while set, a menu choice no longer copies the arc phase
  // from the flow index. Cleared by the next POLY start.
  bool UndoFlag = false;
  // Notch of the next point: 0 none, 1 notch, 2 double notch, 3 tab, 4 wide tab,
  // 5 buttonhole.
  int Notch = 0;
  // Scratch point; for option 6 the point the curve passes through.
  std::unique_ptr<PointClass> WorkPoint;
  // Where the current automatic curve starts (not owned).
  PointClass* AutoArcStart = nullptr;
  // The running POLY command (not owned); its Obj[0] is the outline.
  TFunction* Command = nullptr;
  // PolySegmentOption, 1-6.
  int Option = poLine;

  // The drafting palette knows some fields by these names.
  bool& Finished = CancelAtDone;
  int& NextNotch = Notch;
  PointClass*& ArcStart = AutoArcStart;
  int& SegmentOption = Option;

  // Turns a pending curve (arc phase 2 or option 5) into a straight segment and
  // returns to Moving Two; nothing otherwise.
  void EndArc();
  void Line();
  // Option 2 when the outline has at least three points, else 1; the tangent status
  // text either way.
  void Tangent();
  void Perpendicular();
  void Xarc();
  // The automatic curve; "Place a point before selecting automatic arcs" and no
  // change without a placed point.
  void Yarc();
  void Zarc();
  // Finishes the outline, closed or open, and moves the command to Done. Without a
  // point the command is cancelled at Done instead.
  void Done(bool closed);
  // Moves the command to Done with its error flag set: it is cancelled.
  void Cancel();
  // Takes back the last placed point; with fewer than three points the command is
  // cancelled and fed a pointer input so that it ends at once.
  void UndoLastPoint();

  // Applies a word of the POLY menu: "Done", "Open", "Line", "Tangent",
  // "Perpendicular", "Xarc", "Yarc", "Zarc", "Cancel", "Undo", or a notch word
  // ("No Notch", "Notch", "Double Notch", "Tab Notch", "Wide Tab", "Buttonhole").
  // False, nothing changed, for any other word.
  bool ApplyMenuWord(const AnsiString& word);

 private:
  // The outline under construction, or null.
  ObjectClass* Outline() const;
  // The outline's segment at the point, in XOR.
  void DrawSegment(PointClass* point);
  // FlowIndex and State of the command to flow entry n.
  void GoToStep(int n);
  void FinishAt(int state);
};

// The one instance; null until the entry function makes it.
extern FuncPolyData* PolyOptions;

// True while POLY waits with points the user placed on its outline.
bool PolyOutlineInProgress();

// While it lives, the outline of a POLY that waits for a point holds only the
// points the user placed, as "Open" would leave it: the moving point (with the
// unfinished part of a pending curve) is taken out and the new last point is an
// open end. Everything is put back as it was when it goes; nothing is done while
// no POLY outline is in progress. A save made while POLY waits writes through one.
class PolyPointsAside {
 public:
  PolyPointsAside();
  ~PolyPointsAside();
  PolyPointsAside(const PolyPointsAside&) = delete;
  PolyPointsAside& operator=(const PolyPointsAside&) = delete;

 private:
  ObjectClass* outline_ = nullptr;  // null when nothing was taken out
  std::vector<PointClass*> aside_;  // the points taken out, in outline order
  char lastType_ = 0;               // the type of the point left last
};
