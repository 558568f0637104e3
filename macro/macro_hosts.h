#pragma once
// The three host interfaces through which the interpreter and its built-ins reach
// the user and the program, and their automatic-answer implementations, which
// answer without a user: default answers, or in a replayed run the answers that
// the command log recorded (RecordedMacroStyles, RecordedMacroMeasures).
//
// Implementations that hand the work to the user-interface thread derive from
// these; every operation is called on the macro thread.
//
// A replayed run never reads past the recorded answers: asking for one more than
// was recorded throws ParserException with a text naming the missing answer, and
// the run ends with that text like a run-time error.
#include <memory>
#include <stdexcept>
#include <vector>

#include "macro/generic_var.h"
#include "model/lists.h"
#include "platform/ansi_string.h"

class ParseMacro;

// A failure that leaves a built-in and ends the run with its message.
class ParserException : public std::runtime_error {
 public:
  explicit ParserException(const AnsiString& message) : std::runtime_error(message) {}
};

using vrArrayString = std::vector<AnsiString>;

// One item of a macro-built dialog.
struct PictureData {
  pGenericVar Variable;  // the variable that receives the value; may be empty
  double Value = 0.0;    // shown as the default, replaced by the edited value
  AnsiString Picture;    // picture file name
  AnsiString Label;      // row label or choice text
};

// The items of the picture dialog or picture input being built, in order.
class PictBlockListType : public TIDoubleListImp<PictureData> {
 public:
  PictBlockListType() : TIDoubleListImp<PictureData>(true) {}
  std::size_t Count() const;
  AnsiString TableName;  // the measurement table whose pictures the items show
};

class MacroGraphicsInterface {
 public:
  virtual ~MacroGraphicsInterface() = default;
  virtual void ShowText(const AnsiString& text) = 0;
  virtual void ShowMessageBox(const AnsiString& text) = 0;
  virtual void Notify(const AnsiString& text) = 0;
  virtual void Notify2(const AnsiString& text) = 0;
  // False when the user cancelled; `values` holds one text per label.
  virtual bool RunDialog(const AnsiString& title, const vrArrayString& labels, vrArrayString& values) = 0;
  virtual int GetPictResult() = 0;
  // The chosen position from 0, -1 when cancelled.
  virtual int ChooseFromList(const AnsiString& title, const vrArrayString& items) = 0;
  virtual int RunPictDialog(const AnsiString& button) = 0;
  virtual int RunPictDialog2(const AnsiString& first, const AnsiString& second) = 0;
  virtual void StartPictDialog(const AnsiString& title) = 0;
  virtual void AddPictItem(const AnsiString& label, const AnsiString& picture) = 0;
  virtual void StartPictureInput(const AnsiString& title) = 0;
  virtual void AddPictureInput(const AnsiString& label, const pGenericVar& variable, double value,
                               const AnsiString& picture) = 0;
  virtual bool RunPictureInput() = 0;

  AnsiString MacroFolder;  // the running macro's folder, with its last separator
};

class SelectType;

class MacroSystemInterface {
 public:
  virtual bool LoadMeasurementTable(ParseMacro& macro, const AnsiString& tableName) = 0;
  virtual bool GetUnitMode() = 0;  // true when metric
  virtual void AskPoint(const AnsiString& prompt, double& x, double& y) = 0;
  virtual void SetPrinterArea(bool on) = 0;
  virtual void SetPrinterOrigin(double x, double y) = 0;
  virtual void GetUserSelection(SelectType* tool) = 0;
  virtual void SetMarkerArea(bool on) = 0;
  virtual bool GetMarkerArea() = 0;
  virtual int GetLanguageIndex() = 0;
  virtual void SetGrid(bool on) = 0;
  virtual void SetOrigin(double x, double y) = 0;
  virtual void SetScale(double scale) = 0;
  virtual void WritePlovis(const AnsiString& text) = 0;

 protected:
  ~MacroSystemInterface() = default;
};

class MacroRunCommandInterface {
 public:
  virtual void RefreshDrawing() = 0;
  virtual void GetResultSelection(SelectType* tool) = 0;
  virtual void PushValue(double value) = 0;
  virtual void PushPoint(double x, double y) = 0;
  virtual void PushText(const AnsiString& text) = 0;
  virtual void PushSelection(SelectType* tool) = 0;
  virtual void RunNamedCommand(const AnsiString& name) = 0;
  virtual void PushUserInput() = 0;

 protected:
  ~MacroRunCommandInterface() = default;
};

// Answers the macro's dialogue without a user: default answers, or the answers of
// a replayed run. Its destruction ends the run's recorded answers: the unused
// ones of both lists are dropped.
class MacroAutoRunGraphics : public MacroGraphicsInterface {
 public:
  MacroAutoRunGraphics() = default;
  ~MacroAutoRunGraphics() override;
  MacroAutoRunGraphics(const MacroAutoRunGraphics&) = delete;
  MacroAutoRunGraphics& operator=(const MacroAutoRunGraphics&) = delete;

  void ShowText(const AnsiString& text) override;
  void ShowMessageBox(const AnsiString&) override {}
  void Notify(const AnsiString&) override {}
  void Notify2(const AnsiString&) override {}
  bool RunDialog(const AnsiString&, const vrArrayString&, vrArrayString&) override { return true; }
  // The next recorded "Macro Style" answer; throws when none is left.
  int GetPictResult() override;
  int ChooseFromList(const AnsiString&, const vrArrayString&) override { return -1; }
  int RunPictDialog(const AnsiString&) override { return 1; }
  int RunPictDialog2(const AnsiString&, const AnsiString&) override { return 1; }
  void StartPictDialog(const AnsiString&) override {}
  void AddPictItem(const AnsiString&, const AnsiString&) override {}
  void StartPictureInput(const AnsiString&) override {}
  void AddPictureInput(const AnsiString& label, const pGenericVar& variable, double value,
                       const AnsiString& picture) override;
  // Assigns the next recorded row to the items' variables; throws when the row
  // is shorter than the item list.
  bool RunPictureInput() override;

  std::vector<AnsiString>* TextLog = nullptr;  // not owned; receives ShowText's texts
  PictBlockListType Items;
  int NextRecordedStyle = 0;
  int StyleAnswerCount = 0;
};

// System services answered without a user: no measurement table is loaded, units
// are inches, no language index, the asked point is (0, 0). The view and display
// switches a macro sets (grid, origin, scale, marker area) are kept in fields for
// whoever ran the macro; the printer settings are not kept.
class MacroAutoRunSystem : public MacroSystemInterface {
 public:
  virtual ~MacroAutoRunSystem() = default;
  bool LoadMeasurementTable(ParseMacro&, const AnsiString&) override { return false; }
  bool GetUnitMode() override { return false; }
  void AskPoint(const AnsiString&, double& x, double& y) override {
    x = 0;
    y = 0;
  }
  void SetPrinterArea(bool) override {}
  void SetPrinterOrigin(double, double) override {}
  void GetUserSelection(SelectType*) override {}
  void SetMarkerArea(bool on) override { MarkerAreaShown = on; }
  bool GetMarkerArea() override { return MarkerAreaShown; }
  int GetLanguageIndex() override { return 0; }
  void SetGrid(bool on) override { GridShown = on; }
  void SetOrigin(double x, double y) override {
    OriginX = x;
    OriginY = y;
  }
  void SetScale(double scale) override { Scale = scale; }
  void WritePlovis(const AnsiString&) override {}

  bool GridShown = false;
  bool MarkerAreaShown = false;
  double OriginX = 0.0;  // inches at the left edge
  double OriginY = 0.0;  // inches at the bottom edge
  double Scale = 0.0;    // pixels per inch; 0 until a macro sets it
};

// Program commands are not run without a user interface; queued inputs are dropped.
class MacroAutoRunCommand : public MacroRunCommandInterface {
 public:
  virtual ~MacroAutoRunCommand() = default;
  void RefreshDrawing() override {}
  void GetResultSelection(SelectType*) override {}
  void PushValue(double) override {}
  void PushPoint(double, double) override {}
  void PushText(const AnsiString&) override {}
  void PushSelection(SelectType*) override {}
  void RunNamedCommand(const AnsiString&) override {}
  void PushUserInput() override {}
};

// ---- Process-wide state of macro runs ----
// Set by "-Plovis": runs leave their results record.
extern bool PlovisMode;
// Set by "-Test" and "-Plovis": the value dialog is accepted unseen.
extern bool MacroTestMode;
// Set while a recorded macro run is replayed: dialogs answer from the records.
extern bool MacroReplayMode;
// The replayed entry's "Macro Style" answers and "Macro Measure" rows, in order.
extern std::vector<int> RecordedMacroStyles;
extern std::vector<std::vector<double>> RecordedMacroMeasures;
