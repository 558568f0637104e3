#include "ui/select_imp.h"

#include <QMenu>

#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "model/graphics.h"
#include "model/object.h"
#include "ui/draw_area.h"
#include "ui/main_window.h"

SelectType* CandidateChooserTool = nullptr;

namespace {

void PopupAtCursor(QMenu* menu) {
  const AbstractGraphics* screen = GetScreenGraphics();
  if (!Form1 || !menu || !screen) return;
  int x = 0;
  int y = 0;
  screen->WorldToDevice(screen->RawCursorX, screen->RawCursorY, x, y);
  menu->popup(Form1->DrawFrame->mapToGlobal(QPoint(x, y)));
}

}  // namespace

bool SelectImp::ChooseObject(SelectType* tool, SelectList& candidates, ObjectClass*& object,
                             PointClass*& point) {
  if (!DialogService || !SystemObject) return SelectIterface::ChooseObject(tool, candidates, object, point);
  DialogService->ListBegin(SystemObject->Translate("Which object"));
  CandidateChooserTool = tool;
  for (const Select& candidate : candidates) {
    const AnsiString name = candidate.object ? candidate.object->Name() : AnsiString();
    DialogService->ListAdd(name.empty() ? SystemObject->Translate("No Name") : name);
  }
  DialogService->ListSetIndex(0);
  const int chosen = DialogService->ListRun();
  // No later list may call back into this tool.
  DialogService->ListHighlight = nullptr;
  CandidateChooserTool = nullptr;
  if (chosen > 0 && chosen <= static_cast<int>(candidates.size())) {
    object = candidates[chosen - 1].object;
    point = candidates[chosen - 1].point;
    return true;
  }
  candidates.clear();
  return false;
}

void SelectImp::SetSelectionIconPage(int pageKind) {
  if (!SystemObject) return;
  switch (pageKind) {
    case 0:
      SystemObject->SetIconPage(fSelectObjectIcon);
      break;
    case 1:
      SystemObject->SetIconPage(fSelectPointIcon);
      break;
    case 2:
      SystemObject->SetIconPage(fRunIcon);
      break;
    default:
      break;
  }
}

int SelectImp::AskYesNo(const AnsiString& text) {
  return DialogService ? (DialogService->AskYesNo(text) ? 1 : 0) : -1;
}

void SelectImp::ShowStatus(const AnsiString& text) {
  if (SystemObject && !SystemObject->MacroRunning) {
    // The text is shown, never taken as a format.
    SystemObject->PrintStatus("%s", SystemObject->Translate(text).c_str());
  }
}

void SelectImp::ShowPrompt(const AnsiString& text) {
  if (SystemObject && !SystemObject->MacroRunning) SystemObject->PrintLine(text);
}

double SelectImp::ViewScale() { return SystemObject ? SystemObject->ViewScale() : 1.0; }

void SelectImp::DrawPointMarks(PointClass* point, ObjectClass* object) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen == nullptr) return;
  // Marks are drawn in XOR, twice to erase: whatever the last drawing left (a
  // dashed or wide outline) would make them unlike the marks they must erase.
  screen->SetLineStyle(0);
  screen->SetLineWidth(1);
  screen->DrawPointMarks(point, object, 0);
}

void SelectImp::DrawHighlighted(ObjectClass* object, PointClass* point, int mode) {
  if (AbstractGraphics* screen = GetScreenGraphics())
    screen->DrawObject(object, ColorFromName("WHITE"), 1, point, mode, 0);
  // A whole object is picked or unpicked between its look without texts (mode 1)
  // and its look with them. Both are the highlighted look, so for anything but a
  // text the two XOR drawings take each other away. The area is painted again
  // instead, which draws every object as its highlight bits now say.
  if (mode == 1 && point == nullptr && object != nullptr && SystemObject)
    SystemObject->InvalidateDrawing();
}

SelectType* SelectImp::ActiveSelection() {
  return SystemObject ? SystemObject->ActiveSelection : nullptr;
}

void SelectImp::SetActiveSelection(SelectType* tool) {
  if (SystemObject) SystemObject->ActiveSelection = tool;
}

void SelectImp::RefreshCursor() {
  if (SystemObject) SystemObject->RefreshCursor();
}

void SelectImp::PopupSelectMenu() { PopupAtCursor(Form1 ? Form1->SelectMenu : nullptr); }

void SelectImp::PopupSegmentMenu() { PopupAtCursor(Form1 ? Form1->SelectSegmentMenu : nullptr); }
