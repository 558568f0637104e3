/*
 * Presents the core's state through Qt: each SystemAbstract operation here acts on the main window
 * Form1 and its controls, on the screen renderer, or on the settings store, and most do nothing
 * when Form1 is null. The two prompt panes are kept identical by rebuilding their last line from
 * the top pane's text. The view accessors go through the renderer that SetUpMainWindow registers
 * and ReleaseMainWindow drops, and return defaults without it. InitMainWindow creates the
 * file-history list, SetUpMainWindow builds the renderer before it reads the renderer's background
 * flag, and ReleaseMainWindow deletes both. Digitizer calibration is kept here as well as in the
 * tablet, so it is not lost when no tablet exists.
 */
#include "ui/system_imp.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/dialog_abs.h"
#include "foundation/settings_store.h"
#include "macro/macro_thread.h"
#include "foundation/text_helpers.h"
#include "core/win_tab.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/pattern_type.h"
#include "ui/components.h"
#include "ui/draw_area.h"
#include "ui/icon_imp.h"
#include "ui/main_window.h"
#include "ui/recent_files.h"
#include "ui/qt_text.h"
#include "ui/graphics_imp.h"
#include "ui/inspector_panel.h"
#include "ui/owner_draw_combo.h"
#include "ui/printer_setup.h"
#include "ui/translated_format.h"
#include "ui/window_language.h"

namespace {

// The lines of a prompt pane: an empty document holds none.
int LineCount(const QPlainTextEdit* pane) {
  // QTextDocument always holds at least one block, so blockCount alone would report an empty pane
  // as one line.
  return pane->document()->isEmpty() ? 0 : pane->document()->blockCount();
}

// An empty pane gives an empty line; otherwise this is the text of the last block, without its
// line end.
AnsiString LastLine(const QPlainTextEdit* pane) {
  if (LineCount(pane) == 0) return "";
  return FromQt(pane->document()->lastBlock().text());
}

// Placing the text cursor at the end before ensureCursorVisible scrolls the pane to its last line.
void ScrollToEnd(QPlainTextEdit* pane) {
  QTextCursor end(pane->document());
  end.movePosition(QTextCursor::End);
  pane->setTextCursor(end);
  pane->ensureCursorVisible();
}

// Removes the last line together with the line break before it, so that an append which follows
// does not leave a blank line. For example, "a\nb" becomes "a\n" and then "a".
void DeleteLastLine(QPlainTextEdit* pane) {
  const int count = LineCount(pane);
  if (count == 0) return;
  QTextCursor cursor(pane->document()->lastBlock());
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  // A single line has no break before it, so the deletion is only done when there are two or more
  // lines.
  if (count > 1) cursor.deletePreviousChar();  // the line end before it
}

// appendPlainText adds a new paragraph at the end, so the text always lands on a line of its own.
void AppendLine(QPlainTextEdit* pane, const AnsiString& line) {
  pane->appendPlainText(ToQt(line));
  ScrollToEnd(pane);
}

// Compares only the colour channels; UseLayer and any other fields of DrawColor are ignored.
bool SameRgb(const DrawColor& a, const DrawColor& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

// Does nothing when there is no window or no menu item with that name.
void SetCheck(const char* item, bool on) {
  if (!Form1) return;
  if (QAction* action = Form1->MenuItem(item)) action->setChecked(on);
}

}  // namespace

// === Prompt pane ========================================================================

void SystemImp::PrintText(const AnsiString& text, bool newLine) {
  if (!Form1) return;
  if (newLine) {
    AppendLine(Form1->PromptPaneTop, " " + text + " ");
    AppendLine(Form1->PromptPaneBottom, " " + text + " ");
    return;
  }
  // Both panes end with the top pane's line, so they stay the same.
  const AnsiString line = LastLine(Form1->PromptPaneTop) + text;
  // The line is read from the top pane before either pane is changed. For example, " Point " plus
  // "12" becomes " Point 12" in both panes.
  for (QPlainTextEdit* pane : {Form1->PromptPaneTop, Form1->PromptPaneBottom}) {
    DeleteLastLine(pane);
    AppendLine(pane, line);
  }
}

void SystemImp::EraseLastChar() {
  if (!Form1) return;
  // Read once before the loop, because the loop rewrites the top pane before the bottom one. A
  // line of zero or one character is deleted and nothing is appended in its place.
  const AnsiString line = LastLine(Form1->PromptPaneTop);
  for (QPlainTextEdit* pane : {Form1->PromptPaneTop, Form1->PromptPaneBottom}) {
    DeleteLastLine(pane);
    if (line.size() > 1) AppendLine(pane, line.substr(0, line.size() - 1));
  }
}

void SystemImp::SetPromptPaneOnTop(bool onTop) {
  if (!Form1) return;
  // The menu check is the only record of the position; IsPromptPaneOnTop reads it back.
  SetCheck("PromptAtTop", onTop);
  // Each pane's splitter handle follows the pane.
  Form1->PromptPaneTop->setVisible(onTop);
  Form1->PromptPaneBottom->setVisible(!onTop);
}

bool SystemImp::IsPromptPaneOnTop() {
  // Without a window or the menu item, the pane is reported as being at the bottom.
  const QAction* item = Form1 ? Form1->MenuItem("PromptAtTop") : nullptr;
  return item && item->isChecked();
}

AnsiString SystemImp::Translate(const AnsiString& text) {
  if (!Form1) return text;
  const TFunction& list = Form1->PromptList;
  // Both sides are trimmed and upper-cased, so " line " matches "LINE". The first matching prompt
  // decides the result.
  const AnsiString wanted = TrimText(UpperCaseText(text));
  for (std::size_t i = 0; i < list.Prompts.size(); ++i) {
    // Without any translations the search stops at once and the text is returned as it was given.
    if (list.PromptLang.empty()) break;
    if (UpperCaseText(TrimText(list.Prompts[i])) != wanted) continue;
    // A match whose index has no translation entry returns the text unchanged.
    return i < list.PromptLang.size() ? list.PromptLang[i] : text;
  }
  return text;
}

void SystemImp::SetWindowTitle(const AnsiString& fileName) {
  // The drawing is named (or emptied): it no longer goes by a pattern the command
  // line ran.
  NamePrintsAfterPattern("");
  // Without a window only the pattern name is cleared.
  if (Form1) Form1->setWindowTitle(ToQt("Vestrel:[" + fileName + "]"));
}

void SystemImp::SetBusyCursor() {
  // Changing an existing override, instead of pushing a new one, keeps repeated calls from
  // stacking further cursor levels.
  if (QApplication::overrideCursor())
    QApplication::changeOverrideCursor(Qt::WaitCursor);
  else
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void SystemImp::SetNormalCursor() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void SystemImp::Beep() { QApplication::beep(); }

void SystemImp::ShowCommandText(const AnsiString& text) {
  if (Form1) Form1->CommandEdit->setText(ToQt(text));
}

void SystemImp::HighlightCommandText() {
  // The next RefreshToolbar sets its own colour and italics, which replace this highlight.
  if (!Form1) return;
  QLabel* label = Form1->CommandEdit;
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::darkGreen);
  label->setPalette(palette);
  QFont font = label->font();
  font.setBold(true);
  font.setItalic(false);
  label->setFont(font);
}

// Every caller is told that a printer exists.
bool SystemImp::PrinterPresent() { return true; }

void SystemImp::CloseMainWindow() {
  // As the window's close box closes it: once the command that asks (Quit) has
  // ended, so that the close finds what the user started before it (a Move still
  // dragging its piece) and cancels that before it asks to save.
  if (Form1) QMetaObject::invokeMethod(Form1, [form = Form1] { form->close(); }, Qt::QueuedConnection);
}

void SystemImp::InvalidateDrawing() {
  if (Form1) Form1->DrawFrame->Invalidate();
}

// === View of the screen renderer ==========================================================

double SystemImp::ViewOriginX() {
  // Without a renderer the origin reads as 0 and the scale reads as kZoomOneScale; the setters
  // then do nothing.
  const AbstractGraphics* screen = GetScreenGraphics();
  return screen ? screen->View().OriginX : 0.0;
}
void SystemImp::SetViewOriginX(double x) {
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->View().OriginX = x;
}
double SystemImp::ViewOriginY() {
  const AbstractGraphics* screen = GetScreenGraphics();
  return screen ? screen->View().OriginY : 0.0;
}
void SystemImp::SetViewOriginY(double y) {
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->View().OriginY = y;
}
double SystemImp::ViewScale() {
  const AbstractGraphics* screen = GetScreenGraphics();
  return screen ? screen->View().Scale : kZoomOneScale;
}
void SystemImp::SetViewScale(double scale) {
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->View().Scale = scale;
}

void SystemImp::RunMacroFile(const AnsiString& path) {
  // Only one macro thread may run at a time.
  if (MacroRunActive()) {
    if (DialogService) DialogService->ReportError("A macro is running already: " + path + " is not started");
    MacroRunFailed = true;
    // The command waits for the end of a run that never starts.
    TFunction* starter = CurrentCommand();
    // A zero-delay single shot runs on the next pass of the event loop, after this call has
    // returned to the command.
    QTimer::singleShot(0, qApp, [starter] {
      SystemAbstract* system = SystemObject;
      // If the system object is gone, or another command has become current, the deferred step
      // leaves everything alone.
      if (!system || !starter || system->CurrentCommand() != starter) return;
      starter->State = csDone;
      system->MacroRunning = false;
      system->SwitchToInput();
      system->FeedInput(0);
      // Cleared again after FeedInput, so the flag is false when the toolbar refreshes, whatever
      // that call did to it.
      system->MacroRunning = false;
      system->RefreshToolbar(true);
    });
    return;
  }
  // The record owns the thread from here; serving its end frees it.
  new MacroThread(path);
}

void SystemImp::EnterPressed() {
  // The acquire load orders the later read of MacroInterface.Prompt after the request check.
  if (MacroInterface.Request.load(std::memory_order_acquire) != MacroUiRequest::WaitClick) return;
  // The macro's prompt is echoed as a line before the thread resumes.
  PrintLine(MacroInterface.Prompt);
  ResumeMacroThread();
}

// Menus, short-cuts and hot-key files: system_menus.cpp. The icon pane: system_icons.cpp.

void SystemImp::AddToFileHistory(const AnsiString& path) {
  // After ReleaseMainWindow the list is null and the call does nothing.
  if (Form1 && Form1->FileHistory) Form1->FileHistory->AddHistoryFile(path);
}

// === Status bar, inspector panel, settings ==================================================

void SystemImp::SelectFontByName(const AnsiString& name) {
  if (!Form1) return;
  QComboBox* combo = Form1->FontCombo;
  // The loop does not stop at the first match, so every item with an equal name is selected in
  // turn and the handler runs for each one.
  for (int i = 0; i < combo->count(); ++i) {
    if (FromQt(combo->itemText(i)) != name) continue;
    combo->setCurrentIndex(i);
    // The handler is called directly, so the selection takes effect as though the user had picked
    // the font.
    Form1->FontComboChange(combo);
  }
}

void SystemImp::RefreshToolbar(bool clear) {
  if (!Form1) return;
  // An emptied box repaints its owner-drawn item when it is selected again.
  if (clear)
    for (QComboBox* combo : {static_cast<QComboBox*>(Form1->FillCombo),
                             static_cast<QComboBox*>(Form1->LineCombo),
                             static_cast<QComboBox*>(Form1->LayerCombo)})
      combo->setCurrentIndex(-1);
  // Snap ids start at 1, so id 1 selects index 0. With no Snap, index 0 is selected.
  Form1->SnapCombo->setCurrentIndex(Snap ? Snap->Id() - 1 : 0);
  if (DrawingData* drawing = CurrentDrawing()) {
    // A line width of 1 selects index 0.
    Form1->WidthCombo->setCurrentIndex(drawing->LineWidth - 1);
    DrawColor color = drawing->Color;
    // A colour that follows the layer is shown as the current layer's colour.
    if (color.UseLayer) {
      color = drawing->Layer(drawing->CurrentLayer).color;
      const AbstractGraphics* screen = GetScreenGraphics();
      const bool blackOrWhite =
          SameRgb(color, ColorFromName("WHITE")) || SameRgb(color, ColorFromName("BLACK"));
      // A white or black layer colour is shown as the renderer's foreground colour instead.
      if (blackOrWhite && screen) color = screen->ForegroundColor();
    }
    // Both the background and the text role get the colour, so the panel is filled with it.
    QPalette palette = Form1->ColorPanel->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    palette.setColor(QPalette::WindowText, ToQColor(color));
    Form1->ColorPanel->setPalette(palette);
    Form1->FillCombo->setCurrentIndex(PatternIndexFromName(drawing->FillPattern));
    Form1->LineCombo->setCurrentIndex(drawing->LineStyle);
    // Combo indices match layer numbers because SetUpMainWindow adds the layers in order 0 to
    // kLayerCount-1.
    Form1->LayerCombo->setCurrentIndex(drawing->CurrentLayer);
  }
  Form1->ModeCombo->setCurrentIndex(MarkerMode ? 1 : 0);
  Form1->DigitCombo->setCurrentIndex(Form1->WinTab && Form1->WinTab->RelativeMode() ? 1 : 0);
  QLabel* label = Form1->CommandEdit;
  QPalette palette = label->palette();
  QFont font = label->font();
  font.setBold(true);
  // While a command runs, its text is shown in green, upright. Otherwise the name of the last
  // command is shown in purple italics, in its translated form when there is one.
  if (CurrentCommand()) {
    palette.setColor(QPalette::WindowText, Qt::green);
    font.setItalic(false);
    label->setText(ToQt(CommandText));
  } else {
    palette.setColor(QPalette::WindowText, QColor(128, 0, 128));
    font.setItalic(true);
    // An empty or unknown last command leaves the label blank.
    TFunction* repeat = LastCommandName.empty() ? nullptr : FindCommand(LastCommandName);
    label->setText(repeat ? ToQt(repeat->NameLang.empty() ? repeat->Name : repeat->NameLang) : "");
  }
  font.setUnderline(false);
  font.setStrikeOut(false);
  label->setPalette(palette);
  label->setFont(font);
}

void SystemImp::ShowObjectInfo(ObjectClass* object, PointClass* point) {
  if (Form1) ShowInspectorInfo(*Form1, object, point);
}

void SystemImp::SetCoordinateText(const AnsiString& text) {
  if (Form1) Form1->MouseText->setText(ToQt(text));
}

void SystemImp::CheckGridMenu(bool on) { SetCheck("ToggleGrid", on); }
void SystemImp::CheckMarkerAreaMenu(bool on) {
  const QAction* item = Form1 ? Form1->MenuItem("ToggleMarkerArea") : nullptr;
  // The check is only written when it differs from the current state; without a window or the
  // item, nothing happens.
  if (item && item->isChecked() != on) SetCheck("ToggleMarkerArea", on);
}
// Accepts the value and does nothing with it.
void SystemImp::CheckOffsetLinesMenu(bool) {}
void SystemImp::CheckPointNamesMenu(bool on) { SetCheck("ShowPointName", on); }
void SystemImp::CheckPlaidPointsMenu(bool on) { SetCheck("TogglePlaidPoint", on); }
void SystemImp::CheckPageGridMenu(bool on) {
  const QAction* item = Form1 ? Form1->MenuItem("TogglePrintArea") : nullptr;
  if (item && item->isChecked() != on) SetCheck("TogglePrintArea", on);
}
void SystemImp::CheckShowVertexMenu(bool on) { SetCheck("ShowVertex", on); }
void SystemImp::CheckYardageGridMenu(bool on) { SetCheck("ToggleYardage", on); }

void SystemImp::UpdateArrowMenuChecks() {
  // ArrowDisplay is a bit set: 1 is display, 2 is text, 4 is value. For example, 5 checks display
  // and value and leaves text unchecked.
  SetCheck("ToggleArrowDisplay", ArrowDisplay & 1);
  SetCheck("ToggleArrowText", ArrowDisplay & 2);
  SetCheck("ToggleArrowValue", ArrowDisplay & 4);
}

void SystemImp::ShowYardage() {
  if (!Form1) return;
  DrawingData* drawing = CurrentDrawing();
  double value = 0.0;
  // Without a drawing, or with an empty one, the field shows 0.00.
  if (drawing && drawing->ObjectCount() > 0) {
    double right = 0, top = 0, left = 0, bottom = 0;
    int units = 0;
    // MarkerBounds fills the four bounds and the unit count through its reference arguments.
    drawing->MarkerBounds(right, top, left, bottom, units);
    const double height = ToDisplayUnits(top - bottom, false);
    // The height is converted to display units and scaled per unit. 0.0277… is 1/36, so 2 units
    // and a height of 72 give 4.00 yards.
    value = units * (height * (IsMetric() ? 0.01 : 0.027777777777777776));
  }
  const AnsiString text =
      IsMetric() ? FormatTranslated("%3.2f meters", value) : FormatTranslated("%3.2f yards", value);
  Form1->YardText->setText(ToQt(text));
}

void SystemImp::ShowIdPanel(bool show) {
  if (!Form1) return;
  // The inspector is emptied whether the panel is being shown or hidden.
  ShowObjectInfo(nullptr, nullptr);
  Form1->IDPanelAndClose->setVisible(show);
  SetCheck("IdObject", show);
}

void SystemImp::ToggleIdPanel() {
  if (Form1) ShowIdPanel(!Form1->IDPanelAndClose->isVisible());
}

void SystemImp::SetBackgroundWhite(bool white) {
  if (!Form1) return;
  Form1->DrawFrame->Background = white ? Qt::white : Qt::black;
  const DrawColor gone = ColorFromName(white ? "WHITE" : "BLACK");
  const DrawColor shown = ColorFromName(white ? "BLACK" : "WHITE");
  if (DrawingData* drawing = CurrentDrawing()) {
    // A drawing or layer colour equal to the new background is replaced by the opposite colour, so
    // that it stays distinct from it. For example, turning the background white turns white pens
    // black.
    if (!drawing->Color.UseLayer && SameRgb(drawing->Color, gone)) drawing->Color = shown;
    for (int n = 0; n < kLayerCount; ++n)
      if (SameRgb(drawing->Layer(n).color, gone)) drawing->Layer(n).color = shown;
  }
  Form1->DrawFrame->Invalidate();
  // Cleared first, so the owner-drawn combos repaint with the new colours.
  RefreshToolbar(true);
}

AnsiString SystemImp::ReadTextSetting(const AnsiString& key, const AnsiString& defaultValue) {
  // A newly created settings file is treated as holding nothing. A stored empty string also yields
  // the default.
  if (!ProgramSettings || SettingsFileIsNew) return defaultValue;
  const AnsiString text = ProgramSettings->ReadString(key, defaultValue);
  return text.empty() ? defaultValue : text;
}

void SystemImp::WriteTextSetting(const AnsiString& key, const AnsiString& text) {
  WriteProgramText(key, text);
}

void SystemImp::WriteNumberSetting(const AnsiString& key, double value) {
  WriteProgramNumber(key, value);
}

double SystemImp::ReadNumberSetting(const AnsiString& key, double defaultValue, bool toInches) {
  double value = defaultValue;
  if (ProgramSettings && !SettingsFileIsNew) value = ProgramSettings->ReadFloat(key, defaultValue);
  // When toInches is set and units are metric, the value (the default included) is multiplied by
  // kDisplayMetricToInches.
  return toInches && IsMetric() ? value * kDisplayMetricToInches : value;
}

void SystemImp::FlushSettings() {
  if (ProgramSettings) ProgramSettings->Save();
}

void SystemImp::LoadLanguageFile() {
  WindowLanguageTargets targets(Form1);
  ReadLanguageFileAt(LanguageFilePath(), targets);
}

// === Digitizer ===============================================================================

namespace {

// There is no tablet without the main window.
TWinTab* Tablet() { return Form1 ? Form1->WinTab.get() : nullptr; }

}  // namespace

bool SystemImp::DigitizerPresent() { return Tablet() && Tablet()->Present(); }
bool SystemImp::DigitizerRelative() { return Tablet() && Tablet()->RelativeMode(); }
double SystemImp::DigitizerAbsX() { return Tablet() ? Tablet()->GetDigitAbsX() : 0.0; }
double SystemImp::DigitizerAbsY() { return Tablet() ? Tablet()->GetDigitAbsY() : 0.0; }

double SystemImp::DigitizerRotation() {
  // Without a tablet, the calibration stored here is returned; the setters always store it, so a
  // tablet opened later can be given it.
  return Tablet() ? Tablet()->Rotation() : digitizerRotation_;
}
void SystemImp::SetDigitizerRotation(double degrees) {
  digitizerRotation_ = degrees;
  if (Tablet()) Tablet()->SetRotation(degrees);
}
double SystemImp::DigitizerOriginX() { return Tablet() ? Tablet()->OriginX : digitizerOriginX_; }
void SystemImp::SetDigitizerOriginX(double x) {
  digitizerOriginX_ = x;
  if (Tablet()) Tablet()->OriginX = x;
}
double SystemImp::DigitizerOriginY() { return Tablet() ? Tablet()->OriginY : digitizerOriginY_; }
void SystemImp::SetDigitizerOriginY(double y) {
  digitizerOriginY_ = y;
  if (Tablet()) Tablet()->OriginY = y;
}

void SystemImp::ToggleDigitizerMode() {
  TWinTab* tablet = Tablet();
  if (!tablet || !tablet->Present()) return;
  // The plus mark is drawn at the tablet position unless the tablet is in relative mode with its
  // cursor hidden. TabletCursorShown is then set to true only when leaving absolute mode.
  if (!(tablet->RelativeMode() && !TabletCursorShown)) {
    if (AbstractGraphics* screen = GetScreenGraphics()) {
      screen->PenColor = screen->ForegroundColor();
      screen->DrawPlusMark(TabletX, TabletY, 5, 0);
    }
    TabletCursorShown = !tablet->RelativeMode();
  }
  // The mode is flipped only after the mark and flag have been handled, and the digit combo
  // follows the new mode.
  tablet->SetMode(!tablet->RelativeMode());
  Form1->DigitCombo->setCurrentIndex(tablet->RelativeMode() ? 1 : 0);
  RefreshToolbar(false);
}

// === Main-window set-up =====================================================================

void SystemImp::InitMainWindow() {
  if (!Form1) return;
  Form1->setWindowTitle("Vestrel");
  Form1->CommandEdit->clear();
  Form1->setFocus();
  // The status panel is made as tall as a combo box.
  Form1->StatusPanel->setFixedHeight(Form1->FillCombo->sizeHint().height());
  // Any earlier list is deleted before a new one replaces it.
  delete Form1->FileHistory;
  // The settings are read later in start-up; the list needs its limit now.
  double maxFiles = MaxFileHistory;
  try {
    // A stored value that fails to convert throws ConversionError; the compiled default is kept in
    // that case.
    maxFiles = ReadNumberSetting("MaxFileHistory", MaxFileHistory, false);
  } catch (const ConversionError&) {
  }
  // Negative limits become 0 and fractions are dropped, so 7.9 allows 7 files.
  Form1->FileHistory = NewFileHistory(std::max(0, static_cast<int>(maxFiles)));
  // Numbers are read and written with '.' whatever the locale: the readers and
  // writers of this program never consult it.
  if (!DigitizerPresent()) {
    // Without a tablet, the digitizer panel is hidden and disabled.
    if (QWidget* digitPanel = Form1->findChild<QWidget*>("DigitPanel")) {
      digitPanel->hide();
      digitPanel->setEnabled(false);
    }
  }
}

void SystemImp::SetUpMainWindow() {
  if (!Form1) return;
  for (QComboBox* combo : {Form1->SnapCombo, Form1->ModeCombo})
    for (int i = 0; i < combo->count(); ++i)
      combo->setItemText(i, ToQt(Translate(FromQt(combo->itemText(i)))));
  // The renderer draws on the frame's canvas and takes the frame's current height as its device
  // height.
  auto screen = std::make_unique<GraphicsImp>(&Form1->DrawFrame->Canvas());
  screen->DeviceHeight = Form1->DrawFrame->height();
  // Must come before the background check below, which dereferences the renderer without testing
  // it.
  SetScreenGraphics(std::move(screen));
  if (Form1->WinTab) Form1->WinTab->OpenDigitizer();
  // A Units value of -1 means no unit system has been chosen yet. An aborted start returns before
  // the layers and panels are set up.
  if (Units == -1) {
    AskUnits();
    if (StartAborted) return;
    // LoadMoreSettings may overwrite Units, so the user's choice is restored before it is saved.
    const int chosen = Units;
    LoadMoreSettings();
    Units = chosen;
    SaveMoreSettings();
  }
  Form1->LayerCombo->clear();
  if (DrawingData* drawing = CurrentDrawing())
    for (int n = 0; n < kLayerCount; ++n) Form1->LayerCombo->addItem(ToQt(drawing->Layer(n).name));
  if (GetScreenGraphics()->BackgroundWhite) Form1->DrawFrame->Background = Qt::white;
  // Restoring the status panels is the last step of the set-up.
  RestoreStatusPanels();
}

void SystemImp::ReleaseMainWindow() {
  if (Form1) {
    delete Form1->FileHistory;
    // Nulled so that AddToFileHistory and a later InitMainWindow do not use the deleted list.
    Form1->FileHistory = nullptr;
  }
  // The view accessors return their defaults once the renderer is gone.
  SetScreenGraphics(nullptr);
  BackgroundBitmap.reset();
  BackgroundBitmapName.clear();
}
