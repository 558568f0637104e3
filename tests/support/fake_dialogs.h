#pragma once
// A dialog service for tests: every answer comes from a scripted queue that the test
// fills, and everything shown is recorded in `shown` as one text per dialog
// ("Inform File not found|Vestrel", "List Which object: a, No Name", ...). With an
// empty queue a dialog answers as if cancelled.
#include <deque>
#include <string>
#include <vector>

#include "core/dialog_abs.h"
#include "core/dialog_replay.h"

class ObjectClass;

namespace testsupport {

class FakeDialogs : public DialogAbs {
 public:
  // A scripted value dialog: accepted or not, and the values it writes back to the
  // bound text and number rows (in row order; rows beyond the script keep theirs).
  struct ValueAnswer {
    bool accept = true;
    std::vector<AnsiString> texts;
    std::vector<double> numbers;
  };
  // A list answer meaning "OK on the preselected item".
  static constexpr int kListPreselected = -1000;

  std::deque<int> yesNoCancelAnswers;  // 1, 0, -1
  std::deque<bool> yesNoAnswers;
  std::deque<AnsiString> fileAnswers;  // save, open and picture dialogs alike
  // A save dialog answered with a path hands back the description it was given as
  // the one chosen (its lines joined by CR LF), as the program's own dialog does
  // when the user leaves it as shown.
  bool handBackDescription = false;
  std::deque<int> listAnswers;         // 1-based item, 0 cancel, kListPreselected
  std::deque<ValueAnswer> valueAnswers;
  std::deque<AnsiString> textAnswers;  // symbol, font and measurement-table dialogs
  std::deque<bool> confirmAnswers;     // configure (true = cancelled), pleat, insert, order
  std::deque<int> seamAllowanceAnswers;
  std::deque<std::vector<AnsiString>> orderAnswers;  // new orders of OrderRun
  // Colours chosen in the colour dialog; with none left it answers the colour it
  // was opened with, as a cancelled one does.
  std::deque<DrawColor> colorAnswers;
  // A choice in the insert dialog: what it writes into the record. With none left
  // the dialog answers from confirmAnswers and writes nothing.
  struct InsertAnswer {
    int kind = 0;
    AnsiString name;
    std::vector<ObjectClass*> objects;
    int offsetX = 0;
    int offsetY = 0;
  };
  std::deque<InsertAnswer> insertAnswers;

  // What was shown, one entry per dialog or message.
  std::vector<std::string> shown;
  // The list being built and the value dialog's rows, for tests that look inside.
  std::string listTitle;
  std::vector<AnsiString> listItems;
  int listPreselect = -1;
  std::string valueCaption;
  std::vector<std::pair<AnsiString, AnsiString*>> valueTexts;
  std::vector<std::pair<AnsiString, double*>> valueNumbers;
  // Every row of the value dialog in the order it was added.
  dialog_replay::ValueRows valueRows;
  // The values the number rows offered when the last value dialog was shown (the
  // bound variables may be gone by the time a test looks).
  std::vector<double> offeredNumbers;
  std::vector<AnsiString> polyOptions;

  bool AskDxfUnits(int& unitIndex, double& unitsPerInch, bool& askAgain,
                   AnsiString& script) override;
  void PopupPolyMenu(int screenX, int screenY) override;
  void ShowHelp(int topic) override { shown.push_back("Help " + std::to_string(topic)); }
  int ShowPictureLibrary() override {
    shown.push_back("PictureLibrary");
    return 0;
  }
  AnsiString AskSaveFile(VesDirType& record, const AnsiString& text,
                         const AnsiString& proposedName) override;
  AnsiString AskOpenFile(VesDirType& record, const AnsiString& name) override;
  AnsiString AskPictureFile() override;
  void ListBegin(const AnsiString& title) override;
  void ListAdd(const AnsiString& item) override { listItems.push_back(item); }
  // Calls ListHighlight with the preselected item's number before answering.
  int ListRun() override;
  void ListSetIndex(int index) override { listPreselect = index; }
  void DialogBegin(const AnsiString& caption) override;
  void DialogAddString(const AnsiString& label, AnsiString& text) override {
    valueTexts.emplace_back(label, &text);
    valueRows.push_back({label, &text, nullptr});
  }
  void DialogAddDouble(const AnsiString& label, double& value) override {
    valueNumbers.emplace_back(label, &value);
    valueRows.push_back({label, nullptr, &value});
  }
  bool DialogRun() override;
  void Inform(const AnsiString& text, const AnsiString& caption) override {
    shown.push_back("Inform " + text + "|" + caption);
  }
  void ReportError(const AnsiString& text) override { shown.push_back("Error " + text); }
  int AskYesNoCancel(const AnsiString& text) override;
  // Shown as "YesNo <text>", or "YesNo [No] <text>" with No as the default.
  bool AskYesNo(const AnsiString& text, DefaultButton byDefault = DefaultButton::Yes) override;
  void SymbolBegin() override { listItems.clear(); }
  void SymbolAdd(const AnsiString& existingName) override { listItems.push_back(existingName); }
  AnsiString SymbolRun(const AnsiString& proposedName) override;
  void ShowAbout(const AnsiString& text, const AnsiString& second) override {
    shown.push_back("About " + text + "|" + second);
  }
  bool ShowConfigure(bool defaults) override;
  void ShowTips() override { shown.push_back("Tips"); }
  void ShowPrint(int mode, double x1, double y1, double x2, double y2) override;
  void ShowPrinterSetup() override { shown.push_back("PrinterSetup"); }
  void RunCalculator() override { shown.push_back("Calculator"); }
  void ShowLayers() override { shown.push_back("Layers"); }
  int AskSeamAllowance(double& distance, bool inches) override;
  AnsiString AskFont(const AnsiString& currentName) override;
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
  void OrderAdd(const AnsiString& item) override { listItems.push_back(item); }
  bool OrderRun(std::vector<AnsiString>& items) override;
  void PolyMenuOption(const AnsiString& word) override;

 private:
  bool NextConfirm();
  AnsiString NextText();
};

// Fake dialogs installed as the program's dialog service while the guard lives.
struct ScopedFakeDialogs : FakeDialogs {
  ScopedFakeDialogs() : previous_(DialogService) { DialogService = this; }
  ~ScopedFakeDialogs() override { DialogService = previous_; }
  ScopedFakeDialogs(const ScopedFakeDialogs&) = delete;
  ScopedFakeDialogs& operator=(const ScopedFakeDialogs&) = delete;

 private:
  DialogAbs* previous_;
};

}  // namespace testsupport
