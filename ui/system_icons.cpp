// The system object's icon pane: the icon pages' entries for every tool button,
// the user buttons made from the settings, each button's stored picture, command,
// macro, visibility and order, the page layout, and at shut-down the writing back
// of all of it together with the status-bar panels' visibility and width.
//
// Settings keys are plain concatenations: "Buttons_Button" + component name +
// field for every button, "Button_TestButton" + n (+ field) for user button n,
// "Panel_" + panel name + field for the status panels.
#include <QSplitter>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>

#include "core/system_abstract.h"
#include "foundation/atomic_file.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/settings_store.h"
#include "ui/application.h"
#include "ui/components.h"
#include "ui/hot_keys.h"
#include "ui/icon_imp.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/system_imp.h"
#include "ui/ves_button_widget.h"

namespace {

constexpr const char* kUserButton = "TestButton";
constexpr const char* kUserFields[] = {"", "Hide", "Command", "Macro", "Picture", "Default"};
constexpr const char* kButtonFields[] = {"Image", "Command", "Macro", "Vis", "SortOrder"};

AnsiString ButtonSettingKey(const VesButton& button, const char* suffix) {
  return "Buttons_Button" + button.Name + suffix;
}

AnsiString UserButtonKey(int n, const char* field) {
  return "Button_" + AnsiString(kUserButton) + std::to_string(n) + field;
}

AnsiString ReadText(const AnsiString& key) {
  return ProgramSettings ? ProgramSettings->ReadString(key, "") : AnsiString();
}

// A stored value that is no number counts as absent.
double ReadNumber(const AnsiString& key, double defaultValue) {
  if (!ProgramSettings) return defaultValue;
  try {
    return ProgramSettings->ReadFloat(key, defaultValue);
  } catch (const SettingsNumberError&) {
    return defaultValue;
  }
}

// A stored number beyond the range of int (a settings file edited by hand) is
// held to it.
int ReadInteger(const AnsiString& key, double defaultValue) {
  const double value = std::trunc(ReadNumber(key, defaultValue));
  return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN),
                                     static_cast<double>(INT_MAX)));
}

void WriteText(const AnsiString& key, const AnsiString& text) {
  WriteProgramText(key, text);
}

void WriteNumber(const AnsiString& key, double value) {
  WriteProgramNumber(key, value);
}

void Remove(const AnsiString& key) {
  if (ProgramSettings) ProgramSettings->DeleteValue(key);
}

bool Usable(const AnsiString& stored) { return !stored.empty() && stored != "Empty"; }

AnsiString OrEmpty(const AnsiString& text) { return text.empty() ? AnsiString("Empty") : text; }

// The tool buttons of the main window in the order they were made.
std::vector<VesButton*> Buttons() {
  std::vector<VesButton*> buttons;
  if (!Form1) return buttons;
  for (VesButton* button : Form1->IconPane->findChildren<VesButton*>(Qt::FindDirectChildrenOnly))
    buttons.push_back(button);
  return buttons;
}

bool IsUserButton(const VesButton& button) {
  return button.List.Contains(fMainIcon) && button.Name.find(kUserButton) != AnsiString::npos;
}

// The status-bar panels whose layout is kept.
std::vector<Panel*> StatusPanels() {
  std::vector<Panel*> panels;
  // The panels stand in the status bar itself or in the splitter that lines them up.
  QList<QObject*> children = Form1->StatusPanel->children();
  for (QObject* child : Form1->StatusPanel->children())
    if (auto* row = qobject_cast<QSplitter*>(child)) children.append(row->children());
  for (QObject* child : children) {
    auto* panel = dynamic_cast<Panel*>(child);
    if (!panel || ComponentClass(panel) != "TPanel" || !panel->isEnabled()) continue;
    if (panel->objectName() == "CommandPanel") continue;
    panels.push_back(panel);
  }
  return panels;
}

void MakeUserButtons() {
  const int width = Form1->ToolButton("RectButton") ? Form1->ToolButton("RectButton")->width()
                                                    : kToolButtonSize;
  const int height = Form1->ToolButton("RectButton") ? Form1->ToolButton("RectButton")->height()
                                                     : kToolButtonSize;
  for (int n = 0;; ++n) {
    const AnsiString name = ReadText(UserButtonKey(n, ""));
    if (name.empty()) break;
    const AnsiString own = kUserButton + std::to_string(n);
    auto* button = new VesButton(Form1->IconPane, own, "U" + std::to_string(n + 1));
    button->List.Include(fMainIcon);
    button->setFixedSize(width, height);
    button->Command = ReadText(UserButtonKey(n, "Command"));
    button->Macro = ReadText(UserButtonKey(n, "Macro"));
    button->Hide = ReadNumber(UserButtonKey(n, "Hide"), 0) != 0;
    button->SetGlyphFile(ReadText(UserButtonKey(n, "Picture")));
    button->Tag = ReadInteger(UserButtonKey(n, "Default"), 0);
    button->hide();
    Form1->AddToolButton(button);
  }
}

}  // namespace

void SystemImp::CreateUserButtons() {
  if (!Form1) return;
  CustomButtonLayout = true;
  if (CommandLine.find("-Plovis") == AnsiString::npos) MakeUserButtons();
  for (VesButton* b : Buttons()) {
    b->SortOrder = b->DefaultSortOrder;
    b->Hide = b->DefaultHide;
    if (const AnsiString image = ReadText(ButtonSettingKey(*b, "Image")); Usable(image))
      b->SetGlyphFile(image);
    if (const AnsiString command = ReadText(ButtonSettingKey(*b, "Command")); Usable(command))
      b->Command = command;
    if (const AnsiString macro = ReadText(ButtonSettingKey(*b, "Macro")); Usable(macro))
      b->Macro = macro;
    if (b->toolTip().isEmpty())
      b->setToolTip(ToQt(b->Macro.empty() ? b->Command : RemoveExtension(b->Macro, false)));
    b->SortOrder = ReadInteger(ButtonSettingKey(*b, "SortOrder"), b->SortOrder);
    b->Hide = ReadNumber(ButtonSettingKey(*b, "Vis"), b->Hide ? 1 : 0) != 0;
    if (TFunction* command = FindCommand(b->Command);
        command && !command->NameLang.empty() && b->Macro.empty())
      b->setToolTip(ToQt(command->NameLang));
    b->setToolTip(ToQt(Translate(FromQt(b->toolTip()))));
    b->hide();
    Form1->SetIconPaneWidth(2 * b->width());
    for (int page = 0; page < kIconPageCount; ++page)
      if (b->List.Contains(static_cast<EIconList>(page)))
        if (IconListType* list = GetIconList(page)) list->Add(new IconImp(b));
    if (!b->HintLang.empty()) b->setToolTip(ToQt(b->HintLang));
  }
}

void SystemImp::LayoutIconPage() {
  if (!Form1) return;
  if (IconListType* page = GetIconList(CurrentIconPage)) LayoutIcons(*page, Form1->IconPane->width());
}

void SystemImp::WriteUserButtons() {
  if (!Form1) return;
  WriteNumber("Button_ButtonCount", 0);
  int n = 0;
  for (VesButton* b : Buttons()) {
    if (!IsUserButton(*b)) continue;
    const int number = n++;
    if (!CustomButtonLayout) {
      for (const char* field : kUserFields) Remove(UserButtonKey(number, field));
      continue;
    }
    WriteText(UserButtonKey(number, ""), kUserButton + std::to_string(number));
    WriteNumber(UserButtonKey(number, "Hide"), b->Hide ? 1 : 0);
    WriteText(UserButtonKey(number, "Command"), b->Command);
    WriteText(UserButtonKey(number, "Macro"), b->Macro);
    WriteText(UserButtonKey(number, "Picture"), b->GlyphFile);
    WriteNumber(UserButtonKey(number, "Default"), b->Tag);
    WriteNumber("Button_ButtonCount", n);
  }
  if (!CustomButtonLayout) Remove("Button_ButtonCount");
  // Buttons deleted since the last start would otherwise come back: reading goes
  // on as long as the numbers do.
  for (int stale = n; !ReadText(UserButtonKey(stale, "")).empty(); ++stale)
    for (const char* field : kUserFields) Remove(UserButtonKey(stale, field));
}

void SystemImp::SaveWindowLayout() {
  if (!Form1) return;
  // The close writes it, as the settings after it: standard error is where a close
  // (a signal's too) can say that it could not.
  if (const AnsiString hotKeys = HotKeyFilePath(); !WriteHotKeyFile(hotKeys)) TellHotKeysNotWritten(hotKeys, errno);
  WriteUserButtons();
  for (VesButton* b : Buttons()) {
    if (!CustomButtonLayout) {
      for (const char* field : kButtonFields) Remove(ButtonSettingKey(*b, field));
      continue;
    }
    WriteText(ButtonSettingKey(*b, "Image"), OrEmpty(b->GlyphFile));
    WriteText(ButtonSettingKey(*b, "Command"), OrEmpty(b->Command));
    WriteText(ButtonSettingKey(*b, "Macro"), OrEmpty(b->Macro));
    WriteNumber(ButtonSettingKey(*b, "Vis"), b->Hide ? 1 : 0);
    WriteNumber(ButtonSettingKey(*b, "SortOrder"), b->SortOrder);
  }
  for (Panel* panel : StatusPanels()) {
    const AnsiString name = FromQt(panel->objectName());
    WriteNumber("Panel_" + name + "Vis", panel->isHidden() ? 0 : 1);
    WriteNumber("Panel_" + name + "Width", panel->PanelWidth());
  }
}

void SystemImp::RestoreStatusPanels() {
  if (!Form1) return;
  for (Panel* panel : StatusPanels()) {
    const AnsiString name = FromQt(panel->objectName());
    const int shown = ReadInteger("Panel_" + name + "Vis", -1);
    if (shown != -1) {
      panel->setVisible(shown != 0);
      // The splitter beside a panel shares its stem: ColorPanel, ColorSplit.
      const AnsiString stem = name.size() > 5 ? name.substr(0, name.size() - 5) : AnsiString();
      for (QWidget* splitter : Form1->findChildren<QWidget*>(ToQt(stem + "Split")))
        if (ComponentClass(splitter) == "TSplitter" || qobject_cast<QSplitter*>(splitter))
          splitter->setVisible(shown != 0);
    }
    // A width below the panel's least (from an older layout) would leave it stuck
    // narrower than the user could drag it.
    const int width = ReadInteger("Panel_" + name + "Width", panel->PanelWidth());
    panel->SetPanelWidth(std::max(width, panel->minimumWidth()));
  }
  // The splitter keeps the sizes it first laid out until it is told new ones.
  if (auto* row = Form1->findChild<QSplitter*>("StatusSplit")) {
    QList<int> sizes;
    for (int i = 0; i < row->count(); ++i) {
      const auto* panel = dynamic_cast<const Panel*>(row->widget(i));
      sizes.append(panel ? panel->PanelWidth() : row->widget(i)->width());
    }
    row->setSizes(sizes);
  }
}
