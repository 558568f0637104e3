#pragma once
// DialogImp: the dialog service over the window system. Nearly every operation
// makes its form, fills it from the arguments, shows it modally, copies the
// answers back and destroys the form before returning. The value dialog, the list
// chooser and the order list are built over several calls; their form lives in a
// global (DialogForm, ListDialog, OrderListBoxForm) from the begin call to the end
// of the run call. Forms that do not exist yet (symbol name, font, configuration,
// tips, printing, digitizer buttons, grading arrows, DXF units) answer as a
// cancelled dialog would.
//
// Every form and message box stops pointer input to the drawing while it is open
// (the form base's guard, or one held around the box), so that no macro request or
// replay step is served behind it.
#include <functional>
#include <vector>

#include "core/dialog_abs.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"

// The translation paired with the text: the PromptLang line at the last position
// whose Prompts line equals the text exactly; positions beyond either list do not
// count. The text itself when no line matches.
AnsiString LookUpMessage(const std::vector<AnsiString>& prompts,
                         const std::vector<AnsiString>& translations, const AnsiString& text);

// Opens the document or folder at `path` with the program the desktop has for
// it (xdg-open). When no opener could be started, or it ends without having found
// a program (told later, without holding up the user), says so in an error box
// that names the path. True when the opener was started.
bool OpenWithDesktop(const AnsiString& path);
// What OpenWithDesktop calls: StartDesktopOpener, unless a test put something
// else here to see what would be opened.
extern std::function<bool(const AnsiString& path)> DesktopOpener;
// Starts xdg-open for the path; reports a failure as OpenWithDesktop says.
bool StartDesktopOpener(const AnsiString& path);
// The error box "No program could open <path>".
void ReportNotOpened(const AnsiString& path);

// The help pages: `folder` holds one page "topic<n>.html" per help topic the
// program asks for, "topic0.html" being the contents. The page for `topic`; ""
// when the contents page is missing (no help installed); the contents page for
// a topic without a page of its own.
AnsiString HelpPagePath(const AnsiString& folder, int topic);

class DialogImp : public DialogAbs {
 public:
  // LookUpMessage over the main window's PromptList; the text unchanged before the
  // main window exists.
  static AnsiString LookUpMessage(const AnsiString& text);

  bool AskDxfUnits(int& unitIndex, double& unitsPerInch, bool& askAgain,
                   AnsiString& script) override;
  void PopupPolyMenu(int screenX, int screenY) override;
  // Opens the help page of the topic (HelpPagePath in HelpFolder) with its
  // associated program; "Help file not found" when the help is not installed.
  void ShowHelp(int topic) override;
  // Where the help pages are: the folder "Help" of the installation data folder,
  // where the build and an installation put them.
  AnsiString HelpFolder = JoinPath(InstallDataFolder(), "Help");
  int ShowPictureLibrary() override;
  AnsiString AskSaveFile(VesDirType& record, const AnsiString& text,
                         const AnsiString& proposedName) override;
  AnsiString AskOpenFile(VesDirType& record, const AnsiString& name) override;
  // A JPEG picture's full path; "" when cancelled.
  AnsiString AskPictureFile() override;

  void ListBegin(const AnsiString& title) override;
  void ListAdd(const AnsiString& item) override;
  // Calls the highlight callback with the preselected entry before showing; the
  // 1-based entry chosen, else 0 (and the callback is cleared).
  int ListRun() override;
  void ListSetIndex(int index) override;

  void DialogBegin(const AnsiString& caption) override;
  void DialogAddString(const AnsiString& label, AnsiString& text) override;
  void DialogAddDouble(const AnsiString& label, double& value) override;
  // From the macro's queued inputs (row by row; rows beyond the queue keep their
  // values), else from a replayed run, else from the user, whose confirmed answers
  // are recorded. Nothing is shown or recorded in the first two cases.
  bool DialogRun() override;
  // A one-row value dialog "Picture Import" asking the name.
  bool AskPictureName(AnsiString& name);

  void Inform(const AnsiString& text, const AnsiString& caption) override;
  void ReportError(const AnsiString& text) override;
  // 1 Yes, 0 No, -1 Cancel, Esc or the close box.
  int AskYesNoCancel(const AnsiString& text) override;
  bool AskYesNo(const AnsiString& text, DefaultButton byDefault = DefaultButton::Yes) override;

  void SymbolBegin() override;
  void SymbolAdd(const AnsiString& existingName) override;
  AnsiString SymbolRun(const AnsiString& proposedName) override;

  void ShowAbout(const AnsiString& text, const AnsiString& second) override;
  bool ShowConfigure(bool defaults) override;
  void ShowTips() override;
  void ShowPrint(int mode, double x1, double y1, double x2, double y2) override;
  void ShowPrinterSetup() override;
  // Starts the calculator program named by the setting "Calculator" (no shell);
  // a program that does not start is reported.
  void RunCalculator() override;
  void ShowLayers() override;
  // The distance is shown with two decimals, in display units when `inches` says
  // it is held in inches, and read back the same way.
  int AskSeamAllowance(double& distance, bool inches) override;
  AnsiString AskFont(const AnsiString& currentName) override;
  // A depth that is not a number is refused in the form, which stays open.
  bool AskPleat(double& depth) override;
  bool AskResizeMacro() override;
  bool AskInsert(InsertDataType& data) override;
  DrawColor AskColor(const DrawColor& current, bool offerLayerColor) override;
  PatternType AskFillPattern(const DrawColor& color, const PatternType& current) override;
  int AskLineStyle(const DrawColor& color, int currentStyle) override;
  AnsiString AskMeasurementTable(const AnsiString& tablePath) override;
  void ShowDigitizerButtons(bool& cancelled) override;
  void ShowMarkerReport(int value) override;
  void PrintMarkerReport(int value) override;
  void EditGradingArrow(bool& cancelled, PointClass* point) override;
  void OrderBegin(const AnsiString& title) override;
  void OrderAdd(const AnsiString& item) override;
  bool OrderRun(std::vector<AnsiString>& items) override;
  void PolyMenuOption(const AnsiString& word) override;
};

// The calculator program started when no setting names one.
inline constexpr const char* kDefaultCalculator = "gnome-calculator";
