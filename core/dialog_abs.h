#pragma once
// DialogAbs: the dialog service, every message box, question, file dialog, list
// chooser and value dialog the core and the commands show. One instance exists,
// made by the entry function right after the system object, reached through
// DialogService. The user interface implements it; tests use a scripted fake.
//
// Conventions of every operation: texts are 8-bit; the implementation translates
// captions, labels and items before showing them; questions answer 1 yes, 0 no,
// -1 cancel; a file dialog answers the chosen path or "" when cancelled; a value
// dialog answers whether it was accepted and writes the values back through the
// references it was given.
#include <functional>
#include <vector>

#include "model/draw_color.h"
#include "model/pattern_type.h"
#include "platform/ansi_string.h"

class InsertDataType;
class PointClass;
class VesDirType;

// What a caller without notes of its own passes to DialogAbs::AskSaveFile: a
// request for a name, never a description.
inline constexpr const char* kSaveFilePrompt = "Enter a file to save";

// The description and picture the save dialog chose for the file it named. The
// dialog writes neither: the writer of that file does, once the file itself is
// written, so that a save of one kind (an export beside a pattern of the same
// name) never replaces the description or picture of another.
struct ChosenDescription {
  AnsiString Path;     // the file they go with; "" for none
  AnsiString Text;     // lines joined by CR LF; "" is an empty description, still written
  AnsiString Picture;  // a JPEG file to copy beside the file; "" for none
};

// The button of a yes/no question that Enter presses.
enum class DefaultButton { Yes, No };

class DialogAbs {
 public:
  DialogAbs() = default;
  virtual ~DialogAbs() = default;
  DialogAbs(const DialogAbs&) = delete;
  DialogAbs& operator=(const DialogAbs&) = delete;

  // Called by an open list chooser with the 1-based number of the highlighted item;
  // the selection service sets it while it lists candidate objects. Empty: none.
  std::function<void(int)> ListHighlight;
  // What the last save dialog chose to go with its file; see TakeChosenDescription.
  ChosenDescription SavedDescription;

  // DXF units question: false = cancelled, nothing changed; true = the four values
  // written back.
  virtual bool AskDxfUnits(int& unitIndex, double& unitsPerInch, bool& askAgain,
                           AnsiString& script) = 0;
  // The POLY option menu at a screen position.
  virtual void PopupPolyMenu(int screenX, int screenY) = 0;
  // Opens the help; "Help file not found" when it is missing.
  virtual void ShowHelp(int topic) = 0;
  // No picture library is offered: answers 0.
  virtual int ShowPictureLibrary() = 0;
  // "" = cancelled; the chosen folder is written back into the record. `text` is
  // the notes shown as the saved file's description, or kSaveFilePrompt, which the
  // dialog shows as its prompt (the description then starts with the current
  // drawing's notes). The proposed name, when given, is offered in its folder.
  virtual AnsiString AskSaveFile(VesDirType& record, const AnsiString& text,
                                 const AnsiString& proposedName) = 0;
  virtual AnsiString AskOpenFile(VesDirType& record, const AnsiString& name) = 0;
  virtual AnsiString AskPictureFile() = 0;

  // List chooser: ListRun answers the 1-based number of the chosen item, 0 when
  // cancelled. ListSetIndex preselects an item by its 0-based index.
  virtual void ListBegin(const AnsiString& title) = 0;
  virtual void ListAdd(const AnsiString& item) = 0;
  virtual int ListRun() = 0;
  virtual void ListSetIndex(int index) = 0;

  // Value dialog of at most 10 text rows and 10 number rows, bound to the caller's
  // variables; DialogRun answers true when accepted and the values written back.
  virtual void DialogBegin(const AnsiString& caption) = 0;
  virtual void DialogAddString(const AnsiString& label, AnsiString& text) = 0;
  virtual void DialogAddDouble(const AnsiString& label, double& value) = 0;
  virtual bool DialogRun() = 0;

  virtual void Inform(const AnsiString& text, const AnsiString& caption) = 0;
  // A message box captioned "Error".
  virtual void ReportError(const AnsiString& text) = 0;
  virtual int AskYesNoCancel(const AnsiString& text) = 0;
  // No as the default for a question whose Yes gives up something the user may want
  // (a save without its backup), so that Enter pressed by habit keeps it.
  virtual bool AskYesNo(const AnsiString& text, DefaultButton byDefault = DefaultButton::Yes) = 0;

  // The "Create Symbol" dialog: existing names listed; the entered name trimmed,
  // "" when cancelled.
  virtual void SymbolBegin() = 0;
  virtual void SymbolAdd(const AnsiString& existingName) = 0;
  virtual AnsiString SymbolRun(const AnsiString& proposedName) = 0;

  virtual void ShowAbout(const AnsiString& text, const AnsiString& second) = 0;
  // The configuration dialog; true when cancelled.
  virtual bool ShowConfigure(bool defaults) = 0;
  virtual void ShowTips() = 0;
  virtual void ShowPrint(int mode, double x1, double y1, double x2, double y2) = 0;
  virtual void ShowPrinterSetup() = 0;
  virtual void RunCalculator() = 0;
  virtual void ShowLayers() = 0;
  // 0 cancelled, 1 "Continue", 2 "Done/Closed", 3 "Done/Open".
  virtual int AskSeamAllowance(double& distance, bool inches) = 0;
  // "" = cancelled.
  virtual AnsiString AskFont(const AnsiString& currentName) = 0;
  virtual bool AskPleat(double& depth) = 0;
  virtual bool AskResizeMacro() = 0;
  virtual bool AskInsert(InsertDataType& data) = 0;
  virtual DrawColor AskColor(const DrawColor& current, bool offerLayerColor) = 0;
  virtual PatternType AskFillPattern(const DrawColor& color, const PatternType& current) = 0;
  virtual int AskLineStyle(const DrawColor& color, int currentStyle) = 0;
  // The edited table, "" when cancelled.
  virtual AnsiString AskMeasurementTable(const AnsiString& tablePath) = 0;
  virtual void ShowDigitizerButtons(bool& cancelled) = 0;
  // No marker report is produced.
  virtual void ShowMarkerReport(int value) = 0;
  virtual void PrintMarkerReport(int value) = 0;
  virtual void EditGradingArrow(bool& cancelled, PointClass* point) = 0;
  // Lets the user reorder a list: true and the new order when accepted.
  virtual void OrderBegin(const AnsiString& title) = 0;
  virtual void OrderAdd(const AnsiString& item) = 0;
  virtual bool OrderRun(std::vector<AnsiString>& items) = 0;
  // Applies a POLY option word ("Done", "Line", "Cancel", ...) and records it.
  virtual void PolyMenuOption(const AnsiString& word) = 0;
};

// The one dialog service; null until the entry function makes it.
extern DialogAbs* DialogService;

// Takes what the last save dialog chose for `path`: true and the choice when it
// named that file. The choice is forgotten either way, so it goes with one save.
bool TakeChosenDescription(const AnsiString& path, ChosenDescription& chosen);
