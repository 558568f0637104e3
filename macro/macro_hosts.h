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
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "macro/generic_var.h"
#include "model/lists.h"
#include "platform/ansi_string.h"

class DrawingData;
class ObjectClass;
class ParseMacro;
class PointClass;
class SelectType;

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

// The selection tools that one run made with newselection. A selection value holds
// a plain pointer to its tool and may be copied freely, so the tools are owned here
// for the whole run: a released tool (deselect, erase) is emptied and kept until the
// run ends, so that no later tool takes its address and a stale value reads as
// released instead of reaching another selection. At the end of the run every tool
// is freed; items whose objects left the drawing are forgotten without being
// touched. Queued inputs that name a released or freed tool stay in the queue as
// empty selections. Used by the macro thread only, while the user-interface thread
// leaves the drawing alone.
class MacroSelectionList {
 public:
  MacroSelectionList();
  ~MacroSelectionList();
  MacroSelectionList(const MacroSelectionList&) = delete;
  MacroSelectionList& operator=(const MacroSelectionList&) = delete;

  // Takes the tool over; `kind` is its FuncSelEnum value. Returns the tool.
  SelectType* Add(std::unique_ptr<SelectType> tool, int kind);
  // The tool when this run made it and has not released it; else null.
  SelectType* Live(const SelectType* tool) const;
  // The FuncSelEnum value a live tool was made with; 0 for any other pointer.
  int KindOf(const SelectType* tool) const;
  // Unpicks every item of a live tool and marks it released; nothing otherwise.
  void Release(SelectType* tool);
  // Forgets the items of a live tool without touching them (their objects or points
  // are being deleted) and marks it released.
  void Retire(SelectType* tool);
  // Drops, from every live tool, the items whose object is no longer in the
  // drawing or whose point is no longer one of its object's points or plaid points.
  void ForgetMissingItems();

 private:
  struct Entry;
  std::vector<std::unique_ptr<Entry>> entries_;
};

// Whether an object is in the current drawing, and whether a point is an outline or
// plaid point of an object there. Built once, asked many times.
class DrawingMembership {
 public:
  DrawingMembership();
  bool HasObject(const ObjectClass* object) const;
  bool HasPoint(const PointClass* point) const;

 private:
  std::vector<const void*> objects_;  // sorted
  std::vector<const void*> points_;   // sorted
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

  // The selections of the run that uses this host.
  MacroSelectionList Selections;

 protected:
  ~MacroRunCommandInterface() = default;
};

// Answers the macro's dialogue without a user: default answers, or the answers of
// a replayed run. Its destruction ends the run's recorded answers: the unused
// ones of both lists are dropped.
//
// A headless run may also be given a script of answers, one list per kind of
// dialog; an answer is taken when its dialog comes up, and the host then acts as
// the user-interface host does for a user who answered so: it writes the answer
// back, notes a confirmed picture choice or picture input in the drawing's notes,
// and empties the picture item list. A cancelled dialog leaves the notes alone. A
// dialog whose list is empty gets the default answer listed per operation. Every
// dialog answered from the script is described in Shown.
class MacroAutoRunGraphics : public MacroGraphicsInterface {
 public:
  MacroAutoRunGraphics() = default;
  ~MacroAutoRunGraphics() override;
  MacroAutoRunGraphics(const MacroAutoRunGraphics&) = delete;
  MacroAutoRunGraphics& operator=(const MacroAutoRunGraphics&) = delete;

  void ShowText(const AnsiString& text) override;
  // Described in Shown ("Message " + text).
  void ShowMessageBox(const AnsiString& text) override;
  void Notify(const AnsiString&) override {}
  void Notify2(const AnsiString&) override {}
  // Default: confirmed, values unchanged.
  bool RunDialog(const AnsiString& title, const vrArrayString& labels, vrArrayString& values) override;
  // In a replayed run, or when no picture dialog was answered from the script, the
  // next recorded "Macro Style" answer (throws when none is left); otherwise the
  // option chosen in the last picture dialog, -1 when it was cancelled.
  int GetPictResult() override;
  // Default: -1 (cancelled).
  int ChooseFromList(const AnsiString& title, const vrArrayString& items) override;
  // In a replayed run 1 at once, as also by default.
  int RunPictDialog(const AnsiString& button) override;
  int RunPictDialog2(const AnsiString& first, const AnsiString& second) override;
  void StartPictDialog(const AnsiString& title) override { Title = title; }
  // Adds nothing in a replayed run.
  void AddPictItem(const AnsiString& label, const AnsiString& picture) override;
  void StartPictureInput(const AnsiString& title) override { Title = title; }
  void AddPictureInput(const AnsiString& label, const pGenericVar& variable, double value,
                       const AnsiString& picture) override;
  // Assigns the next recorded row to the items' variables; throws when the row
  // is shorter than the item list, or when a replayed run has no row left. With
  // "-Test" (no recorded row): confirmed at once, variables unchanged.
  bool RunPictureInput() override;

  std::vector<AnsiString>* TextLog = nullptr;  // not owned; receives ShowText's texts
  PictBlockListType Items;
  AnsiString Title;  // of the next picture dialog or picture input
  int NextRecordedStyle = 0;
  int StyleAnswerCount = 0;
  int StyleIndex = -1;  // the option chosen in the last scripted picture dialog

  // ---- The script ----
  // Field dialogs: the edited texts, or nothing for Cancel.
  std::deque<std::optional<vrArrayString>> DialogAnswers;
  // List dialogs: the 0-based entry, -1 for Cancel.
  std::deque<int> ListAnswers;
  // Picture dialogs: the button (0, 1, or -1 for Cancel) and the chosen option.
  struct PictAnswer {
    int button = 0;
    int option = 0;
  };
  std::deque<PictAnswer> PictAnswers;
  // Picture inputs: one edited text per row, or nothing for Cancel.
  std::deque<std::optional<vrArrayString>> PictureInputAnswers;
  // The dialogs answered from the script, in order.
  std::vector<AnsiString> Shown;

 private:
  int ScriptedPictDialog(const AnsiString& buttons);
  bool scriptedStyle_ = false;  // the last picture dialog was answered from the script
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
  // The two display flags are the drawing's too, as in the program.
  void SetMarkerArea(bool on) override;
  bool GetMarkerArea() override { return MarkerAreaShown; }
  int GetLanguageIndex() override { return 0; }
  void SetGrid(bool on) override;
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

// Runs program commands without a user interface: queued inputs go to the
// program's input queue, and a command runs at once through the step machine of
// the system object (nothing runs while there is none). Just before it starts, a
// copy of the drawing is kept as the snapshot that GetResultSelection compares
// with. While the command runs it is fed one pointer event at a time as long as
// the queue has input it takes; when it waits for the user (an empty queue, a
// user-input entry, a selection step), UserTurn is asked to play the user, and
// without one, or when it does nothing, the command is cancelled as the selecting
// menu's "Cancel Command" does (a command whose error handler refuses a few
// cancels is left running).
class MacroAutoRunCommand : public MacroRunCommandInterface {
 public:
  MacroAutoRunCommand();
  virtual ~MacroAutoRunCommand();
  MacroAutoRunCommand(const MacroAutoRunCommand&) = delete;
  MacroAutoRunCommand& operator=(const MacroAutoRunCommand&) = delete;

  void RefreshDrawing() override;
  // Nothing before the first command of this host.
  void GetResultSelection(SelectType* tool) override;
  void PushValue(double value) override;
  void PushPoint(double x, double y) override;
  void PushText(const AnsiString& text) override;
  void PushSelection(SelectType* tool) override;
  void RunNamedCommand(const AnsiString& name) override;
  void PushUserInput() override;

  // Plays the user while a started command waits for one; answers whether it gave
  // the command any input.
  std::function<bool()> UserTurn;
  std::unique_ptr<DrawingData> Snapshot;  // the drawing before the last command
  int Refreshes = 0;                      // repaints asked for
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
