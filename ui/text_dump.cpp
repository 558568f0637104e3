/*
 * Builds the translator's text dump and writes it to a file. TextDumpOf writes its parts in a
 * fixed order: the prompts of the command palettes, the main window's prompt list, the hints of
 * the main window's buttons and labels, the menus, each form from DumpedForms, and last the main
 * window itself as a form. Every helper appends to one shared string, and every line goes through
 * Line and Pair, so each entry is a "key::value" line ending in CR LF. WriteTextDumpFile first
 * checks that the target folder can be written, then writes the whole dump in one atomic write.
 */
#include "ui/text_dump.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QWidget>
#include <array>
#include <cerrno>
#include <typeinfo>
#include <unistd.h>

#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "core/t_function.h"
#include "foundation/atomic_file.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "model/drawing.h"
#include "core/file_kinds.h"
#include "ui/about_box.h"
#include "ui/choice_dialogs.h"
#include "ui/color_form.h"
#include "ui/config_digitizer.h"
#include "ui/configure_form.h"
#include "ui/dialog_form.h"
#include "ui/file_dialog_form.h"
#include "ui/font_form.h"
#include "ui/start_form.h"
#include "ui/symbol_name_dialog.h"
#include "ui/insert_form.h"
#include "ui/layer_forms.h"
#include "ui/line_forms.h"
#include "ui/measurement_forms.h"
#include "ui/resize_macro_form.h"
#include "ui/seam_allowance_form.h"
#include "ui/components.h"
#include "ui/main_window.h"
#include "ui/menu_walk.h"
#include "ui/qt_text.h"
#include "ui/print_form.h"
#include "ui/dxf_form.h"
#include "ui/edit_arrow_form.h"

namespace {

// Every line of the dump goes through here, so every line ends in CR LF, whatever platform builds
// it.
void Line(std::string& out, const AnsiString& text) {
  out += text;
  out += "\r\n";
}

// The key and the value are joined by "::". For example, key "Begin" and value "Line" give the
// line "Begin::Line" followed by CR LF.
void Pair(std::string& out, const AnsiString& key, const AnsiString& value) {
  Line(out, key + "::" + value);
}

AnsiString NameOf(const QObject* object) { return FromQt(object->objectName()); }

// Qt's own inner widgets (a tab widget's bar, a combo box's editor) are not
// components of the form.
bool IsComponent(const QObject* object) {
  // An object without a name has no key to write under, so it is skipped, as are the objects Qt
  // names itself with a "qt_" prefix.
  const QString name = object->objectName();
  if (name.isEmpty() || name.startsWith("qt_")) return false;
  // Only a tab bar whose parent is a tab widget is left out. A tab bar that stands on its own
  // stays a component, and DumpForm writes its tabs under TTabControl.
  if (qobject_cast<const QTabBar*>(object) && qobject_cast<const QTabWidget*>(object->parent())) return false;
  return true;
}

// The class checks run before the kind checks, so a label, a button or a group box always gives
// its own text, whatever kind is passed. Any other widget falls back to its window title. An
// object that is not a widget gives an empty caption.
AnsiString CaptionOf(const QObject* object, const AnsiString& kind) {
  if (auto* label = qobject_cast<const QLabel*>(object)) return FromQt(label->text());
  if (auto* button = qobject_cast<const QAbstractButton*>(object)) return FromQt(button->text());
  if (auto* group = qobject_cast<const QGroupBox*>(object)) return FromQt(group->title());
  if (kind == "TTabSheet") {
    auto* page = qobject_cast<const QWidget*>(object);
    // In Qt, a tab page sits inside the tab widget's own page stack, so the loop climbs the
    // parents until it reaches the first QTabWidget.
    for (const QWidget* up = page ? page->parentWidget() : nullptr; up; up = up->parentWidget())
      if (auto* tabs = qobject_cast<const QTabWidget*>(up)) {
        // indexOf takes a non-const pointer, hence the cast. A page that the tab widget does not
        // hold gives -1 and so an empty caption.
        const int index = tabs->indexOf(const_cast<QWidget*>(page));
        return index >= 0 ? FromQt(tabs->tabText(index)) : AnsiString();
      }
    return "";
  }
  if (auto* widget = qobject_cast<const QWidget*>(object)) return FromQt(widget->windowTitle());
  return "";
}

// These nine kinds each have a single text, which DumpForm writes as one "name::caption" line.
bool IsCaptionKind(const AnsiString& kind) {
  static const std::array<const char*, 9> kKinds = {"TStaticText", "TRadioButton", "TLabel",
                                                    "TBitBtn",     "TCheckBox",    "TButton",
                                                    "TGroupBox",   "TPanel",       "TTabSheet"};
  for (const char* k : kKinds)
    if (kind == k) return true;
  return false;
}

// Lists that the program fills while it runs: only their header is written.
bool IsRunTimeList(const AnsiString& name) {
  static const std::array<const char*, 10> kNames = {"FontCombo", "DimFontCombo", "Func1", "Func2", "Func3",
                                                     "Func4",     "Func5",        "Func6", "Func7", "Func8"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

// typeid compares exact dynamic types, so a command whose class derives from TFunction is not
// written. Only commands whose class is TFunction itself are written.
void DumpPalette(const CommandPalette& palette, std::string& out) {
  for (const auto& command : palette.Commands())
    if (typeid(*command) == typeid(TFunction)) DumpFunction(*command, out);
}

// root may be a menu bar or a menu. Each of its actions is written together with everything below
// it.
void DumpMenuRoot(QWidget* root, std::string& out) {
  for (QAction* item : root->actions()) DumpMenuItem(out, item);
}

}  // namespace

AnsiString TextDumpPath() { return UserFilePath("DumpText.txt"); }

// The block opens with "Begin" and "FuncName" and closes with "End", all under the command's name.
// Each prompt line is written as both key and value, so a translator replaces only the value.
void DumpFunction(const TFunction& command, std::string& out) {
  Pair(out, "Begin", command.Name);
  Pair(out, "FuncName", command.Name);
  for (const AnsiString& line : command.Prompts) Pair(out, line, line);
  const std::pair<const char*, const AnsiString*> properties[] = {
      {"DonePrompt", &command.DonePrompt},
      {"ErrorPrompt", &command.ErrorPrompt},
      {"MovingFourPrompt", &command.MovingFourPrompt},
      {"MovingOnePrompt", &command.MovingOnePrompt},
      {"MovingThreePrompt", &command.MovingThreePrompt},
      {"MovingTwoPrompt", &command.MovingTwoPrompt},
      {"SelOnePrompt", &command.SelOnePrompt},
      {"SelTwoPrompt", &command.SelTwoPrompt},
      {"SelThreePrompt", &command.SelThreePrompt},
      {"StartPrompt", &command.StartPrompt},
  };
  // A property is written only when it has text; an empty text or a lone "*" writes nothing.
  for (const auto& [key, text] : properties)
    if (!text->empty() && *text != "*") Pair(out, key, *text);
  Pair(out, "End", command.Name);
}

// A null item writes nothing. A separator writes no line, but a submenu hanging on it is still
// walked. Each item's line comes before the lines of its submenu.
void DumpMenuItem(std::string& out, QAction* item) {
  if (!item) return;
  if (!item->isSeparator()) Pair(out, MenuItemName(item), MenuItemCaption(item));
  if (QMenu* sub = item->menu())
    for (QAction* inner : sub->actions()) DumpMenuItem(out, inner);
}

// findChildren walks the whole tree below the form, not just its direct children. Kinds that none
// of the branches below handle write no line, so the form's block holds only its texts between
// StartForm and EndForm.
void DumpForm(QWidget* form, std::string& out) {
  Pair(out, "StartForm", NameOf(form));
  Pair(out, "FormCaption", FromQt(form->windowTitle()));
  for (QObject* component : form->findChildren<QObject*>()) {
    if (!IsComponent(component)) continue;
    const AnsiString kind = ComponentClass(component);
    const AnsiString name = NameOf(component);
    if (IsCaptionKind(kind)) {
      Pair(out, name, CaptionOf(component, kind));
    } else if (kind == "TMainMenu") {
      // A main menu named COMMANDS is left out of the form's block.
      if (name != "COMMANDS") DumpMenuRoot(static_cast<QWidget*>(component), out);
    } else if (kind == "TRadioGroup") {
      // The cast relies on the kind alone, so ComponentClass must report TRadioGroup only for a
      // RadioGroup. The same holds for the combo box, tab control and memo casts below.
      auto* group = static_cast<RadioGroup*>(component);
      Pair(out, name, FromQt(group->title()));
      // Item keys add the item's index to the name. A group G with two items writes G::title,
      // G0::first and G1::second.
      for (int i = 0; i < group->ItemCount(); ++i)
        Pair(out, name + std::to_string(i), FromQt(group->ItemText(i)));
    } else if (kind == "TComboBox") {
      Pair(out, name, name);
      // The header line "name::name" is written even for a run-time list; only its item lines are
      // skipped.
      if (IsRunTimeList(name)) continue;
      auto* combo = static_cast<QComboBox*>(component);
      for (int i = 0; i < combo->count(); ++i) Pair(out, name + std::to_string(i), FromQt(combo->itemText(i)));
    } else if (kind == "TTabControl") {
      Pair(out, name, name);
      auto* tabs = static_cast<QTabBar*>(component);
      for (int i = 0; i < tabs->count(); ++i) Pair(out, name + std::to_string(i), FromQt(tabs->tabText(i)));
    } else if (kind == "TMemo") {
      Pair(out, name, name);
      auto* memo = static_cast<QPlainTextEdit*>(component);
      int i = 0;
      for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next(), ++i) {
        // A Qt document always holds at least one block. Without this check, an empty memo would
        // write one blank "name0::" line; with it, the memo writes only its header.
        if (memo->document()->isEmpty()) break;
        Pair(out, name + std::to_string(i), FromQt(block.text()));
      }
    }
  }
  Line(out, "EndForm");
}

// The list is built once, on the first call. Each Make builds a new form with no parent, and the
// caller owns it. noRecord is static, so the file dialog form's pointer to it stays valid for as
// long as that form exists.
const std::vector<DumpedForm>& DumpedForms() {
  static VesDirType noRecord;
  static const std::vector<DumpedForm> forms = {
      {"TFileDialogForm", [] { return std::unique_ptr<QWidget>(new TFileDialogForm(nullptr, "", "", &noRecord, true)); }},
      {"TABOUT", [] { return std::unique_ptr<QWidget>(new TABOUT); }},
      {"TBlockDialog", [] { return std::unique_ptr<QWidget>(new TBlockDialog); }},
      {"TColorForm", [] { return std::unique_ptr<QWidget>(new TColorForm); }},
      {"TConfigureForm", [] { return std::unique_ptr<QWidget>(new TConfigureForm(nullptr, false)); }},
      {"TConfigDigitizer", [] { return std::unique_ptr<QWidget>(new TConfigDigitizer(nullptr, false)); }},
      {"TDailyTipForm", [] { return std::unique_ptr<QWidget>(new TDailyTipForm); }},
      {"TDialogForm", [] { return std::unique_ptr<QWidget>(new TDialogForm); }},
      {"TEditArrowForm", [] { return std::unique_ptr<QWidget>(new TEditArrowForm(nullptr, nullptr)); }},
      {"TInsertForm", [] { return std::unique_ptr<QWidget>(new TInsertForm(nullptr, nullptr)); }},
      {"TLayerForms", [] { return std::unique_ptr<QWidget>(new TLayerForms); }},
      {"TLineForms", [] { return std::unique_ptr<QWidget>(new TLineForms); }},
      {"TListDialog", [] { return std::unique_ptr<QWidget>(new TListDialog); }},
      {"TStyleForm", [] { return std::unique_ptr<QWidget>(new TStyleForm); }},
      {"TMmtForm", [] { return std::unique_ptr<QWidget>(new TMmtForm(nullptr)); }},
      {"TPatternForm", [] { return std::unique_ptr<QWidget>(new TPatternForm); }},
      {"TMeasurementForm", [] { return std::unique_ptr<QWidget>(new TMeasurementForm(nullptr)); }},
      {"TResizeMacroForm", [] { return std::unique_ptr<QWidget>(new TResizeMacroForm); }},
      {"TStartForm", [] { return std::unique_ptr<QWidget>(new TStartForm); }},
      {"TSeamAllowance", [] { return std::unique_ptr<QWidget>(new TSeamAllowance); }},
      {"TPleatForm", [] { return std::unique_ptr<QWidget>(new TPleatForm); }},
      {"TDxfForm", [] { return std::unique_ptr<QWidget>(new TDxfForm(nullptr, "", 1.0, 0)); }},
      {"TFontForm",
       [] {
         // The font form starts from the current drawing's text font name, or from an empty name
         // when no drawing is open.
         const DrawingData* drawing = SystemAbstract::CurrentDrawing();
         return std::unique_ptr<QWidget>(new TFontForm(nullptr, drawing ? drawing->TextFont.Name : AnsiString()));
       }},
      {"TPrintForm", [] { return std::unique_ptr<QWidget>(new TPrintForm(nullptr, 3, 0.0, 0.0, 0.0, 0.0)); }},
  };
  return forms;
}

void DumpAllForms(std::string& out) {
  for (const DumpedForm& entry : DumpedForms()) {
    // Each form exists only for this iteration: it is built, dumped, and then destroyed by its
    // unique_ptr. A Make that returns null is skipped.
    std::unique_ptr<QWidget> form = entry.Make();
    if (form) DumpForm(form.get(), out);
  }
}

std::string TextDumpOf(QWidget* mainWindow) {
  std::string out;
  // Each section writes its opening marker, then its body, then its closing marker, so a section
  // with an empty body still writes both markers.
  const auto section = [&](const char* first, const char* last, const std::function<void()>& body) {
    Line(out, first);
    body();
    Line(out, last);
  };
  section("BeingBasicPrompt", "EndBasicPrompt", [&] { DumpPalette(BasicFunctions, out); });
  section("BeingHomePrompt", "EndHomePrompt", [&] {
    // The home and Tarvin palettes share one section, the home palette first.
    DumpPalette(HomeFunctions, out);
    DumpPalette(TarvinFunctions, out);
  });
  section("BeingExpertPrompt", "EndExpertPrompt", [&] { DumpPalette(ExpertFunctions, out); });
  section("BeingMarkerPrompt", "EndMarkerPrompt", [&] { DumpPalette(MarkerFunctions, out); });
  // The prompt list is read only when the main window is a TForm1. Any other window, or null,
  // gives a prompt section with nothing between its markers.
  auto* window = dynamic_cast<TForm1*>(mainWindow);
  section("BeingPrompt", "EndPrompt", [&] {
    if (window)
      for (const AnsiString& line : window->PromptList.Prompts) Pair(out, line, line);
  });
  section("BeingDialog", "EndDialog", [] {});
  section("BeginButtonHints", "EndButtonHints", [&] {
    if (!mainWindow) return;
    for (QObject* component : mainWindow->findChildren<QObject*>()) {
      if (!IsComponent(component)) continue;
      const AnsiString kind = ComponentClass(component);
      // Only these four kinds give hint lines. A widget without a tooltip still writes its name
      // with an empty value.
      if (kind != "TVesButton" && kind != "TComboBox" && kind != "TLabel" && kind != "TSpeedButton") continue;
      const auto* widget = qobject_cast<const QWidget*>(component);
      Pair(out, NameOf(component), widget ? FromQt(widget->toolTip()) : AnsiString());
    }
  });
  section("BeginMenu", "EndMenu", [&] {
    for (QWidget* root : MenuRoots(mainWindow)) DumpMenuRoot(root, out);
  });
  // The dialog forms come first and the main window's own form block comes last.
  DumpAllForms(out);
  if (mainWindow) DumpForm(mainWindow, out);
  return out;
}

void WriteTextDumpFile() {
  const AnsiString path = TextDumpPath();
  // Nothing is built when the file cannot be made; a failed write leaves the old
  // file as it was and says so.
  const AnsiString folder = FolderPart(path);
  // An empty folder part stands for the current directory.
  const bool writable = access((folder.empty() ? AnsiString(".") : folder).c_str(), W_OK) == 0;
  // When the folder cannot be written, the || stops before TextDumpOf runs, so nothing is built.
  if (!writable || !WriteFileAtomically(path, TextDumpOf(Form1))) {
    // errno is read at once, before the report can change it. When the folder check failed, errno
    // holds the reason access gave.
    const int failure = errno;
    // Without a dialog service, the failure is not reported.
    if (DialogService) DialogService->ReportError(CannotWriteMessage(path, failure));
  }
}
