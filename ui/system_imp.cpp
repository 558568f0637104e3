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

std::vector<QAction*> CommandMenuItems() {
  std::vector<QAction*> items;
  if (!Form1) return items;
  for (QMenu* menu : Form1->menuBar()->findChildren<QMenu*>()) {
    if (menu->objectName() == "HotKeys1") continue;
    for (QAction* action : menu->actions())
      if (!action->menu()) items.push_back(action);
  }
  return items;
}

QAction* HotKeyItemByCaption(QMenu* menu, const AnsiString& caption) {
  if (!menu) return nullptr;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && FromQt(action->text()) == caption) return action;
  return nullptr;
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

// === Menus and command controls ===========================================================

void SystemImp::ShowAllMenuItems() {
  for (QAction* action : CommandMenuItems()) action->setVisible(true);
  if (!Form1) return;
  for (QMenu* menu : Form1->menuBar()->findChildren<QMenu*>())
    if (menu->objectName() != "HotKeys1") menu->menuAction()->setVisible(true);
}

void SystemImp::HideCommand(const AnsiString& name) {
  const AnsiString upper = UpperCaseText(name);
  for (QAction* action : CommandMenuItems()) {
    if (action->isSeparator() || action->property("tag").toInt() != 0) continue;
    if (UpperCaseText(FromQt(action->objectName())) != upper) continue;
    action->setVisible(false);
    action->setShortcut(QKeySequence());
  }
}

void SystemImp::HideEmptyMenus() {
  if (!Form1) return;
  // Inner menus first, so that an outer menu sees its emptied submenus.
  QList<QMenu*> menus = Form1->menuBar()->findChildren<QMenu*>();
  std::reverse(menus.begin(), menus.end());
  for (QMenu* menu : menus) {
    if (menu->objectName() == "HotKeys1") continue;
    bool anyVisible = false;
    bool visibleSince = false;  // a visible item since the last separator
    const QList<QAction*> actions = menu->actions();
    for (int i = static_cast<int>(actions.size()) - 1; i >= 0; --i) {
      QAction* action = actions[i];
      if (action->isSeparator()) {
        action->setVisible(visibleSince);
        visibleSince = false;
        continue;
      }
      if (action->isVisible()) {
        anyVisible = true;
        visibleSince = true;
      }
    }
    menu->menuAction()->setVisible(anyVisible);
  }
}

void SystemImp::UpdateCommandControls() {
  for (QAction* action : CommandMenuItems()) {
    if (action->isSeparator() || action->property("tag").toInt() != 0) continue;
    TFunction* command = FindCommand(FromQt(action->objectName()));
    action->setEnabled(!command || !IsCommandBlocked(command));
  }
  if (!Form1) return;
  for (QToolButton* button : Form1->IconPane->findChildren<QToolButton*>()) {
    const AnsiString name = button->property("command").toString().toStdString();
    if (name.empty()) continue;
    TFunction* command = FindCommand(name);
    button->setEnabled(!command || !IsCommandBlocked(command));
  }
}

void SystemImp::RunPolyMenuItem(const AnsiString& caption) {
  if (!Form1) return;
  for (QAction* action : Form1->PolyMenu->actions())
    if (!action->isSeparator() && PlainMenuCaption(FromQt(action->text())) == caption) {
      action->trigger();
      return;
    }
}

void SystemImp::RunHotKeyMenuItem(const AnsiString& caption) {
  if (!Form1) return;
  if (QAction* action = HotKeyItemByCaption(Form1->findChild<QMenu*>("HotKeys1"), caption))
    action->trigger();
}

void SystemImp::SetMenuShortcut(const AnsiString& caption, const AnsiString& shortcut) {
  if (!Form1) return;
  for (QAction* action : Form1->menuBar()->findChildren<QAction*>())
    if (!action->menu() && !action->isSeparator() && FromQt(action->text()) == caption)
      action->setShortcut(QKeySequence(ToQt(shortcut)));
}

void SystemImp::WriteHotKeyFile(const AnsiString& path) {
  if (!Form1) return;
  std::ofstream file(path, std::ios::binary);
  if (!file) return;
  for (QMenu* menu : Form1->menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
    // Depth first in item order, submenus where they stand.
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
      for (QAction* action : m->actions()) {
        if (action->menu()) {
          walk(action->menu());
        } else if (!action->isSeparator() && !action->shortcut().isEmpty()) {
          file << FromQt(action->text()) << '\t'
               << FromQt(action->shortcut().toString(QKeySequence::PortableText)) << "\r\n";
        }
      }
    };
    walk(menu);
  }
  file << "\r\n";
}

void SystemImp::ReadHotKeyFile(const AnsiString& path) {
  if (!Form1) return;
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  for (QAction* action : Form1->menuBar()->findChildren<QAction*>())
    if (!action->menu()) action->setShortcut(QKeySequence());
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    SetMenuShortcut(line.substr(0, tab), line.substr(tab + 1));
  }
}

namespace {

// The renderer's cursor in device pixels of the drawing area, on the screen.
QPoint CursorOnScreen() {
  int x = 0;
  int y = 0;
  if (const AbstractGraphics* screen = GetScreenGraphics())
    screen->WorldToDevice(screen->RawCursorX, screen->RawCursorY, x, y);
  return Form1->DrawFrame->mapToGlobal(QPoint(x, y));
}

}  // namespace

void SystemImp::PopupGeneralMenu() {
  if (Form1) Form1->GeneralMenu->popup(CursorOnScreen());
}

void SystemImp::PopupCommandMenu() {
  if (Form1) Form1->CommandMenu->popup(CursorOnScreen());
}

void SystemImp::AddToFileHistory(const AnsiString&) {}

// === Icon pane ============================================================================

void SystemImp::LayoutIconPage() {
  if (!Form1) return;
  IconListType* page = GetIconList(CurrentIconPage);
  for (QToolButton* button : Form1->IconPane->findChildren<QToolButton*>()) button->hide();
  if (!page) return;
  std::vector<AbstractIcon*> icons(page->Icons().begin(), page->Icons().end());
  std::stable_sort(icons.begin(), icons.end(),
                   [](AbstractIcon* a, AbstractIcon* b) { return a->SortOrder() < b->SortOrder(); });
  const int paneWidth = std::max(Form1->IconPane->width(), 1);
  int left = 0;
  int top = 0;
  int rowHeight = 0;
  for (AbstractIcon* icon : icons) {
    const bool shown = !icon->IsHidden() && icon->IsEnabled();
    icon->SetVisible(shown);
    if (!shown) continue;
    if (left > 0 && left + icon->Width() > paneWidth) {
      left = 0;
      top += rowHeight;
      rowHeight = 0;
    }
    icon->SetLeft(left);
    icon->SetTop(top);
    left += icon->Width();
    rowHeight = std::max(rowHeight, icon->Height());
  }
}

void SystemImp::CreateUserButtons() {
  if (!Form1) return;
  for (QToolButton* button : Form1->IconPane->findChildren<QToolButton*>()) {
    const unsigned pages = button->property("pages").toUInt();
    for (int n = 0; n < kIconPageCount; ++n) {
      if (!(pages & (1u << n))) continue;
      // Each page owns its icon of the button.
      if (IconListType* page = GetIconList(n)) page->Add(new IconImp(button));
    }
  }
}

void SystemImp::WriteUserButtons() {}

void SystemImp::SaveWindowLayout() {}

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
}

void SystemImp::ReleaseMainWindow() { SetScreenGraphics(nullptr); }
