// The grading-arrow commands: tacks and arrows put on points, copied, moved,
// interpolated between two control points, deleted and edited, and the switches of
// the arrow display.
//
// New arrows are named: a tack "ARROW" (or the name of the arrow it replaces), an
// arrow after its point (or "Arrow" translated), an interpolated arrow after its
// target point, a copied or moved arrow keeps its name.
#include "core/dialog_abs.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "core/t_function.h"
#include "model/arrow_point.h"
#include "model/graphics.h"
#include "model/point.h"
#include "production/grading/expert_functions.h"

namespace {

// The rubber arrow's head length, inches.
constexpr double kRubberArrowHead = 1.0;

// The first picked point of a one-point tool, or null.
PointClass* FirstPoint(const SelBackup& selection) {
  if (!selection.Tool || selection.Tool->Items.empty()) return nullptr;
  return selection.Tool->Items.front().point;
}

// The point's arrow at its base size as a line with a head, drawn in XOR: drawing it
// twice takes it off the screen.
void XorArrowLine(const PointClass* point) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (!screen || !point || !point->Arrow()) return;
  const ArrowPointClass* arrow = point->Arrow();
  screen->SetXorMode(1);
  screen->PenColor = screen->ForegroundColor();
  screen->DrawArrowLine(point->x, point->y, point->x + arrow->GetDx(0), point->y + arrow->GetDy(0),
                        kRubberArrowHead, 1);
  screen->SetXorMode(0);
}

void ShowArrows() {
  if (SystemObject) SystemObject->EnsureArrowsShown();
}

void SetFilter(SelBackup& selection, EFuncOptions clear, EFuncOptions set) {
  if (!selection.Tool) return;
  selection.Tool->Filter.Exclude(clear);
  selection.Tool->Filter.Include(set);
}

// CopyArrow's and MoveArrow's second selection: the source's arrow given to the
// destination, after asking when the destination has one.
bool GiveArrow(SelBackup& source, SelBackup& destination, bool& error) {
  PointClass* from = FirstPoint(source);
  PointClass* to = FirstPoint(destination);
  if (!from || !to || !from->HasArrow()) {
    error = true;
    return false;
  }
  // Picking the source again as its own destination leaves its arrow in place.
  if (from == to) return false;
  if (to->HasArrow() && !(DialogService && DialogService->AskYesNo("Replace existing arrow?"))) {
    error = true;
    return false;
  }
  to->SetArrow(*from->Arrow());
  return true;
}

}  // namespace

// ---- Tacks and arrows ---------------------------------------------------------------------

void TExpertFunctions::AddTackStart(TFunction*, bool&) { ShowArrows(); }

void TExpertFunctions::AddTackSelOne(TFunction* sender, SelBackup& selOne, bool& error) {
  PointClass* point = FirstPoint(selOne);
  if (!point) return;
  AnsiString name = "ARROW";
  if (point->HasArrow()) {
    if (!(DialogService && DialogService->AskYesNo("Redefine Arrow?"))) {
      error = true;
      return;
    }
    name = point->Arrow()->Name();
    if (SystemObject) SystemObject->PrintCommandText(sender, "Previous grading arrow replaced. ");
    XorArrowLine(point);
    point->RemoveArrow();
  }
  point->NewArrow(0.0, 0.0, name);
}

void TExpertFunctions::AddArrowStart(TFunction*, bool&) { ShowArrows(); }

void TExpertFunctions::AddArrowSelOne(TFunction* sender, SelBackup& selOne, bool& error) {
  PointClass* point = FirstPoint(selOne);
  if (!point) return;
  const AnsiString name =
      point->HasName() ? point->Name() : (SystemObject ? SystemObject->Translate("Arrow") : "Arrow");
  point->NewArrow(0.0, 0.0, name);
  sender->Pt[0] = point;
  if (SystemObject && SystemObject->ShowAddArrowForm && DialogService) {
    DialogService->EditGradingArrow(error, point);
    // The form gave the offsets: no end point is asked for.
    ++sender->FlowIndex;
  }
}

void TExpertFunctions::AddArrowMovingOne(TFunction* sender, double& x, double& y, SelBackup&,
                                         SelBackup&, SelBackup&, bool&) {
  PointClass* point = sender->Pt[0];
  if (!point || !point->HasArrow()) return;
  XorArrowLine(point);
  point->SetGradedPosition(x, y, -1);
  XorArrowLine(point);
}

void TExpertFunctions::AddArrowInputOne(TFunction* sender, double& x, double& y, SelBackup&,
                                        SelBackup&, SelBackup&, bool&) {
  PointClass* point = sender->Pt[0];
  if (point && point->HasArrow()) point->SetGradedPosition(x, y, -1);
}

void TExpertFunctions::CopyArrowStart(TFunction* sender, bool&) {
  ShowArrows();
  SetFilter(sender->SelectionTwo, fHideNoArrow, fHideArrow);
}

void TExpertFunctions::CopyArrowSelTwo(TFunction*, SelBackup& selOne, SelBackup& selTwo,
                                       bool& error) {
  GiveArrow(selOne, selTwo, error);
}

void TExpertFunctions::MoveArrowStart(TFunction* sender, bool&) {
  ShowArrows();
  SetFilter(sender->SelectionTwo, fHideNoArrow, fHideArrow);
}

void TExpertFunctions::MoveArrowSelTwo(TFunction*, SelBackup& selOne, SelBackup& selTwo,
                                       bool& error) {
  if (GiveArrow(selOne, selTwo, error)) FirstPoint(selOne)->RemoveArrow();
}

void TExpertFunctions::InterpArrowStart(TFunction* sender, bool&) {
  ShowArrows();
  if (sender->SelectionOne.Tool) sender->SelectionOne.Tool->Filter.Include(fHideArrow);
  SetFilter(sender->SelectionTwo, fHideNoTwoArrow, fHideNoArrow);
  SetFilter(sender->SelectionThree, fHideNoTwoArrow, fHideNoArrow);
}

void TExpertFunctions::InterpArrowSelThree(TFunction*, SelBackup& selOne, SelBackup& selTwo,
                                           SelBackup& selThree, bool& error) {
  PointClass* target = FirstPoint(selOne);
  PointClass* a = FirstPoint(selTwo);
  PointClass* b = FirstPoint(selThree);
  if (!target) {
    error = true;
    return;
  }
  if (b == target || b == a) {
    if (DialogService) DialogService->Inform("Points must be different", "Vestrel");
    error = true;
    return;
  }
  // A missing control point or one without an arrow ends with the error prompt.
  if (!target->GradeBetween(a, b)) error = true;
}

void TExpertFunctions::DeleteArrowStart(TFunction*, bool&) { ShowArrows(); }

void TExpertFunctions::DeleteArrowSelOne(TFunction*, SelBackup& selOne, bool&) {
  if (!selOne.Tool) return;
  for (const Select& item : selOne.Tool->Items)
    if (item.point) item.point->RemoveArrow();
}

void TExpertFunctions::EditArrowStart(TFunction*, bool&) { ShowArrows(); }

void TExpertFunctions::EditArrowSelOne(TFunction*, SelBackup& selOne, bool& error) {
  PointClass* point = FirstPoint(selOne);
  if (point && point->HasArrow() && DialogService) DialogService->EditGradingArrow(error, point);
}

// ---- Arrow display --------------------------------------------------------------------------

namespace {

bool DisplayBit(int bit) { return SystemObject && (SystemObject->ArrowDisplayFlags & bit) != 0; }

}  // namespace

void TExpertFunctions::ArrowOnStart(TFunction*, bool&) {
  if (SystemObject) SystemObject->SetArrowDisplay(true);
}

void TExpertFunctions::ArrowOffStart(TFunction*, bool&) {
  if (SystemObject) SystemObject->SetArrowDisplay(false);
}

void TExpertFunctions::ShowArrowNameStart(TFunction*, bool&) {
  if (SystemObject) SystemObject->SetArrowNameDisplay(true);
}

void TExpertFunctions::ToggleArrowDisplayStart(TFunction*, bool&) {
  if (SystemObject) SystemObject->SetArrowDisplay(!DisplayBit(1));
}

void TExpertFunctions::ToggleArrowValueStart(TFunction*, bool&) {
  if (SystemObject) SystemObject->SetArrowValueDisplay(!DisplayBit(4));
}

void TExpertFunctions::ToggleArrowTextStart(TFunction*, bool&) {
  if (SystemObject) SystemObject->SetArrowNameDisplay(!DisplayBit(2));
}
