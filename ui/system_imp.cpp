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
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/settings_store.h"
#include "foundation/text_helpers.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/pattern_type.h"
#include "ui/components.h"
#include "ui/draw_area.h"
#include "ui/icon_imp.h"
#include "ui/main_window.h"
#include "ui/recent_files.h"
#include "ui/qt_text.h"
#include "ui/view_only_graphics.h"
#include "ui/window_language.h"

namespace {

// The lines of a prompt pane: an empty document holds none.
int LineCount(const QPlainTextEdit* pane) {
  return pane->document()->isEmpty() ? 0 : pane->document()->blockCount();
}

AnsiString LastLine(const QPlainTextEdit* pane) {
  if (LineCount(pane) == 0) return "";
  return FromQt(pane->document()->lastBlock().text());
}

void ScrollToEnd(QPlainTextEdit* pane) {
  QTextCursor end(pane->document());
  end.movePosition(QTextCursor::End);
  pane->setTextCursor(end);
  pane->ensureCursorVisible();
}

void DeleteLastLine(QPlainTextEdit* pane) {
  const int count = LineCount(pane);
  if (count == 0) return;
  QTextCursor cursor(pane->document()->lastBlock());
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  if (count > 1) cursor.deletePreviousChar();  // the line end before it
}

void AppendLine(QPlainTextEdit* pane, const AnsiString& line) {
  pane->appendPlainText(ToQt(line));
  ScrollToEnd(pane);
}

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
  for (QPlainTextEdit* pane : {Form1->PromptPaneTop, Form1->PromptPaneBottom}) {
    DeleteLastLine(pane);
    AppendLine(pane, line);
  }
}

void SystemImp::EraseLastChar() {
  if (!Form1) return;
  const AnsiString line = LastLine(Form1->PromptPaneTop);
  for (QPlainTextEdit* pane : {Form1->PromptPaneTop, Form1->PromptPaneBottom}) {
    DeleteLastLine(pane);
    if (line.size() > 1) AppendLine(pane, line.substr(0, line.size() - 1));
  }
}

void SystemImp::SetPromptPaneOnTop(bool onTop) {
  if (!Form1) return;
  SetCheck("PromptAtTop", onTop);
  // Each pane's splitter handle follows the pane.
  Form1->PromptPaneTop->setVisible(onTop);
  Form1->PromptPaneBottom->setVisible(!onTop);
}

bool SystemImp::IsPromptPaneOnTop() {
  const QAction* item = Form1 ? Form1->MenuItem("PromptAtTop") : nullptr;
  return item && item->isChecked();
}

AnsiString SystemImp::Translate(const AnsiString& text) {
  if (!Form1) return text;
  const TFunction& list = Form1->PromptList;
  const AnsiString wanted = TrimText(UpperCaseText(text));
  for (std::size_t i = 0; i < list.Prompts.size(); ++i) {
    if (list.PromptLang.empty()) break;
    if (UpperCaseText(TrimText(list.Prompts[i])) != wanted) continue;
    return i < list.PromptLang.size() ? list.PromptLang[i] : text;
  }
  return text;
}

void SystemImp::SetWindowTitle(const AnsiString& fileName) {
  if (Form1) Form1->setWindowTitle(ToQt("Vestrel:[" + fileName + "]"));
}

void SystemImp::SetBusyCursor() {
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

bool SystemImp::PrinterPresent() { return true; }

void SystemImp::CloseMainWindow() {
  if (Form1) Form1->close();
}

void SystemImp::InvalidateDrawing() {
  if (Form1) Form1->DrawFrame->update();
}

// === View of the screen renderer ==========================================================

double SystemImp::ViewOriginX() {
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

void SystemImp::RunMacroFile(const AnsiString&) {}

// Menus, short-cuts and hot-key files: system_menus.cpp. The icon pane: system_icons.cpp.

void SystemImp::AddToFileHistory(const AnsiString& path) {
  if (Form1 && Form1->FileHistory) Form1->FileHistory->AddHistoryFile(path);
}

// === Status bar, inspector panel, settings ==================================================

void SystemImp::SelectFontByName(const AnsiString& name) {
  if (!Form1) return;
  const int index = Form1->FontCombo->findText(ToQt(name));
  if (index >= 0) Form1->FontCombo->setCurrentIndex(index);
}

void SystemImp::RefreshToolbar(bool clear) {
  if (!Form1) return;
  if (clear)
    for (QComboBox* combo : {Form1->FillCombo, Form1->LineCombo, Form1->LayerCombo})
      combo->setCurrentIndex(-1);
  Form1->SnapCombo->setCurrentIndex(Snap ? Snap->Id() - 1 : 0);
  Form1->ModeCombo->setCurrentIndex(MarkerMode ? 1 : 0);
  Form1->DigitCombo->setCurrentIndex(0);
  if (DrawingData* drawing = CurrentDrawing()) {
    Form1->WidthCombo->setCurrentIndex(drawing->LineWidth - 1);
    Form1->FillCombo->setCurrentIndex(PatternIndexFromName(drawing->FillPattern));
    Form1->LineCombo->setCurrentIndex(drawing->LineStyle);
    Form1->LayerCombo->setCurrentIndex(drawing->CurrentLayer);
  }
  QLabel* label = Form1->CommandEdit;
  QPalette palette = label->palette();
  QFont font = label->font();
  font.setBold(true);
  if (CurrentCommand()) {
    palette.setColor(QPalette::WindowText, Qt::darkGreen);
    font.setItalic(false);
    label->setText(ToQt(CommandText));
  } else {
    palette.setColor(QPalette::WindowText, QColor(128, 0, 128));
    font.setItalic(true);
    TFunction* repeat = LastCommandName.empty() ? nullptr : FindCommand(LastCommandName);
    label->setText(repeat ? ToQt(repeat->NameLang.empty() ? repeat->Name : repeat->NameLang) : "");
  }
  label->setPalette(palette);
  label->setFont(font);
}

void SystemImp::ShowObjectInfo(ObjectClass*, PointClass*) {}

void SystemImp::SetCoordinateText(const AnsiString& text) {
  if (Form1) Form1->MouseText->setText(ToQt(text));
}

void SystemImp::CheckGridMenu(bool on) { SetCheck("ToggleGrid", on); }
void SystemImp::CheckMarkerAreaMenu(bool on) { SetCheck("ToggleMarkerArea", on); }
void SystemImp::CheckOffsetLinesMenu(bool) {}
void SystemImp::CheckPointNamesMenu(bool on) { SetCheck("ShowPointName", on); }
void SystemImp::CheckPlaidPointsMenu(bool on) { SetCheck("TogglePlaidPoint", on); }
void SystemImp::CheckPageGridMenu(bool on) { SetCheck("TogglePrintArea", on); }
void SystemImp::CheckShowVertexMenu(bool on) { SetCheck("ShowVertex", on); }
void SystemImp::CheckYardageGridMenu(bool on) { SetCheck("ToggleYardage", on); }

void SystemImp::UpdateArrowMenuChecks() {
  SetCheck("ToggleArrowDisplay", ArrowDisplay & 1);
  SetCheck("ToggleArrowText", ArrowDisplay & 2);
  SetCheck("ToggleArrowValue", ArrowDisplay & 4);
}

void SystemImp::ShowYardage() {}

void SystemImp::ShowIdPanel(bool show) {
  if (!Form1) return;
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
  Form1->DrawFrame->update();
  RefreshToolbar(true);
}

AnsiString SystemImp::ReadTextSetting(const AnsiString& key, const AnsiString& defaultValue) {
  if (!ProgramSettings || SettingsFileIsNew) return defaultValue;
  const AnsiString text = ProgramSettings->ReadString(key, defaultValue);
  return text.empty() ? defaultValue : text;
}

void SystemImp::WriteTextSetting(const AnsiString& key, const AnsiString& text) {
  if (ProgramSettings) ProgramSettings->WriteString(key, text);
}

void SystemImp::WriteNumberSetting(const AnsiString& key, double value) {
  if (ProgramSettings) ProgramSettings->WriteFloat(key, value);
}

double SystemImp::ReadNumberSetting(const AnsiString& key, double defaultValue, bool toInches) {
  double value = defaultValue;
  if (ProgramSettings && !SettingsFileIsNew) value = ProgramSettings->ReadFloat(key, defaultValue);
  return toInches && IsMetric() ? value * kDisplayMetricToInches : value;
}

void SystemImp::FlushSettings() {
  if (ProgramSettings) ProgramSettings->Save();
}

void SystemImp::LoadLanguageFile() {
  WindowLanguageTargets targets(Form1);
  ReadLanguageFileAt(LanguageFilePath(), targets);
}

// === Main-window set-up =====================================================================

void SystemImp::InitMainWindow() {
  if (!Form1) return;
  Form1->setWindowTitle("Vestrel");
  Form1->CommandEdit->clear();
  Form1->setFocus();
  delete Form1->FileHistory;
  // The settings are read later in start-up; the list needs its limit now.
  double maxFiles = MaxFileHistory;
  try {
    maxFiles = ReadNumberSetting("MaxFileHistory", MaxFileHistory, false);
  } catch (const ConversionError&) {
  }
  Form1->FileHistory = NewFileHistory(std::max(0, static_cast<int>(maxFiles)));
  // No tablet: the digitizer box has nothing to offer.
  if (QWidget* digitPanel = Form1->findChild<QWidget*>("DigitPanel")) {
    digitPanel->hide();
    digitPanel->setEnabled(false);
  }
}

void SystemImp::SetUpMainWindow() {
  if (!Form1) return;
  for (QComboBox* combo : {Form1->SnapCombo, Form1->ModeCombo})
    for (int i = 0; i < combo->count(); ++i)
      combo->setItemText(i, ToQt(Translate(FromQt(combo->itemText(i)))));
  SetScreenGraphics(std::make_unique<ViewOnlyGraphics>(Form1->DrawFrame));
  if (Units == -1) {
    AskUnits();
    const int chosen = Units;
    LoadMoreSettings();
    Units = chosen;
    SaveMoreSettings();
  }
  Form1->LayerCombo->clear();
  if (DrawingData* drawing = CurrentDrawing())
    for (int n = 0; n < kLayerCount; ++n) Form1->LayerCombo->addItem(ToQt(drawing->Layer(n).name));
  RestoreStatusPanels();
}

void SystemImp::ReleaseMainWindow() {
  if (Form1) {
    delete Form1->FileHistory;
    Form1->FileHistory = nullptr;
  }
  SetScreenGraphics(nullptr);
}
