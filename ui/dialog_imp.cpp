/*
 * Implements the dialog service on Qt forms parented on the main window Form1. Multi-step dialogs
 * follow a begin, add, run order: begin discards any form left from an unrun begin and creates a
 * new one, the add calls are ignored while none exists, and run takes the form into a unique_ptr
 * and clears the pointer, so each run ends with the form destroyed. The value dialog takes its
 * answers first from the macro queue, then from a replayed run file, and only then from the user,
 * recording what the user confirmed. Message boxes all go through one helper that answers without
 * showing while the program ends on a signal.
 */
#include "ui/dialog_imp.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <memory>

#include "core/dialog_replay.h"
#include "core/insert_data.h"
#include "core/macro_input.h"
#include "core/mouse_guard.h"
#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/number_text.h"
#include "foundation/settings_store.h"
#include "foundation/standard_error.h"
#include "foundation/text_helpers.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/point.h"
#include "platform/shell_folders.h"
#include "ui/about_box.h"
#include "ui/choice_dialogs.h"
#include "ui/color_form.h"
#include "ui/config_digitizer.h"
#include "ui/configure_form.h"
#include "ui/dialog_form.h"
#include "ui/resize_macro_form.h"
#include "ui/file_dialog_form.h"
#include "ui/font_form.h"
#include "ui/symbol_name_dialog.h"
#include "ui/insert_form.h"
#include "ui/layer_forms.h"
#include "ui/line_forms.h"
#include "ui/main_window.h"
#include "ui/print_form.h"
#include "ui/printer_setup.h"
#include "ui/measurement_forms.h"
#include "ui/modal_result.h"
#include "ui/start_form.h"
#include "ui/qt_text.h"
#include "ui/seam_allowance_form.h"
#include "ui/translate.h"
#include "ui/dxf_form.h"
#include "ui/edit_arrow_form.h"

namespace {

QWidget* DialogOwner() { return Form1; }

// A message box; answers the button pressed (Esc and the close box give the
// escape button; Enter the default one, Qt's choice unless given). While a
// termination signal ends the program nobody can answer: the box is not shown, a
// message goes to standard error and a question is answered with its escape button.
QMessageBox::StandardButton MessageBox(QMessageBox::Icon icon, const AnsiString& caption,
                                       const AnsiString& text, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton escape,
                                       QMessageBox::StandardButton byDefault = QMessageBox::NoButton) {
  if (Form1 && Form1->ClosingBySignal()) {
    if (icon != QMessageBox::Question)
      TellOnStandardError(caption.empty() ? text : caption + ": " + text);
    return escape;
  }
  QMessageBox box(icon, ToQt(caption), ToQt(text), buttons, DialogOwner());
  box.setEscapeButton(escape);
  if (byDefault != QMessageBox::NoButton) box.setDefaultButton(byDefault);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

// The colour a use-layer colour stands for: the current layer's.
DrawColor WithoutLayerColor(const DrawColor& color) {
  // A negative packed value marks the use-layer colour; without a current drawing it is passed
  // through unchanged.
  if (ColorToInt(color) >= 0) return color;
  const DrawingData* drawing = CurrentDrawing();
  return drawing ? drawing->Layer(drawing->CurrentLayer).color : color;
}

// As the screen shows it on its background, packed.
int VisiblePacked(const DrawColor& color) {
  DrawColor shown = WithoutLayerColor(color);
  // Without screen graphics the colour is used unadjusted.
  if (const AbstractGraphics* screen = GetScreenGraphics()) shown = screen->VisibleColor(shown);
  return RgbToColor(shown.Red, shown.Green, shown.Blue);
}

}  // namespace

AnsiString LookUpMessage(const std::vector<AnsiString>& prompts,
                         const std::vector<AnsiString>& translations, const AnsiString& text) {
  AnsiString result = text;
  // Only the common length of the two lists is searched, and a later matching prompt overrides an
  // earlier one: prompts {"Save?", "Save?"} with translations {"A", "B"} give "B"; with no match
  // the text comes back unchanged.
  const std::size_t n = std::min(prompts.size(), translations.size());
  for (std::size_t i = 0; i < n; ++i)
    if (prompts[i] == text) result = translations[i];
  return result;
}

AnsiString DialogImp::LookUpMessage(const AnsiString& text) {
  // Without the main window there is no prompt list, so the text is used as given.
  if (!Form1) return text;
  return ::LookUpMessage(Form1->PromptList.Prompts, Form1->PromptList.PromptLang, text);
}

bool DialogImp::AskDxfUnits(int& unitIndex, double& unitsPerInch, bool& askAgain,
                            AnsiString& script) {
  TDxfForm form(DialogOwner(), script, unitsPerInch, unitIndex);
  // On anything but OK the four outputs keep their values.
  if (form.exec() != mrOk) return false;
  script = form.ScriptName;
  unitIndex = form.UnitIndex;
  unitsPerInch = form.UnitsPerInch;
  askAgain = form.AskAgain();
  return true;
}

void DialogImp::PopupPolyMenu(int screenX, int screenY) {
  if (Form1) Form1->PolyMenu->popup(QPoint(screenX, screenY));
}

void ReportNotOpened(const AnsiString& path) {
  if (DialogService) DialogService->ReportError("No program could open " + path);
}

// The opener reports success as soon as it has started; only its exit status tells
// whether it found a program, so that is waited for on the opener's reaping thread
// and a failure is reported on the user-interface thread.
bool StartDesktopOpener(const AnsiString& path) {
  // The callback may run on the reaping thread, so the report is queued to the application object
  // and runs on its thread; without an application nothing is reported.
  const bool started = StartDefaultOpener(SystemPath(path), [path](bool succeeded) {
    if (succeeded) return;
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, [path] { ReportNotOpened(path); }, Qt::QueuedConnection);
  });
  // A start that fails at once is reported right away on the calling thread.
  if (!started) ReportNotOpened(path);
  return started;
}

// Assigning another function here changes what OpenWithDesktop does for every caller.
std::function<bool(const AnsiString& path)> DesktopOpener = StartDesktopOpener;

bool OpenWithDesktop(const AnsiString& path) { return DesktopOpener(path); }

namespace {

bool IsFile(const AnsiString& path) { return PathIsFile(path); }

}  // namespace

AnsiString HelpPagePath(const AnsiString& folder, int topic) {
  const AnsiString contents = JoinPath(folder, "topic0.html");
  // Without the contents page the folder counts as having no help; otherwise a missing topic page
  // falls back to it, e.g. topic 12 opens topic12.html if that file exists, else topic0.html.
  if (!IsFile(contents)) return "";
  const AnsiString page = JoinPath(folder, "topic" + std::to_string(topic) + ".html");
  return IsFile(page) ? page : contents;
}

void DialogImp::ShowHelp(int topic) {
  // One page per topic rather than one document with anchors: openers given a
  // file address drop what follows its '#'.
  const AnsiString page = HelpPagePath(HelpFolder, topic);
  if (page.empty())
    ReportError("Help file not found");
  else
    OpenWithDesktop(page);
}

int DialogImp::ShowPictureLibrary() { return 0; }
AnsiString DialogImp::AskSaveFile(VesDirType& record, const AnsiString& text, const AnsiString& name) {
  return AskSaveFileWithForm(record, text, name);
}
AnsiString DialogImp::AskOpenFile(VesDirType& record, const AnsiString& name) {
  return AskOpenFileWithForm(record, name);
}

AnsiString DialogImp::AskPictureFile() {
  StopMouseEvent guard;
  const QString path = QFileDialog::getOpenFileName(DialogOwner(), QString(), QString(),
                                                    "JPEG Image File (*.jpg)");
  // Cancelling gives an empty path, which stays empty rather than going through FileNameFromQt.
  return path.isEmpty() ? AnsiString() : FileNameFromQt(path);
}

// ---- List chooser ----------------------------------------------------------------------------

void DialogImp::ListBegin(const AnsiString& title) {
  // A new list starts with no highlight callback; one wanted for this run is set in ListHighlight
  // before ListRun.
  ListHighlight = nullptr;
  delete ListDialog;  // one begun and never run
  ListDialog = new TListDialog(DialogOwner());
  ListDialog->SelectIndex(0);
  ListDialog->setWindowTitle(ToQt(LookUpMessage(title)));
}

void DialogImp::ListAdd(const AnsiString& item) {
  if (!ListDialog) return;
  // An entry added to a list with a preselection keeps the preselection.
  const int selected = ListDialog->SelectedIndex();
  ListDialog->ListBox->addItem(ToQt(LookUpMessage(item)));
  // The first entry of a list with nothing selected becomes selected; otherwise the earlier
  // selection, possibly -1, is set again after the add.
  ListDialog->SelectIndex(selected < 0 && ListDialog->ListBox->count() == 1 ? 0 : selected);
}

void DialogImp::ListSetIndex(int index) {
  if (ListDialog) ListDialog->SelectIndex(index);
}

int DialogImp::ListRun() {
  // Ownership moves to form so the dialog is deleted on every return, and ListDialog is cleared so
  // a later ListBegin does not delete it again.
  std::unique_ptr<TListDialog> form(ListDialog);
  ListDialog = nullptr;
  if (!form) return 0;
  form->OnItemClick = ListHighlight;
  const int preselected = form->SelectedIndex();
  // The callback hears of the preselected entry before the form shows, with the same one-based
  // index that ListRun answers.
  if (form->OnItemClick && preselected >= 0) form->OnItemClick(preselected + 1);
  const int result = form->exec();
  const int selected = form->SelectedIndex();
  // Answers the one-based position, e.g. 1 for the first entry; 0 means cancelled or nothing
  // chosen, and only then is the highlight callback dropped.
  if (result == mrOk && selected >= 0) return selected + 1;
  ListHighlight = nullptr;
  return 0;
}

// ---- Value dialog ----------------------------------------------------------------------------

void DialogImp::DialogBegin(const AnsiString& caption) {
  delete DialogForm;  // one begun and never run
  DialogForm = new TDialogForm(DialogOwner());
  DialogForm->setWindowTitle(ToQt(Translate(caption)));
}

void DialogImp::DialogAddString(const AnsiString& label, AnsiString& text) {
  // Beyond the tenth row AddString answers false and the row is dropped without notice.
  if (DialogForm) DialogForm->AddString(Translate(label), text);
}

void DialogImp::DialogAddDouble(const AnsiString& label, double& value) {
  if (DialogForm) DialogForm->AddDouble(Translate(label), value);
}

bool DialogImp::DialogRun() {
  std::unique_ptr<TDialogForm> form(DialogForm);  // destroyed on every way out
  DialogForm = nullptr;
  if (!form) return false;
  form->Fit();

  dialog_replay::ValueRows rows;
  // The rows pair each shown, translated label with the form's target pointers; the replay
  // functions get these rather than the form.
  for (int k = 0; k < form->RowCount; ++k)
    rows.push_back({FromQt(form->RowLabels[k]->text()), form->TextTargets[k],
                    form->NumberTargets[k]});
  // A queued macro answer ends the dialog without showing it; a run file may then answer, fail and
  // cancel the dialog, or leave it to the user.
  if (dialog_replay::FromMacroQueue(rows)) return true;
  switch (dialog_replay::FromRunFile(rows)) {
    case dialog_replay::Answer::Answered:
      return true;
    case dialog_replay::Answer::Failed:
      return false;
    case dialog_replay::Answer::Ask:
      break;
  }

  // The user answers (or a test run accepts unseen): a file being read draws from
  // here on what its file alone cannot make again.
  if (SystemObject) SystemObject->ReadAskedUser();
  // A result of mrCancel returns before StoreEdits, so the bound variables keep their values.
  if (form->exec() == mrCancel) return false;
  form->StoreEdits();
  // The values as stored, so that a replay repeats them exactly.
  dialog_replay::RecordConfirmed(rows);
  return true;
}

bool DialogImp::AskPictureName(AnsiString& name) {
  // The whole begin, add, run sequence in one call; on OK, StoreEdits writes the typed name into
  // name.
  DialogBegin("Picture Import");
  DialogAddString("Name", name);
  return DialogRun();
}

// ---- Message boxes ---------------------------------------------------------------------------

void DialogImp::Inform(const AnsiString& text, const AnsiString& caption) {
  StopMouseEvent guard;
  // Caption and text both go through Translate, unlike ReportError and the questions, which look
  // the text up in the prompt list.
  MessageBox(QMessageBox::Information, Translate(caption), Translate(text), QMessageBox::Ok,
             QMessageBox::Ok);
}

void DialogImp::ReportError(const AnsiString& text) {
  StopMouseEvent guard;
  MessageBox(QMessageBox::Critical, "Error", LookUpMessage(text), QMessageBox::Ok, QMessageBox::Ok);
}

int DialogImp::AskYesNoCancel(const AnsiString& text) {
  StopMouseEvent guard;
  // Cancel is the escape button, so Esc, the close box and a signal-driven shutdown all answer -1.
  switch (MessageBox(QMessageBox::Question, "", LookUpMessage(text),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return 1;
    case QMessageBox::No:
      return 0;
    default:
      return -1;
  }
}

bool DialogImp::AskYesNo(const AnsiString& text, DefaultButton byDefault) {
  StopMouseEvent guard;
  // No is the escape button, so Esc and a signal-driven shutdown answer false; No becomes the
  // default only when asked, otherwise Qt picks it.
  return MessageBox(QMessageBox::Question, "", LookUpMessage(text), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No,
                    byDefault == DefaultButton::No ? QMessageBox::No : QMessageBox::NoButton) == QMessageBox::Yes;
}

// ---- Symbol name -----------------------------------------------------------------------------

namespace {
// The symbol-name form from SymbolBegin to SymbolRun.
std::unique_ptr<TBlockDialog> BlockDialog;
}  // namespace

void DialogImp::SymbolBegin() {
  // Assigning a new form destroys any one left from an unrun SymbolBegin.
  BlockDialog = std::make_unique<TBlockDialog>(DialogOwner());
}

void DialogImp::SymbolAdd(const AnsiString& existingName) {
  if (BlockDialog) BlockDialog->ListBox->addItem(ToQt(existingName));
}

AnsiString DialogImp::SymbolRun(const AnsiString& proposedName) {
  // Moving out empties BlockDialog, so a SymbolAdd after this run adds to nothing until the next
  // SymbolBegin.
  std::unique_ptr<TBlockDialog> form = std::move(BlockDialog);
  if (!form) return "";
  form->TextBox->setText(ToQt(proposedName));
  // TextBoxChange is called once after the text is set, so whatever the form derives from the text
  // box starts from the proposed name.
  form->TextBoxChange();
  if (form->exec() != QDialog::Accepted) return "";
  // Anything but accept gives an empty name; an accepted name comes back trimmed.
  return TrimText(FromQt(form->TextBox->text()));
}

// ---- Pass-throughs ---------------------------------------------------------------------------

void DialogImp::ShowAbout(const AnsiString&, const AnsiString&) {
  TABOUT about(DialogOwner());
  about.exec();
}

bool DialogImp::ShowConfigure(bool defaults) {
  TConfigureForm form(DialogOwner(), defaults);
  form.setWindowTitle(ToQt(Translate(defaults ? "Configure Default Options" : "Configure Options")));
  // Answers true when the form was cancelled, false otherwise.
  return form.exec() == mrCancel;
}
void DialogImp::ShowTips() { ShowDailyTips(); }
void DialogImp::ShowPrint(int mode, double left, double right, double top, double bottom) {
  TPrintForm form(DialogOwner(), mode, left, right, top, bottom);
  form.exec();
}

void DialogImp::ShowPrinterSetup() {
  StopMouseEvent guard;
  RunPrinterSetup(DialogOwner(), 0);
}

void DialogImp::RunCalculator() {
  const AnsiString program =
      ProgramSettings ? ProgramSettings->ReadString("Calculator", kDefaultCalculator)
                      : AnsiString(kDefaultCalculator);
  // A blank program name is reported as not found without trying to start it; the message quotes
  // the setting untrimmed.
  if (TrimText(program).empty() || !QProcess::startDetached(ToQt(program), {}))
    ReportError("Calculator \"" + program + "\" not found");
}

void DialogImp::ShowLayers() {
  TLayerForms form(DialogOwner());
  form.exec();
}

// ---- Choosers --------------------------------------------------------------------------------

int DialogImp::AskSeamAllowance(double& distance, bool inches) {
  TSeamAllowance form(DialogOwner());
  // SeamAllowance points at the form only while it runs and is cleared before the form goes out of
  // scope.
  SeamAllowance = &form;
  const double shown =
      inches && SystemObject ? SystemObject->ToDisplayUnits(distance, false) : distance;
  form.Distance->setText(ToQt(SystemAbstract::FormatNumber(shown)));
  const int result = form.exec();
  SeamAllowance = nullptr;
  // Cancel answers 0 and leaves distance untouched.
  if (result != mrOk) return 0;
  const double typed = TextToNumber(FromQt(form.Distance->text()));
  distance = inches && SystemObject ? SystemObject->ToInternalUnits(typed, false) : typed;
  return form.ChosenMode();
}

AnsiString DialogImp::AskFont(const AnsiString& current) {
  TFontForm form(DialogOwner(), current);
  if (form.exec() != QDialog::Accepted) return "";
  return FromQt(form.FontCombo->currentText());
}

bool DialogImp::AskPleat(double& depth) {
  TPleatForm form(DialogOwner());
  form.DepthEdit->setText(ToQt(GeneralNumberText(depth)));
  if (form.exec() != mrOk) return false;
  // OK closes the form only on a depth that reads.
  return form.ReadDepth(depth);
}

bool DialogImp::AskResizeMacro() { return RunResizeMacroForm(DialogOwner()); }
bool DialogImp::AskInsert(InsertDataType& data) {
  TInsertForm form(nullptr, &data);
  const bool chosen = form.exec() == QDialog::Accepted;
  // A cancelled insert clears the symbol name, so no name from an earlier insert remains.
  if (SystemObject) SystemObject->InsertSymbolName = chosen ? data.Name : AnsiString();
  return chosen;
}

DrawColor DialogImp::AskColor(const DrawColor& current, bool offerLayerColor) {
  TColorForm form(DialogOwner());
  // ColorForm points at the form only during exec.
  ColorForm = &form;
  form.DefaultLayerButton->setEnabled(offerLayerColor);
  // The form opens on the resolved colour, so a use-layer colour shows as the current layer's.
  form.ChosenColor = WithoutLayerColor(current);
  const int result = form.exec();
  ColorForm = nullptr;
  switch (result) {
    case mrOk:
      return form.ChosenColor;
    // The custom dialog starts from the colour chosen in the form; cancelling it returns the
    // colour the call was given, not the form's choice.
    case mrCustomColor: {
      StopMouseEvent guard;
      const DrawColor start = form.ChosenColor;
      const QColor chosen =
          QColorDialog::getColor(QColor(start.Red, start.Green, start.Blue), DialogOwner());
      return chosen.isValid() ? ColorFromInt(RgbToColor(chosen.red(), chosen.green(), chosen.blue()))
                              : current;
    }
    case mrLayerColor:
      // -1 is the negative packed value that WithoutLayerColor treats as the use-layer colour.
      return ColorFromInt(-1);
    default:
      return current;
  }
}

PatternType DialogImp::AskFillPattern(const DrawColor& color, const PatternType& current) {
  TPatternForm form(DialogOwner());
  // The preview colour is the one the screen would show, resolved for use-layer and packed.
  form.PatternColor = VisiblePacked(color);
  form.BrushStyle = BrushStyleForPattern(PatternIndexFromName(current));
  // OK without a click keeps the pattern the form opened on.
  form.Pattern = current;
  return form.exec() == mrOk ? form.Pattern : current;
}

int DialogImp::AskLineStyle(const DrawColor& color, int currentStyle) {
  TLineForms form(DialogOwner());
  form.LineColor = VisiblePacked(color);
  form.LineStyle = currentStyle;
  return form.exec() == mrOk ? form.LineStyle : currentStyle;
}

AnsiString DialogImp::AskMeasurementTable(const AnsiString& tablePath) {
  return AskMeasurementTableWithForm(tablePath);
}
void DialogImp::ShowDigitizerButtons(bool& cancelled) {
  // Only a non-OK result sets cancelled; OK leaves it as the caller set it.
  if (RunConfigDigitizer(DialogOwner(), true) != mrOk) cancelled = true;
}
void DialogImp::ShowMarkerReport(int) {}
void DialogImp::PrintMarkerReport(int) {}
void DialogImp::EditGradingArrow(bool& cancelled, PointClass* point) {
  // Without a point or without an arrow there is nothing to edit, which counts as cancelled.
  if (!point || !point->Arrow()) {
    cancelled = true;
    return;
  }
  TEditArrowForm form(DialogOwner(), point->Arrow());
  if (form.exec() != mrOk) cancelled = true;
}

// ---- Order list ------------------------------------------------------------------------------

void DialogImp::OrderBegin(const AnsiString& title) {
  delete OrderListBoxForm;  // one begun and never run
  OrderListBoxForm = new TOrderListBoxForm(DialogOwner());
  OrderListBoxForm->setWindowTitle(ToQt(Translate(title)));
}

void DialogImp::OrderAdd(const AnsiString& item) {
  if (OrderListBoxForm) OrderListBoxForm->AddItem(item);
}

bool DialogImp::OrderRun(std::vector<AnsiString>& items) {
  std::unique_ptr<TOrderListBoxForm> form(OrderListBoxForm);
  OrderListBoxForm = nullptr;
  if (!form) return false;
  form->SelectFirst();
  if (form->exec() != mrOk) return false;
  // items is replaced by the form's order only on OK; on cancel it keeps its contents.
  items = form->Items();
  return true;
}

void DialogImp::PolyMenuOption(const AnsiString& word) { dialog_replay::PolyMenuOption(word); }
