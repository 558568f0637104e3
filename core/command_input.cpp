// Pointer, key and typed input of the system object. The main window hands every
// pointer move, click, Esc or right button, key and tablet move to these
// operations; they become inputs of the step machine, or events of the selection
// tool that is picking, and keep the snapped cursor, its marker and the coordinate
// and object-information panels in step. The command line is collected here and,
// on Enter, read as a point or value for the running command or as a command name.
//
// Positions arrive in drawing units (inches). The screen renderer keeps the raw and
// the snapped cursor; without one (before the main window makes it) both are the
// origin.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/dialog_abs.h"
#include "core/mouse_guard.h"
#include "core/step_selection.h"
#include "core/system_abstract.h"
#include "foundation/text_helpers.h"
#include "model/graphics.h"

namespace {

constexpr char kEscape = 27;
constexpr char kEnter = 13;
constexpr char kBackspace = 8;
// The typed line is read from a working copy of at most this many characters.
constexpr std::size_t kTypedLineLimit = 1047;
// Half-size in device pixels of the tablet cursor's cross.
constexpr int kTabletMarkHalfSize = 5;

void SnappedCursor(double& x, double& y) {
  const AbstractGraphics* screen = GetScreenGraphics();
  x = screen ? screen->SnapCursorX : 0.0;
  y = screen ? screen->SnapCursorY : 0.0;
}

// One number as "%lf" reads it from text that holds only digits, '.', '+', '-' and
// blanks: blanks skipped, an optional sign, then a decimal number. Always in the
// "C" form, whatever the process locale.
bool ReadNumber(const char*& p, const char* end, double& value) {
  while (p < end && *p == ' ') ++p;
  const char* q = p;
  bool negative = false;
  if (q < end && (*q == '+' || *q == '-')) {
    negative = *q == '-';
    ++q;
  }
  // from_chars takes no sign of its own here: "+-5" is not a number.
  if (q >= end || *q == '+' || *q == '-') return false;
  double magnitude = 0.0;
  const auto [after, error] = std::from_chars(q, end, magnitude, std::chars_format::fixed);
  if (error != std::errc()) return false;
  value = negative ? -magnitude : magnitude;
  p = after;
  return true;
}

}  // namespace

void SystemAbstract::OnMouseMove(double x, double y) {
  if (MouseEventsStopped || MacroRunning) return;
  AbstractGraphics* screen = GetScreenGraphics();
  PointClass snapped(x, y, 0);
  if (screen) {
    screen->HideSnapMarker();
    screen->RawCursorX = x;
    screen->RawCursorY = y;
  }
  const bool didSnap = Snap && Snap->Snap(PointClass(x, y, 0), snapped);
  if (screen) {
    screen->SnapCursorX = snapped.x;
    screen->SnapCursorY = snapped.y;
    if (didSnap)
      screen->ShowSnapMarker();
    else
      screen->ForgetSnapMarker();
  }
  // The object-information panel shows the vertex nearest the snapped cursor.
  SnapType* info = step_selection::ObjectInfoSnap();
  PointClass vertex;
  if (info && !info->Snap(snapped, vertex)) {
    info->SnappedObject = nullptr;
    info->SnappedPoint = nullptr;
  }
  ShowObjectInfo(info ? info->SnappedObject : nullptr, info ? info->SnappedPoint : nullptr);
  ShowCursorPosition();
  if (ActiveSelectionTool) {
    step_selection::SetInputState(ActiveSelectionTool, 2);
    step_selection::OnInput(ActiveSelectionTool, x, y, 0);
  } else {
    FeedInput(0);
  }
}

void SystemAbstract::RefreshCursor() {
  const AbstractGraphics* screen = GetScreenGraphics();
  OnMouseMove(screen ? screen->RawCursorX : 0.0, screen ? screen->RawCursorY : 0.0);
}

void SystemAbstract::OnMouseClick() {
  if (MouseEventsStopped || MacroRunning) return;
  if (Snap && !Snap->Click()) return;
  double x = 0.0, y = 0.0;
  SnappedCursor(x, y);
  LastPoint.x = x;
  LastPoint.y = y;
  if (!CurrentCommand()) RunCommand(LastCommand, false);
  SwitchToInput();
  if (ActiveSelectionTool) {
    step_selection::SetInputState(ActiveSelectionTool, 1);
    step_selection::OnInput(ActiveSelectionTool, x, y, 0);
  } else {
    FeedInput(0);
    if (!CurrentCommand()) RefreshCursor();
  }
}

void SystemAbstract::OnEscape() {
  if (MouseEventsStopped || MacroRunning) return;
  RefreshCursor();
  if (ActiveSelectionTool) {
    step_selection::OnRightButton(ActiveSelectionTool, QuickMenu);
    return;
  }
  TFunction* command = CurrentCommand();
  if (command && command->State != csNone && command->State != csError &&
      command->State != csDone) {
    // POLY's own error handler offers its option menu.
    if (QuickMenu && command->CapName() != "POLY") {
      PopupCommandMenu();
      return;
    }
    command->State = csError;
    FeedInput(0);
    return;
  }
  if (QuickMenu) PopupGeneralMenu();
}

void SystemAbstract::OnKeyPress(char key) {
  const char upper = UpperCaseText(AnsiString(1, key))[0];
  if (upper == kEscape) {
    OnEscape();
    RefreshCursor();
    return;
  }
  if (upper == '?') {
    TFunction* command = CurrentCommand();
    DialogService->ShowHelp(command && !ActiveSelectionTool ? command->Help : 0);
    return;
  }
  if (CurrentCommand()) {
    if (IconListType* page = GetIconList(CurrentIconPage))
      for (AbstractIcon* icon : page->Icons()) {
        const char accel = icon->AccelKey();
        if (accel == 0 || accel != upper) continue;
        SwitchToInput();
        TypedText = AnsiString(1, upper);
        if (ActiveSelectionTool) {
          step_selection::SetInputState(ActiveSelectionTool, 1);
          step_selection::OnInput(ActiveSelectionTool, 0, 0, upper);
        } else {
          FeedInput(0);
        }
        TypedText.clear();
        return;
      }
  }
  if (upper == kEnter) {
    if (Snap) Snap->Snapped = false;
    EnterPressed();
    if (CurrentCommand()) {
      SwitchToInput();
      if (ActiveSelectionTool) {
        step_selection::SetInputState(ActiveSelectionTool, 1);
        step_selection::OnInput(ActiveSelectionTool, 0, 0, kEnter);
      } else {
        FeedInput(2);
      }
    } else if (CommandExists(UpperCaseText(TypedText))) {
      // The line is emptied first, so that the name is never offered to the new
      // command as an accelerator key.
      const AnsiString name = TypedText;
      TypedText.clear();
      RunCommand(name, false);
    } else {
      PrintLine("Unknown Function");
      PrintLine("Command :");
      SetNormalCursor();
    }
    TypedText.clear();
    return;
  }
  EditCommandLine(key);
}

void SystemAbstract::EditCommandLine(char key) {
  if (key == 0) return;
  if (IsPrintableChar(key)) {
    TypedText += key;
    PrintText(AnsiString(1, key), false);
  } else if (key == kBackspace && !TypedText.empty()) {
    TypedText.pop_back();
    EraseLastChar();
  }
}

void SystemAbstract::SetCommandText(const AnsiString& text) {
  CommandText = text;
  ShowCommandText(text);
}

int SystemAbstract::FeedInput(int mode) {
  if (!CurrentCommand()) return 0;
  double x = 0.0, y = 0.0;
  if (mode == 2) {
    const int r = ParseTypedInput(x, y, TypedText);
    switch (r) {
      case 1: return HandleInput(ikSingleValue, x, 0.0);
      case 2: return HandleInput(ikTypedPoint, x, y);
      case 3: return HandleInput(ikTypedRelative, x, y);
      default: return r - 3;
    }
  }
  SnappedCursor(x, y);
  return HandleInput(ikPointer, x, y);
}

int SystemAbstract::ParseTypedInput(double& x, double& y, const AnsiString& text) {
  SnappedCursor(x, y);
  int result = 2;
  AnsiString line = text.substr(0, kTypedLineLimit);
  const bool relative = line.find_first_of("@r") != AnsiString::npos;
  const bool polar = line.find('<') != AnsiString::npos;
  bool numeric = line.find_first_of("+-.0123456789") != AnsiString::npos;
  if (numeric) {
    const char first = line[0];
    numeric = (first >= '0' && first <= '9') ||
              AnsiString(" +-.,'\"@r<").find(first) != AnsiString::npos;
  }
  int count = 0;
  double values[4] = {0.0, 0.0, 0.0, 0.0};
  if (numeric) {
    // Everything but the number characters separates numbers: "2,3" and 5'6" read
    // as two numbers each.
    for (char& c : line)
      if (!(c >= '0' && c <= '9') && c != '.' && c != '+' && c != '-') c = ' ';
    const char* p = line.data();
    const char* end = p + line.size();
    while (count < 4 && ReadNumber(p, end, values[count])) ++count;
    result = count;
    if ((relative || polar) && count != 2) numeric = false;
  }
  // A line from which no number was read leaves no unread value behind.
  if (numeric && count > 0) {
    x = ToInternalUnits(values[0], false);
    if (polar) {
      const double angle = values[1] * (1.0 / 180.0) * std::numbers::pi;
      y = std::sin(angle) * x;
      x = std::cos(angle) * x;
    } else if (count >= 2) {
      y = ToInternalUnits(values[1], false);
    }
    if (relative) {
      x += LastPoint.x;
      y += LastPoint.y;
      result = 3;
    }
  }
  LastPoint.x = x;
  LastPoint.y = y;
  return result;
}

void SystemAbstract::SendAccelerator(char key) {
  if (!CurrentCommand()) return;
  const AnsiString kept = TypedText;
  TypedText = UpperCaseText(AnsiString(1, key));
  SwitchToInput();
  FeedInput(0);
  TypedText = kept;
}

void SystemAbstract::CancelSelecting() {
  while (SelectType* tool = ActiveSelectionTool) {
    step_selection::SetNoConfirm(tool);
    step_selection::Finish(tool);
    // A tool that does not let go would hold the loop forever.
    if (ActiveSelectionTool == tool) ActiveSelectionTool = nullptr;
  }
  if (TFunction* command = CurrentCommand()) {
    command->State = csError;
    FeedInput(0);
  }
}

void SystemAbstract::FinishSelecting() {
  step_selection::Finish(ActiveSelectionTool);
  // The command takes the finished selection at once, not at the next pointer move.
  if (!ActiveSelectionTool && CurrentCommand()) RefreshCursor();
}

void SystemAbstract::OnDigitizerMove(double x, double y) {
  if (MouseEventsStopped) return;
  AbstractGraphics* screen = GetScreenGraphics();
  // The cross is drawn in XOR: drawing it again at the old place erases it.
  if (TabletCursorShown && screen) {
    screen->PenColor = screen->ForegroundColor();
    screen->DrawPlusMark(TabletX, TabletY, kTabletMarkHalfSize, 0);
  }
  OnMouseMove(x, y);
  TabletX = x;
  TabletY = y;
  TabletCursorShown = true;
  if (screen) {
    screen->PenColor = screen->ForegroundColor();
    screen->DrawPlusMark(x, y, kTabletMarkHalfSize, 0);
  }
  RefreshToolbar(false);
}

void SystemAbstract::ShowCursorPosition() {
  double x = 0.0, y = 0.0;
  SnappedCursor(x, y);
  SetCoordinateText(FormatCursorPosition(x, y));
  RefreshToolbar(false);
}

AnsiString SystemAbstract::FormatCursorPosition(double x, double y) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, IsMetric() ? " %3.2lf, %3.2lf cm " : " %3.2lf, %3.2lf in ",
                ToDisplayUnits(x, false), ToDisplayUnits(y, false));
  return buffer;
}
