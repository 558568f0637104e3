/*
 * Gives the selection service pointer its null start and the base answers that let the core run
 * without a user interface; none of them draw or prompt, and a derived service overrides them.
 */
#include "core/select_interface.h"

SelectIterface* SelectionService = nullptr;

bool SelectIterface::ChooseObject(SelectType* /*tool*/, SelectList& candidates,
                                  ObjectClass*& object, PointClass*& point) {
  // With no candidates the outputs stay as the caller left them and the answer is false; otherwise
  // the first entry wins, so a single candidate is taken without asking.
  if (candidates.empty()) return false;
  object = candidates.front().object;
  point = candidates.front().point;
  return true;
}

void SelectIterface::SetSelectionIconPage(int /*pageKind*/) {}
// -1 matches neither yes (1) nor no (0).
int SelectIterface::AskYesNo(const AnsiString& /*text*/) { return -1; }
void SelectIterface::ShowStatus(const AnsiString& /*text*/) {}
void SelectIterface::ShowPrompt(const AnsiString& /*text*/) {}
double SelectIterface::ViewScale() { return 1.0; }
void SelectIterface::DrawPointMarks(PointClass* /*point*/, ObjectClass* /*object*/) {}
void SelectIterface::DrawHighlighted(ObjectClass* /*object*/, PointClass* /*point*/,
                                     int /*mode*/) {}
SelectType* SelectIterface::ActiveSelection() { return nullptr; }
void SelectIterface::SetActiveSelection(SelectType* /*tool*/) {}
void SelectIterface::RefreshCursor() {}
void SelectIterface::PopupSelectMenu() {}
void SelectIterface::PopupSegmentMenu() {}
