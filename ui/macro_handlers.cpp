#include "ui/macro_handlers.h"

#include <QPushButton>

#include "core/dialog_abs.h"
#include "core/file_kinds.h"
#include "core/system_abstract.h"
#include "foundation/text_helpers.h"
#include "macro/generic_var.h"
#include "model/drawing.h"
#include "ui/choice_dialogs.h"
#include "ui/components.h"
#include "ui/main_window.h"
#include "ui/measurement_forms.h"
#include "ui/modal_result.h"
#include "ui/qt_text.h"

namespace {

SystemAbstract& System() { return *SystemObject; }

// At most this many text rows fit the dialog service's value dialog.
constexpr std::size_t kTextDialogRows = 10;

void AddNote(const AnsiString& line) {
  if (DrawingData* drawing = CurrentDrawing()) drawing->Notes += line + "\n";
}

void ClearNotes() {
  if (DrawingData* drawing = CurrentDrawing()) drawing->Notes.clear();
}

// The command that was current when the macro ran its program command; the main
// window keeps it (the idle timer that serves the requests is the window's).
void SetCommandBeforeRun(TFunction* command) {
  if (Form1) Form1->CommandBeforeRun = command;
}
TFunction* CommandBeforeRun() { return Form1 ? Form1->CommandBeforeRun : nullptr; }

// The user's work for the macro is over: the command run for it (without a command
// before it, the stack is empty again), or the selection it asked for.
bool CommandRunForMacroOver() { return System().CurrentCommand() == CommandBeforeRun(); }
bool SelectionForMacroOver() { return System().ActiveSelection == nullptr; }

// A dialog of the run is about to ask the user: the worker waits for the answer and
// computes nothing, so the drawing is painted behind the dialog as it stands, with
// what the run drew so far (ResumeMacroThread marks the run as computing again).
void ShowDrawingWhileAsking() {
  SystemAbstract& system = System();
  system.MacroRunning = false;
  system.InvalidateDrawing();
}

}  // namespace

bool MacroRequestDue() {
  switch (MacroInterface.Request.load(std::memory_order_acquire)) {
    case MacroUiRequest::None:
    case MacroUiRequest::WaitClick:
      return false;
    case MacroUiRequest::WaitCommandEnd:
      return CommandRunForMacroOver();
    case MacroUiRequest::WaitSelectionEnd:
      return SelectionForMacroOver();
    default:
      return true;
  }
}

int StyleFormAnswer(bool singleButton, int result, int tag) {
  if (result == mrOk) return tag;
  if (!singleButton && result == mrYes) return tag;
  // The single-button form's second button is its Cancel; the two-button form's
  // third; the close box and Esc cancel both.
  return -1;
}

void MacroHandlers::SetNormalCursor() { System().SetNormalCursor(); }

void MacroHandlers::ShowPrompt() { System().PrintLine(MacroInterface.Prompt); }

void MacroHandlers::MacroRunCommand() {
  SystemAbstract& system = System();
  if (DrawingData* drawing = CurrentDrawing()) {
    drawing->RecomputeExtents();
    MacroInterface.DrawingSnapshot = drawing->Clone();
  }
  TFunction* before = system.CurrentCommand();
  SetCommandBeforeRun(before);
  system.RunCommand(MacroInterface.CommandName, true);
  // The command paints and prompts while the user works with it.
  system.MacroRunning = false;
  if (before && system.CurrentCommand() != before) system.RefreshCursor();
  system.InvalidateDrawing();
}

bool MacroHandlers::MacroCommandEnded() {
  if (!CommandRunForMacroOver()) return false;
  SetCommandBeforeRun(nullptr);
  return true;
}

void MacroHandlers::MacroFinished(bool runFailed) { System().FinishMacroRun(runFailed); }

void MacroHandlers::MacroGetPoint() {
  SystemAbstract& system = System();
  system.PrintLine(MacroInterface.Prompt);
  system.MacroRunning = false;
  system.InvalidateDrawing();
}

void MacroHandlers::MacroValueDialog() {
  const MacroWaitTicket wait = CurrentMacroWait();
  ShowDrawingWhileAsking();
  MacroInterface.Result = 0;
  PictBlockListType* items = MacroInterface.Items;
  TMeasurementForm form(nullptr);
  form.PictureFolder = MacroInterface.Path;
  form.setWindowTitle(ToQt(MacroInterface.Title));
  if (items) {
    for (const PictureData* item : *items) {
      form.AddRow();
      form.SetRowName(item->Label);
      form.SetRowValue(ThreeDecimalsText(item->Value));
      form.AddRowInfo(item->Picture, items->TableName);
    }
  }
  const int result = form.exec();
  // A close that stopped the run closed the form: the items went with the worker,
  // and the notes stay as the close wrote them.
  if (!MacroStillWaits(wait)) return;
  if (result != mrOk) {
    ClearNotes();
    return;
  }
  MacroInterface.Result = 1;
  if (!items) return;
  int row = 0;
  for (PictureData* item : *items) {
    const AnsiString text = form.RowValue(row++);
    double value = 0.0;
    // A row whose text is no number keeps its value and is not noted.
    if (!MacroTextToNumber(text, value)) continue;
    item->Value = value;
    AddNote(item->Label + ": " + text);
  }
}

void MacroHandlers::MacroListChoice() {
  const MacroWaitTicket wait = CurrentMacroWait();
  ShowDrawingWhileAsking();
  DialogAbs& dialogs = *DialogService;
  dialogs.ListBegin(MacroInterface.Title);
  if (MacroInterface.Labels)
    for (const AnsiString& label : *MacroInterface.Labels) dialogs.ListAdd(label);
  const int chosen = dialogs.ListRun();
  if (MacroStillWaits(wait)) MacroInterface.Result = chosen - 1;
}

void MacroHandlers::MacroTextDialog() {
  const MacroWaitTicket wait = CurrentMacroWait();
  ShowDrawingWhileAsking();
  DialogAbs& dialogs = *DialogService;
  const vrArrayString empty;
  const vrArrayString& labels = MacroInterface.Labels ? *MacroInterface.Labels : empty;
  vrArrayString* values = MacroInterface.Values;
  const std::size_t count = std::min(labels.size(), kTextDialogRows);
  // The rows are bound to these texts; they never move while the dialog runs.
  std::vector<AnsiString> rows(count);
  dialogs.DialogBegin(MacroInterface.Title);
  for (std::size_t i = 0; i < count; ++i) {
    if (values && i < values->size()) rows[i] = (*values)[i];
    dialogs.DialogAddString(labels[i], rows[i]);
  }
  const bool accepted = dialogs.DialogRun();
  // The values are the worker's: a close that stopped the run freed them.
  if (!MacroStillWaits(wait)) return;
  MacroInterface.Result = accepted ? 1 : 0;
  if (values)
    for (std::size_t i = 0; i < count && i < values->size(); ++i) (*values)[i] = rows[i];
}

void MacroHandlers::MacroMessage() {
  ShowDrawingWhileAsking();
  DialogService->Inform(MacroInterface.Title, "");
}

void MacroHandlers::MacroStyleChoice() {
  const MacroWaitTicket wait = CurrentMacroWait();
  ShowDrawingWhileAsking();
  SystemAbstract& system = System();
  std::vector<AnsiString> labels;
  std::vector<AnsiString> pictures;
  if (MacroInterface.Items)
    for (const PictureData* item : *MacroInterface.Items) {
      labels.push_back(item->Label);
      pictures.push_back(item->Picture);
    }
  TStyleForm form(nullptr);
  form.PictureFolder = MacroInterface.Path;
  form.setWindowTitle(ToQt(MacroInterface.Title));
  form.SetItems(labels);
  form.Radio->setTitle(ToQt(MacroInterface.Title));
  form.Pictures = pictures;
  if (!labels.empty()) form.Radio->SetItemIndex(0);
  FitStyleFormToPictures(form);
  const bool single = MacroInterface.SingleButton;
  form.Button1->setText(ToQt(MacroInterface.ButtonOne));
  if (single) {
    form.Button2->setText(ToQt(system.Translate("Cancel")));
    form.Button3->hide();
  } else {
    form.Button2->setText(ToQt(MacroInterface.ButtonTwo));
    form.Button3->setText(ToQt(system.Translate("Cancel")));
    form.Button3->show();
  }
  const int result = form.exec();
  if (!MacroStillWaits(wait)) return;
  const int answer = StyleFormAnswer(single, result, form.Tag);
  MacroInterface.Result = answer;
  const int chosen = form.Radio->ItemIndex();
  MacroInterface.StyleIndex = chosen;
  if (answer == -1) {
    ClearNotes();
  } else if (chosen >= 0 && static_cast<std::size_t>(chosen) < labels.size()) {
    AddNote(MacroInterface.Title + ": " + labels[static_cast<std::size_t>(chosen)]);
  }
}

void MacroHandlers::MacroChooseFile() {
  const MacroWaitTicket wait = CurrentMacroWait();
  VesDirType* kind = MacroInterface.FileKind;
  MacroInterface.Path.clear();
  if (!kind) return;
  ShowDrawingWhileAsking();
  const AnsiString chosen = DialogService->AskOpenFile(*kind, System().Translate("Skip"));
  // The filter is for this one request, whichever dialog answered it; the kind is
  // the system object's, not the worker's, so it ends even after a stop.
  kind->RequiredTableName.clear();
  if (MacroStillWaits(wait)) MacroInterface.Path = chosen;
}

void MacroHandlers::MacroSelect() {
  SystemAbstract& system = System();
  system.ActiveSelection = MacroInterface.SelectionTool;
  system.MacroRunning = false;
  system.InvalidateDrawing();
}

bool MacroHandlers::MacroSelectionEnded() { return SelectionForMacroOver(); }

void MacroHandlers::MacroRefresh() { System().InvalidateDrawing(); }
