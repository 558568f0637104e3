/*
 * Implements the test selection service by forwarding to the global DialogService and
 * SystemObject, which must both be installed before any of these calls. Object choice goes through
 * the dialog service's list calls in the order begin, add, preselect, run. Icon pages and cursor
 * refreshes are recorded here before being passed on.
 */
#include "tests/support/fake_selection_service.h"

#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "model/object.h"

namespace testsupport {

// The list answer is 1-based: with three candidates an answer of 2 yields candidates[1]'s object
// and point.
bool FakeSelectionService::ChooseObject(SelectType* /*tool*/, SelectList& candidates,
                                        ObjectClass*& object, PointClass*& point) {
  DialogService->ListBegin(SystemObject->Translate("Which object"));
  // One row per candidate, in candidate order, so the row number maps straight back to the index;
  // unnamed or null objects show the translated "No Name".
  for (const Select& candidate : candidates)
    DialogService->ListAdd(candidate.object && candidate.object->HasName()
                               ? candidate.object->Name()
                               : SystemObject->Translate("No Name"));
  // Preselects the first row; this index is 0-based, unlike ListRun's answer.
  DialogService->ListSetIndex(0);
  const int chosen = DialogService->ListRun();
  // Any answer outside 1..size, such as 0 for cancel, empties the caller's candidate list as well
  // as returning false.
  if (chosen < 1 || chosen > static_cast<int>(candidates.size())) {
    candidates.clear();
    return false;
  }
  object = candidates[chosen - 1].object;
  point = candidates[chosen - 1].point;
  return true;
}

int FakeSelectionService::AskYesNo(const AnsiString& /*text*/) {
  // An empty queue answers -1.
  if (yesNoAnswers.empty()) return -1;
  const int answer = yesNoAnswers.front();
  yesNoAnswers.pop_front();
  return answer;
}

// The text is shown as it is after translation; it is never used as a format.
void FakeSelectionService::ShowStatus(const AnsiString& text) {
  // Only status text is translated; prompts are printed as given. Status is appended to the
  // current pane line rather than starting a new one.
  if (!SystemObject->MacroRunning) SystemObject->PrintText(SystemObject->Translate(text), false);
}

void FakeSelectionService::ShowPrompt(const AnsiString& text) {
  if (!SystemObject->MacroRunning) SystemObject->PrintLine(text);
}

// Recorded before the switch, so kinds other than 0, 1 and 2 are still recorded although no page
// changes.
void FakeSelectionService::SetSelectionIconPage(int pageKind) {
  iconPages.push_back(pageKind);
  switch (pageKind) {
    case 0: SystemObject->SetIconPage(fSelectObjectIcon); break;
    case 1: SystemObject->SetIconPage(fSelectPointIcon); break;
    case 2: SystemObject->SetIconPage(fRunIcon); break;
    default: break;
  }
}

void FakeSelectionService::RefreshCursor() {
  ++cursorRefreshes;
  SystemObject->RefreshCursor();
}

double FakeSelectionService::ViewScale() { return SystemObject->ViewScale(); }

SelectType* FakeSelectionService::ActiveSelection() { return SystemObject->ActiveSelectionTool; }

void FakeSelectionService::SetActiveSelection(SelectType* tool) {
  SystemObject->ActiveSelectionTool = tool;
}

}  // namespace testsupport
