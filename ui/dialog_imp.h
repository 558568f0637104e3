#pragma once
// DialogImp: the dialog service over the window system. The message boxes, the
// questions, the list chooser and the About box are here; the file dialogs, the
// value dialog and the other forms come with their own forms, and until then
// answer as a cancelled dialog would (an empty path, false, the value unchanged).
// Every box holds a mouse-event guard while it is open and shows translated texts.
#include <vector>

#include "core/dialog_abs.h"

class DialogImp : public DialogAbs {
 public:
  bool AskDxfUnits(int& unitIndex, double& unitsPerInch, bool& askAgain,
                   AnsiString& script) override;
  void PopupPolyMenu(int screenX, int screenY) override;
  void ShowHelp(int topic) override;
  int ShowPictureLibrary() override;
  AnsiString AskSaveFile(VesDirType& record, const AnsiString& text,
                         const AnsiString& proposedName) override;
  AnsiString AskOpenFile(VesDirType& record, const AnsiString& name) override;
  AnsiString AskPictureFile() override;

  void ListBegin(const AnsiString& title) override;
  void ListAdd(const AnsiString& item) override;
  // The list in a modal box; the 1-based number of the chosen line, 0 when
  // cancelled. The highlight callback hears of every line the cursor moves to.
  int ListRun() override;
  void ListSetIndex(int index) override;

  void DialogBegin(const AnsiString& caption) override;
  void DialogAddString(const AnsiString& label, AnsiString& text) override;
  void DialogAddDouble(const AnsiString& label, double& value) override;
  bool DialogRun() override;

  void Inform(const AnsiString& text, const AnsiString& caption) override;
  void ReportError(const AnsiString& text) override;
  int AskYesNoCancel(const AnsiString& text) override;
  bool AskYesNo(const AnsiString& text) override;

  void SymbolBegin() override;
  void SymbolAdd(const AnsiString& existingName) override;
  AnsiString SymbolRun(const AnsiString& proposedName) override;

  // The About box, modal.
  void ShowAbout(const AnsiString& text, const AnsiString& second) override;
  bool ShowConfigure(bool defaults) override;
  void ShowTips() override;
  void ShowPrint(int mode, double x1, double y1, double x2, double y2) override;
  void ShowPrinterSetup() override;
  void RunCalculator() override;
  void ShowLayers() override;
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
  void OrderAdd(const AnsiString& item) override;
  bool OrderRun(std::vector<AnsiString>& items) override;
  void PolyMenuOption(const AnsiString& word) override;

 private:
  AnsiString listTitle_;
  std::vector<AnsiString> listItems_;
  int listIndex_ = 0;
};
