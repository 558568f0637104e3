/*
 * Builds the fixture shared by the step-machine tests and the commands it registers. The
 * constructor puts a LogSpy in as the system's recorder and keeps a raw pointer to it in log. It
 * points the global PolyOptions at the fixture's poly state, then registers POLY, PROBE, MOVE,
 * ZOOMALL and UNDO through Add, which puts each row in the palette and in the system's command
 * list. POLY's handlers build a working outline in the current drawing whose last point follows
 * the cursor, and PROBE writes each event it gets as text into events_. The destructor empties the
 * command list and stack and resets the globals the tests change.
 */
#include "tests/core/step_test_palette.h"

#include <cstdio>

#include "core/dialog_abs.h"
#include "core/macro_input.h"
#include "core/mouse_guard.h"
#include "model/drawing.h"
#include "model/undo_store.h"

namespace steptest {

namespace {

// "%g" drops trailing zeros, so (2.0, 1.5) gives "2,1.5" and event texts read like "Moving1
// 2,1.5".
std::string Xy(double x, double y) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g,%g", x, y);
  return buffer;
}

// The working object of a drawing command: made on first use in the current
// drawing, marked as a construction object, then `count` points at (x, y).
void AddWorkPoints(TFunction* command, int count, ObjectType type, double x, double y) {
  if (!command->Obj[0]) {
    command->Obj[0] = SystemAbstract::CurrentDrawing()->AddObject(type);
    command->Obj[0]->flags = ObjectClass::kConstructionFlag;
  }
  // Each call appends points of type 'L' at the same spot, so the callers can retype or move the
  // last one afterwards.
  for (int i = 0; i < count; ++i) command->Obj[0]->AddPoint(x, y, 'L');
}

}  // namespace

StepTest::StepTest() : system(services.system) {
  auto spy = std::make_unique<LogSpy>();
  // The raw pointer is taken before the move, because spy is empty once Recorder owns the object.
  log = spy.get();
  system.Recorder = std::move(spy);
  // The global points into this fixture, so the destructor must clear it before poly is destroyed.
  PolyOptions = &poly;
  AddPoly();
  AddProbe();
  // MOVE takes an object selection (fSelectObj) and then one point (fSelMove), and it marks the
  // drawing changed when it ends.
  moveCommand = &Add({.name = "MOVE", .flow = fSelMove, .option = {fHideNoObj},
                      .selOne = fSelectObj, .changedWhenDone = true});
  // Only the point is stored, in X[0] and Y[0], which the selection tests read back after the
  // click or the macro point.
  moveCommand->OnInputOne = [](TFunction* sender, double& x, double& y, SelBackup& one,
                               SelBackup&, SelBackup&, bool&) {
    sender->X[0] = x;
    sender->Y[0] = y;
    (void)one;
  };
  viewCommand = &Add({.name = "ZOOMALL"});
  // viewRuns counts the starts of ZOOMALL, so a test can see whether it ran, nested or not.
  viewCommand->OnStart = [this](TFunction*, bool&) { ++viewRuns; };
  undoCommand = &Add({.name = "UNDO", .option = {fHideNoUndo}, .refreshWhenDone = true});
  undoCommand->OnStart = [](TFunction*, bool&) { UndoStore.UndoStep(); };
}

StepTest::~StepTest() {
  // The list and the stack are emptied here because they hold pointers to commands owned by this
  // fixture's palette.
  system.CommandList.Flush(false);
  system.CommandStack.clear();
  PolyOptions = nullptr;
  MouseEventsStopped = false;
}

TFunction& StepTest::Add(const CommandRow& row) {
  TFunction& command = palette.Add(row);
  system.CommandList.Add(&command);
  return command;
}

void StepTest::Type(const std::string& line) {
  for (char c : line) system.OnKeyPress(c);
  // Character 13 is the carriage return that submits the typed line.
  system.OnKeyPress(13);
}

int StepTest::PaneIndex(const std::string& line, int from) const {
  // A linear scan from `from` that returns the first exact match, so a caller can pass one past an
  // earlier hit to find a later line.
  for (int i = from; i < static_cast<int>(system.pane.size()); ++i)
    if (system.pane[static_cast<std::size_t>(i)] == line) return i;
  return -1;
}

std::vector<std::string> StepTest::Points(const ObjectClass* object) {
  std::vector<std::string> points;
  if (!object) return points;
  for (const PointClass* p : object->Points())
    points.push_back(Xy(p->x, p->y) + "," + static_cast<char>(p->type));
  return points;
}

void StepTest::AddPoly() {
  polyCommand = &Add({.name = "POLY",
                      .flow = fMoveMoveMove,
                      .movingOnePrompt = "Enter first point (R.Mouse for menu) :",
                      .movingTwoPrompt = "Enter point (R.Mouse for menu) :",
                      .movingThreePrompt = "Enter point (R.Mouse for menu) :",
                      .repeat = true,
                      .refreshWhenDone = true,
                      .changedWhenDone = true});
  polyCommand->OnStart = [this](TFunction* sender, bool& error) {
    DrawingData* drawing = SystemAbstract::CurrentDrawing();
    // The start is refused when the current layer is hidden or marker mode is on; CancelAtDone
    // then makes OnDone report an error too.
    if (!drawing->IsLayerOn(drawing->CurrentLayer) || system.MarkerMode) {
      poly.CancelAtDone = true;
      error = true;
      return;
    }
    // Per-run state is reset so that a repeated POLY does not inherit the notch, undo flag or
    // option of the last run.
    poly.Command = sender;
    poly.UndoFlag = false;
    poly.Notch = 0;
    poly.Option = poLine;
  };
  polyCommand->OnInputOne = [](TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                               SelBackup&, bool&) {
    // The first click adds two points at the same spot; the last one, retyped 'O', is the one that
    // followCursor drags.
    AddWorkPoints(sender, 2, 'P', x, y);
    sender->Obj[0]->LastPoint()->type = 'O';
  };
  auto followCursor = [](TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                         SelBackup&, bool&) {
    // Before the first input there is no outline yet, so the move does nothing.
    if (PointClass* tail = sender->Obj[0] ? sender->Obj[0]->LastPoint() : nullptr) {
      tail->x = x;
      tail->y = y;
    }
  };
  polyCommand->OnMovingTwo = followCursor;
  polyCommand->OnMovingThree = followCursor;
  // Fixes the dragged point as a line point and appends a new dragged point. The arc options
  // retype the previous point 'X' and this point 'C' and set FlowIndex 2 so the next input goes to
  // step three. Auto-arc remembers this point as AutoArcStart and adds one more 'O' point. Every
  // other option keeps FlowIndex 1, and tangent or perpendicular falls back to plain line.
  polyCommand->OnInputTwo = [this](TFunction* sender, double& x, double& y, SelBackup&,
                                   SelBackup&, SelBackup&, bool&) {
    ObjectClass* outline = sender->Obj[0];
    poly.Notch = 0;
    poly.UndoFlag = false;
    PointClass* placed = outline->LastPoint();
    placed->x = x;
    placed->y = y;
    placed->type = 'L';
    PointClass* moving = outline->AddPoint(x, y, 'L');
    if (poly.Option == poTwoClickArc || poly.Option == poArcThrough) {
      outline->PrevPoint(placed)->type = 'X';
      placed->type = 'C';
      sender->FlowIndex = 2;
      return;
    }
    if (poly.Option == poAutoArc) {
      placed->type = 'X';
      poly.AutoArcStart = placed;
      moving->type = 'C';
      outline->AddPoint(x, y, 'O');
    }
    if (poly.Option == poTangent || poly.Option == poPerpendicular) poly.Option = poLine;
    sender->FlowIndex = 1;
  };
  polyCommand->OnInputThree = [](TFunction* sender, double& x, double& y, SelBackup&,
                                 SelBackup&, SelBackup&, bool&) {
    // Step three fixes the end point, appends a new dragged point and returns to FlowIndex 1, so
    // the polyline takes further points on step two.
    PointClass* end = sender->Obj[0]->LastPoint();
    end->x = x;
    end->y = y;
    end->type = 'L';
    sender->Obj[0]->AddPoint(x, y, 'O');
    sender->FlowIndex = 1;
  };
  polyCommand->OnError = [this](TFunction* sender, SelBackup&, SelBackup&, SelBackup&,
                                bool&) {
    // On error the poly menu pops up and the flow goes back one step. ArcPhase records that step
    // unless UndoFlag is set, and eaGoOn keeps the command running.
    DialogService->PopupPolyMenu(0, 0);
    --sender->FlowIndex;
    if (!poly.UndoFlag) poly.ArcPhase = sender->FlowIndex;
    sender->ErrorAction = eaGoOn;
  };
  polyCommand->OnDone = [this](TFunction*, SelBackup&, SelBackup&, SelBackup&, bool& error) {
    // A start refused in OnStart is also reported as an error when the command finishes.
    if (poly.CancelAtDone) error = true;
  };
}

void StepTest::AddProbe() {
  probe = &Add({.name = "PROBE", .flow = fMoveMove});
  probe->OnStart = [this](TFunction*, bool&) { events_.push_back("Start"); };
  probe->OnDone = [this](TFunction*, SelBackup&, SelBackup&, SelBackup&, bool&) {
    events_.push_back("Done");
  };
  probe->OnError = [this](TFunction*, SelBackup&, SelBackup&, SelBackup&, bool&) {
    events_.push_back("Error");
  };
  probe->OnCleanUp = [this](TFunction*, bool&) { events_.push_back("CleanUp"); };
  // Each pass builds lambdas that capture the step number as text. n = 4 falls to the default
  // branch and fills the fourth step's events.
  for (int n = 1; n <= 4; ++n) {
    const std::string step = std::to_string(n);
    auto moving = [this, step](TFunction*, double& x, double& y, SelBackup&, SelBackup&,
                               SelBackup&, bool&) { events_.push_back("Moving" + step + " " + Xy(x, y)); };
    auto input = [this, step](TFunction*, double& x, double& y, SelBackup&, SelBackup&,
                              SelBackup&, bool&) { events_.push_back("Input" + step + " " + Xy(x, y)); };
    switch (n) {
      case 1: probe->OnMovingOne = moving; probe->OnInputOne = input; break;
      case 2: probe->OnMovingTwo = moving; probe->OnInputTwo = input; break;
      case 3: probe->OnMovingThree = moving; probe->OnInputThree = input; break;
      default: probe->OnMovingFour = moving; probe->OnInputFour = input; break;
    }
  }
}

}  // namespace steptest
