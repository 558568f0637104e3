/*
 * Carries out the macro host operations on the worker thread. An operation that needs the user
 * writes its arguments into MacroInterface, posts a code with PostMacroRequest, which blocks until
 * the user-interface thread has served it, and then reads the answers from the same record.
 * Pointers into the caller's locals are cleared once the post returns. Work that has no code of
 * its own (notifications, view changes, translations) goes through RunOnUserInterface. Drawing
 * flags, the recorder, the input queue and macro variables are changed here directly, because the
 * user-interface thread leaves them alone while the worker computes.
 */
#include "macro/macro_ui_hosts.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "core/dialog_abs.h"
#include "core/macro_input.h"
#include "core/run_yaml.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "foundation/file_helpers.h"
#include "foundation/measure_table.h"
#include "foundation/regular_exp.h"
#include "foundation/text_helpers.h"
#include "macro/macro_thread.h"
#include "macro/parse_macro.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/graphics.h"

namespace {

// Null when there is no system object; every caller then skips its recording.
CommandLog* Recorder() { return SystemObject ? SystemObject->Recorder.get() : nullptr; }

}  // namespace

// ==== BorlandGraphicsClass ====================================================================

BorlandGraphicsClass::~BorlandGraphicsClass() {
  MacroReplayMode = false;
  MacroTestMode = false;
}

// Arguments are always written before the post, because the user-interface thread reads them only
// after it has loaded the code that PostMacroRequest stores after them.
void BorlandGraphicsClass::ShowText(const AnsiString& text) {
  MacroInterface.Prompt = text;
  PostMacroRequest(MacroUiRequest::ShowPrompt);
}

void BorlandGraphicsClass::ShowMessageBox(const AnsiString& text) {
  MacroInterface.Title = text;
  PostMacroRequest(MacroUiRequest::Message);
}

void BorlandGraphicsClass::Notify(const AnsiString& text) {
  // Once a stop has been asked for, RunOnUserInterface does not run the work, so the notification
  // is dropped without an error.
  RunOnUserInterface([text] {
    if (DialogService) DialogService->Inform(text, "");
  });
}

void BorlandGraphicsClass::Notify2(const AnsiString& text) { Notify(text); }

bool BorlandGraphicsClass::RunDialog(const AnsiString& title, const vrArrayString& labels, vrArrayString& values) {
  // One value per label, whatever the macro handed over.
  values.resize(labels.size());
  MacroInterface.Title = title;
  MacroInterface.Labels = &labels;
  MacroInterface.Values = &values;
  PostMacroRequest(MacroUiRequest::TextDialog);
  // The labels and values are the caller's references and die when this returns, so the record
  // must not keep them.
  MacroInterface.Labels = nullptr;
  MacroInterface.Values = nullptr;
  return MacroInterface.Result != 0;
}

int BorlandGraphicsClass::GetPictResult() {
  if (MacroReplayMode) return MacroAutoRunGraphics::GetPictResult();
  // The running count is recorded before it is increased, so a run's first answer is recorded with
  // index 0 and its third with index 2.
  if (CommandLog* recorder = Recorder()) recorder->AddMacroStyle(StyleAnswerCount, MacroInterface.StyleIndex);
  ++StyleAnswerCount;
  return MacroInterface.StyleIndex;
}

int BorlandGraphicsClass::ChooseFromList(const AnsiString& title, const vrArrayString& items) {
  MacroInterface.Title = title;
  MacroInterface.Labels = &items;
  PostMacroRequest(MacroUiRequest::ListChoice);
  MacroInterface.Labels = nullptr;
  return MacroInterface.Result;
}

int BorlandGraphicsClass::PostStyleChoice() {
  PostMacroRequest(MacroUiRequest::StyleChoice);
  // The pictures listed for this dialog are flushed after the answer, whatever the answer was.
  Items.Flush(true);
  return MacroInterface.Result;
}

int BorlandGraphicsClass::RunPictDialog(const AnsiString& button) {
  // In replay nothing is posted and the answer is 1.
  if (MacroReplayMode) return 1;
  MacroInterface.SingleButton = true;
  MacroInterface.ButtonOne = button;
  return PostStyleChoice();
}

int BorlandGraphicsClass::RunPictDialog2(const AnsiString& first, const AnsiString& second) {
  if (MacroReplayMode) return 1;
  MacroInterface.SingleButton = false;
  MacroInterface.ButtonOne = first;
  MacroInterface.ButtonTwo = second;
  return PostStyleChoice();
}

void BorlandGraphicsClass::StartPictDialog(const AnsiString& title) {
  Title = title;
  // The macro's folder becomes the folder searched first for the items' pictures.
  MacroInterface.Path = MacroFolder;
  MacroInterface.Title = title;
}

void BorlandGraphicsClass::StartPictureInput(const AnsiString& title) { StartPictDialog(title); }

bool BorlandGraphicsClass::RunPictureInput() {
  if (MacroReplayMode) return MacroAutoRunGraphics::RunPictureInput();
  if (MacroTestMode) {
    // Accepted unseen: nobody typed, but rather than risk dropping a drawing that
    // holds answers the close takes it for the user's work, as when the dialog is
    // shown. (The worker owns the core while it runs.)
    if (SystemObject) SystemObject->ReadAskedUser();
    Items.Flush(true);
    return true;
  }
  // The title and folder are those the last StartPictureInput left.
  MacroInterface.Title = Title;
  MacroInterface.Path = MacroFolder;
  PostMacroRequest(MacroUiRequest::ValueDialog);
  // The values are recorded in the list's order before they are assigned; only items bound to a
  // variable change the macro.
  const bool accepted = MacroInterface.Result != 0;
  if (accepted) {
    std::vector<double> values;
    for (const PictureData* item : Items) values.push_back(item->Value);
    if (CommandLog* recorder = Recorder()) recorder->AddMacroMeasure(values);
    for (PictureData* item : Items)
      if (item->Variable) item->Variable->AssignNumber(item->Value);
  }
  // Flushed whether the dialog was accepted or cancelled.
  Items.Flush(true);
  return accepted;
}

// ==== BorlandSystemInterface ==================================================================

bool BorlandSystemInterface::LoadMeasurementTable(ParseMacro& macro, const AnsiString& tableName) {
  return LoadMacroMeasurements(macro, tableName);
}

bool BorlandSystemInterface::GetUnitMode() { return SystemObject && SystemObject->IsMetric(); }

void BorlandSystemInterface::AskPoint(const AnsiString& prompt, double& x, double& y) {
  MacroInterface.Prompt = prompt;
  PostMacroRequest(MacroUiRequest::GetPoint);
  // The user-interface thread leaves the cursor alone from the release on.
  const AbstractGraphics* screen = GetScreenGraphics();
  // With no screen graphics the point is the origin.
  x = screen ? screen->SnapCursorX : 0.0;
  y = screen ? screen->SnapCursorY : 0.0;
}

void BorlandSystemInterface::GetUserSelection(SelectType* tool) {
  MacroInterface.SelectionTool = tool;
  PostMacroRequest(MacroUiRequest::Select);
  // The tool is not owned and belongs to the caller, so the record drops it after the answer.
  MacroInterface.SelectionTool = nullptr;
}

void BorlandSystemInterface::SetMarkerArea(bool on) {
  // The flag is changed here while MacroRunning keeps the window from painting; only the window's
  // notice travels to the user-interface thread.
  if (DrawingData* drawing = CurrentDrawing()) drawing->MarkerAreaOn = on;
  RunOnUserInterface([on] {
    if (DrawingNotifier) DrawingNotifier->MarkerAreaChanged(on);
  });
}

bool BorlandSystemInterface::GetMarkerArea() {
  const DrawingData* drawing = CurrentDrawing();
  return drawing && drawing->MarkerAreaOn;
}

int BorlandSystemInterface::GetLanguageIndex() {
  AnsiString text;
  // Capturing by reference works because the worker waits until the work has run. After a stop the
  // work is skipped, the text stays empty and the index is 0.
  RunOnUserInterface([&text] {
    if (SystemObject) text = SystemObject->Translate("Plovis Language Index");
  });
  const AnsiString trimmed = TrimText(text);
  int index = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [last, error] = std::from_chars(trimmed.data(), end, index);
  // The whole trimmed text must be a decimal integer: " 3 " gives 3, while "3a" or an empty text
  // gives 0.
  return error == std::errc() && last == end && !trimmed.empty() ? index : 0;
}

void BorlandSystemInterface::SetGrid(bool on) {
  if (DrawingData* drawing = CurrentDrawing()) drawing->GridOn = on;
  RunOnUserInterface([on] {
    if (DrawingNotifier) DrawingNotifier->GridChanged(on);
  });
}

// The view belongs to the window: it is changed where the window reads it.
void BorlandSystemInterface::SetOrigin(double x, double y) {
  RunOnUserInterface([x, y] {
    if (!SystemObject) return;
    SystemObject->SetViewOriginX(x);
    SystemObject->SetViewOriginY(y);
  });
}

void BorlandSystemInterface::SetScale(double scale) {
  RunOnUserInterface([scale] {
    if (SystemObject) SystemObject->SetViewScale(scale);
  });
}

void BorlandSystemInterface::WritePlovis(const AnsiString& text) {
  // Nothing is kept when there is no recorder.
  if (CommandLog* recorder = Recorder()) recorder->AddHiddenObject(text);
}

// ==== BorlandRunCommand =======================================================================

BorlandRunCommand::BorlandRunCommand() = default;
BorlandRunCommand::~BorlandRunCommand() = default;

void BorlandRunCommand::RefreshDrawing() { PostMacroRequest(MacroUiRequest::Refresh); }

void BorlandRunCommand::GetResultSelection(SelectType* tool) {
  DrawingData* drawing = CurrentDrawing();
  const DrawingData* snapshot = MacroInterface.DrawingSnapshot.get();
  // Before the first program command there is no snapshot, so nothing is selected.
  if (!tool || !drawing || !snapshot) return;
  try {
    TIDoubleListImp<ObjectClass> made(false);
    drawing->CollectObjectsNotIn(*snapshot, made);
    for (ObjectClass* object : made) tool->Select(object, false, nullptr, 0);
  } catch (const std::exception& failure) {
    const AnsiString text = failure.what();
    throw ParserException("Selection Error:" + (text.empty() ? AnsiString(typeid(failure).name()) : text));
  } catch (...) {
    throw ParserException("Selection Error - Unknown Error");
  }
}

// Designated initialisers leave every field not named at its default.
void BorlandRunCommand::PushValue(double value) { MacroInputQueue.PushBack({.X = value, .Kind = PassValue}); }

void BorlandRunCommand::PushPoint(double x, double y) {
  MacroInputQueue.PushBack({.X = x, .Y = y, .Kind = PassPoint});
}

void BorlandRunCommand::PushSelection(SelectType* tool) {
  MacroInputQueue.PushBack({.Selection = tool, .Kind = PassSelection});
}

void BorlandRunCommand::RunNamedCommand(const AnsiString& name) {
  MacroInterface.CommandName = name;
  // The answer comes only after the command has ended, been cancelled or been refused.
  PostMacroRequest(MacroUiRequest::RunCommand);
}

void BorlandRunCommand::PushUserInput() { MacroInputQueue.PushBack({.Kind = PassUserInput}); }

// ==== Measurement tables ======================================================================

namespace {

// Group 2 of a measurement text: a decimal element index, or the run ends.
int ElementIndex(const AnsiString& text) {
  // "12" gives 12 and "-1" gives -1; the index is later refused by GetVariableElement, so nothing
  // is assigned. "", "x" and "3 " throw.
  int index = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, index);
  if (text.empty() || error != std::errc() || last != end)
    throw ParserException("'" + text + "' is not a valid element index");
  return index;
}

}  // namespace

bool LoadMacroMeasurements(ParseMacro& macro, const AnsiString& tableName) {
  if (MacroInterface.Items) MacroInterface.Items->TableName = tableName;
  SystemAbstract* system = SystemObject;
  if (!system) return false;
  // These checks run before any dialog, so the user is never asked for a file that would be
  // refused.
  if ((system->Recorder && system->Recorder->IsRecording()) || RunYaml.Loaded()) return false;
  if (!system->FindCommand("MEAS")) return false;
  system->MeasureTableKind.RequiredTableName = tableName;
  MacroInterface.FileKind = &system->MeasureTableKind;
  // The chosen path comes back in Path; an empty path means that no file was chosen.
  PostMacroRequest(MacroUiRequest::ChooseFile);
  MacroInterface.FileKind = nullptr;
  const AnsiString path = MacroInterface.Path;
  if (path.empty() || !PathIsFile(path)) return false;
  MmtData table;
  if (!ReadMeasurementTable(table, path)) return false;
  // On a mismatch the user is told on the user-interface thread and no variable is touched.
  if (table.Name != tableName) {
    RunOnUserInterface([] {
      if (DialogService)
        DialogService->Inform("Measurement table doesn't match macros measurement table", "Vestrel");
    });
    return false;
  }
  AnsiString heading = "Measurement Table";
  // The heading is translated on the user-interface thread, but it is added to the notes here.
  RunOnUserInterface([&heading] {
    if (SystemObject) heading = SystemObject->Translate(heading);
  });
  if (DrawingData* drawing = CurrentDrawing())
    drawing->Notes += "\n" + heading + ": " + RemoveExtension(path, true) + "\n\n";
  // A name, then an index in the last pair of square brackets.
  RegularExp element("(.*)\\[(.*?)\\]");
  // Metric display multiplies each stored value by 2.54, so 10 becomes 25.4; otherwise values stay
  // as read.
  const double scale = system->IsMetric() ? 2.54 : 1.0;
  const std::size_t count = table.Names.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A measurement without a text gets an empty one, which matches no bracket and names no
    // variable.
    const AnsiString text = i < table.Texts.size() ? table.Texts[i] : AnsiString();
    // The greedy first group makes "a[1][2]" give the name "a[1]" and index 2. "len[3]" gives
    // "len" and index 3, and "width" gives "width" and index 0.
    element.Match(text);
    AnsiString name = text;
    int index = 0;
    if (element.Matched) {
      name = element.Group(1);
      index = ElementIndex(element.Group(2));
    }
    const pGenericVar value = macro.GetVariableElement(name, index, nullptr);
    // An unknown variable, or a measurement without a value, is skipped. No symbol is passed, so
    // nothing is reported for it.
    if (value && i < table.Values.size()) value->AssignNumber(table.Values[i] * scale);
  }
  return true;
}
