#pragma once
// The host interfaces of a macro run in the program: they hand whatever needs the
// user or the window system to the user-interface thread through the hand-off
// record (macro_thread.h) and wait for the answer. One object of each per run,
// made by the macro thread; every operation runs on the macro thread.
//
// What they change directly (the drawing's display flags, the command recorder,
// the input queue, macro variables) they change while the user-interface thread
// leaves those alone: SystemAbstract::MacroRunning is set while the worker
// computes.
#include "macro/macro_hosts.h"

class ParseMacro;

// The dialogue with the user. A replayed run answers as the automatic host does;
// "-Test" accepts the first run's value dialog unseen. Its destruction ends both
// modes, so they hold for one run.
class BorlandGraphicsClass : public MacroAutoRunGraphics {
 public:
  BorlandGraphicsClass() = default;
  ~BorlandGraphicsClass() override;

  void ShowText(const AnsiString& text) override;
  void ShowMessageBox(const AnsiString& text) override;
  void Notify(const AnsiString& text) override;
  void Notify2(const AnsiString& text) override;
  // The dialog holds ten rows: later labels keep their values.
  bool RunDialog(const AnsiString& title, const vrArrayString& labels, vrArrayString& values) override;
  // Records "Macro Style" with the run's running index and the last choice.
  int GetPictResult() override;
  int ChooseFromList(const AnsiString& title, const vrArrayString& items) override;
  int RunPictDialog(const AnsiString& button) override;
  int RunPictDialog2(const AnsiString& first, const AnsiString& second) override;
  void StartPictDialog(const AnsiString& title) override;
  void StartPictureInput(const AnsiString& title) override;
  // On OK records "Macro Measure" with the edited values and assigns them.
  bool RunPictureInput() override;

 private:
  int PostStyleChoice();
};

class BorlandSystemInterface : public MacroSystemInterface {
 public:
  virtual ~BorlandSystemInterface() = default;
  bool LoadMeasurementTable(ParseMacro& macro, const AnsiString& tableName) override;
  bool GetUnitMode() override;
  // The snapped cursor after the user clicked on the drawing or pressed Enter.
  void AskPoint(const AnsiString& prompt, double& x, double& y) override;
  void SetPrinterArea(bool) override {}
  void SetPrinterOrigin(double, double) override {}
  void GetUserSelection(SelectType* tool) override;
  void SetMarkerArea(bool on) override;
  bool GetMarkerArea() override;
  int GetLanguageIndex() override;
  void SetGrid(bool on) override;
  void SetOrigin(double x, double y) override;
  void SetScale(double scale) override;
  void WritePlovis(const AnsiString& text) override;
};

class BorlandRunCommand : public MacroRunCommandInterface {
 public:
  BorlandRunCommand();
  virtual ~BorlandRunCommand();
  BorlandRunCommand(const BorlandRunCommand&) = delete;
  BorlandRunCommand& operator=(const BorlandRunCommand&) = delete;
  void RefreshDrawing() override;
  // Adds the objects that the last program command made (those of the drawing
  // with no equal in MacroInterface.DrawingSnapshot), in drawing order; nothing
  // when no command has run yet.
  void GetResultSelection(SelectType* tool) override;
  void PushValue(double value) override;
  void PushPoint(double x, double y) override;
  void PushText(const AnsiString&) override {}
  void PushSelection(SelectType* tool) override;
  // Returns when the command has ended, was cancelled or was refused.
  void RunNamedCommand(const AnsiString& name) override;
  void PushUserInput() override;
};

// Loads a measurement table the user picks into the macro's variables: each
// measurement's text names a variable, "name[i]" its element i; values arrive in
// display units. False, and nothing changed, while a log is recorded or replayed,
// without the "MEAS" command, when no file was chosen, or when the table's name is
// not `tableName` (compared with case; the user is told).
bool LoadMacroMeasurements(ParseMacro& macro, const AnsiString& tableName);
