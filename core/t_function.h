#pragma once
// TFunction: one user command. A plain object configured by its fields (name, step
// list, when it may run, selection kinds, prompts, flags) and driven by its events,
// which the palettes set as callables. The step machine calls the virtual operations
// below; each fires one event and does nothing else unless said.
//
// Every event takes the command as its sender and all further arguments by
// reference: the three selections and the command's ErrorFlag. A handler that sets
// the error flag ends its step through OnError and ErrorAction. An unassigned event
// is skipped.
//
// Point events (Moving, Input, TypedInput) and SingleInput get copies of the values
// they are handed, so a handler's change of them never reaches the caller.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/command_enums.h"
#include "platform/ansi_string.h"

class BackupType;
class ObjectClass;
class PointClass;
class SelectType;
class TFunction;

// One selection of a running command: its tool, the tool's snapshot and whether the
// clean-up has released them already. Neither pointer is owned here: the step
// machine creates and frees both.
struct SelBackup {
  SelectType* Tool = nullptr;
  BackupType* Backup = nullptr;
  bool Freed = false;
};

using TNotifyEvent = std::function<void(TFunction* sender)>;
using TMyNoInput = std::function<void(TFunction* sender, bool& error)>;
using TSelOneEvent = std::function<void(TFunction* sender, SelBackup& selOne, bool& error)>;
using TSelTwoEvent =
    std::function<void(TFunction* sender, SelBackup& selOne, SelBackup& selTwo, bool& error)>;
using TSelThreeEvent = std::function<void(TFunction* sender, SelBackup& selOne,
                                          SelBackup& selTwo, SelBackup& selThree, bool& error)>;
using TMyMouseEvent =
    std::function<void(TFunction* sender, double& mouseX, double& mouseY, SelBackup& selOne,
                       SelBackup& selTwo, SelBackup& selThree, bool& error)>;
using TSingleEvent = std::function<void(TFunction* sender, double& value, SelBackup& selOne,
                                        SelBackup& selTwo, SelBackup& selThree, bool& error)>;
using TMyAccel =
    std::function<void(TFunction* sender, char& value, bool& processed, bool& error)>;

// What the step machine does after OnError.
enum ErrorActionKind : int {
  eaCancel = 0,      // "*Cancel*", the undo copy is put back
  eaFinishDone = 1,  // finish as if Done
  eaGoOn = 2,        // go on with the step at FlowIndex
  eaEnd = 3,         // pop without clean-up
};

inline constexpr int kFlowStepCount = 10;
inline constexpr int kCommandSlots = 3;
inline constexpr int kScratchCoordinates = 10;

class TFunction {
 public:
  TFunction();
  explicit TFunction(AnsiString name);
  virtual ~TFunction();
  TFunction(const TFunction&) = delete;
  TFunction& operator=(const TFunction&) = delete;

  // The component name: the command's name as registered ("Poly", "Insert").
  // Lookups compare it without case, through CapName.
  AnsiString Name;

  // The command's message lines in English, and their translations line by line
  // (filled from the language file; may be shorter or empty).
  std::vector<AnsiString> Prompts;
  std::vector<AnsiString> PromptLang;
  // Objects that handlers hand to the command; CleanUp deletes them.
  std::vector<std::unique_ptr<ObjectClass>> OwnedObjects;

  bool Repeat = false;           // a click with no running command repeats it
  bool RefreshWhenDone = false;  // repaint the drawing when the command is popped
  bool ChangedWhenDone = false;  // mark the drawing changed at Done
  // Replaces or rebuilds the whole drawing (New, Open, a macro): the user cannot
  // start it inside another command, whose objects would go from under it.
  bool StandsAlone = false;

  // --- Events ---------------------------------------------------------------------
  TNotifyEvent OnCreate;
  TMyNoInput OnCleanUp;
  TMyNoInput OnStart;
  TSelThreeEvent OnDone;
  TSelThreeEvent OnError;
  TMyMouseEvent OnMovingOne, OnInputOne, OnTypedInputOne;
  TSingleEvent OnSingleInputOne;
  TMyAccel OnAccelOne;
  TMyMouseEvent OnMovingTwo, OnInputTwo, OnTypedInputTwo;
  TSingleEvent OnSingleInputTwo;
  TMyAccel OnAccelTwo;
  TMyMouseEvent OnMovingThree, OnInputThree, OnTypedInputThree;
  TSingleEvent OnSingleInputThree;
  TMyAccel OnAccelThree;
  TMyMouseEvent OnMovingFour, OnInputFour, OnTypedInputFour;
  TSingleEvent OnSingleInputFour;
  TMyAccel OnAccelFour;
  TSelOneEvent OnSelOne;
  TSelTwoEvent OnSelTwo;
  TSelThreeEvent OnSelThree;

  // --- Texts ----------------------------------------------------------------------
  // Translated name: shown on the command line and accepted by the lookup.
  AnsiString NameLang;
  // Prompts of the steps. Empty: the built-in text; "*": nothing. StartPrompt has
  // no built-in text. Handlers may keep texts of their own here while they run.
  AnsiString StartPrompt;
  AnsiString MovingOnePrompt, MovingTwoPrompt, MovingThreePrompt, MovingFourPrompt;
  AnsiString DonePrompt;   // in place of "Done"
  AnsiString ErrorPrompt;  // in place of "*Cancel*"
  AnsiString SelOnePrompt, SelTwoPrompt, SelThreePrompt;

  // --- Configuration --------------------------------------------------------------
  TMoveEnumType Flow = fDone;
  FuncOptions Option;
  FuncSelEnum SelOneType = fNone;
  FuncSelEnum SelTwoType = fNone;
  FuncSelEnum SelThreeType = fNone;
  int Help = 0;  // help topic

  // --- Run-time state -------------------------------------------------------------
  // Started by a macro: inputs come from the macro's queue; no undo step and no log
  // entry of its own.
  bool FromMacro = false;
  // Started while another command ran: none of its prompts are printed.
  bool Nested = false;
  // Started by a macro while a command waits under the one that runs the macro.
  // The open undo step is the waiting command's: a cancel takes back only what
  // this command added, as for a command the user started inside another.
  bool OverWaitingCommand = false;
  // For a command the user started inside another, and one OverWaitingCommand:
  // the objects the drawing held when it started, sorted. Any other object the
  // drawing holds at its cancel is its own work, which the cancel takes away: the
  // undo step that would drop it belongs to the command around it.
  std::vector<const ObjectClass*> ObjectsAtStart;
  // For a command started inside another (by the user or a macro): what the
  // commands around it hold of the drawing while they wait, sorted by address.
  // Its selections pick none of these and its clean-up leaves them alone, so that
  // nothing is changed or freed under a waiting command. Null for any other.
  std::shared_ptr<const std::vector<const ObjectClass*>> OuterWork;
  // Scratch for the handlers. Obj[0] is marked as a construction object while the
  // command runs (its flag is cleared at Done); Obj[1] is a temporary object that
  // the clean-up takes out of the drawing and deletes.
  std::array<ObjectClass*, kCommandSlots> Obj{};
  std::array<PointClass*, kCommandSlots> Pt{};
  std::array<double, kScratchCoordinates> X{};
  std::array<double, kScratchCoordinates> Y{};
  SelBackup SelectionOne, SelectionTwo, SelectionThree;
  // The step list; entries Init does not write keep 0 (an error state).
  std::array<int, kFlowStepCount> FlowSteps{};
  // Index of the next entry of FlowSteps; handlers may move it within the list.
  int FlowIndex = 0;
  bool ErrorFlag = false;
  int ErrorAction = eaCancel;
  CommandState State = csNone;
  AnsiString UpperName;  // cache of CapName

  // --- Virtual operations, each firing its event -------------------------------------
  // OnCleanUp, then deletes every object of OwnedObjects.
  virtual void CleanUp();
  // Clears ErrorFlag, then OnStart.
  virtual void Start();
  virtual void Done();
  // OnCreate, then Init.
  virtual void Create();
  virtual void Error();
  virtual void SelOne();
  virtual void SelTwo();
  virtual void SelThree();
  virtual void MovingOne(double x, double y);
  virtual void InputOne(double x, double y);
  virtual void TypedInputOne(double x, double y);
  // False without a handler (nothing fired); otherwise fires it and answers true.
  virtual bool SingleInputOne(double value);
  // Fires with a copy of the key and the caller's processed flag.
  virtual void AccelOne(char key, bool& processed);
  virtual void MovingTwo(double x, double y);
  virtual void InputTwo(double x, double y);
  virtual void TypedInputTwo(double x, double y);
  virtual bool SingleInputTwo(double value);
  virtual void AccelTwo(char key, bool& processed);
  virtual void MovingThree(double x, double y);
  virtual void InputThree(double x, double y);
  virtual void TypedInputThree(double x, double y);
  virtual bool SingleInputThree(double value);
  virtual void AccelThree(char key, bool& processed);
  virtual void MovingFour(double x, double y);
  virtual void InputFour(double x, double y);
  virtual void TypedInputFour(double x, double y);
  virtual bool SingleInputFour(double value);
  virtual void AccelFour(char key, bool& processed);

  // The same operations for input step n (1-4), for callers that hold the step as a
  // number; any other n does nothing (SingleInput answers false, HasTypedInput false).
  void Moving(int n, double x, double y);
  void Input(int n, double x, double y);
  void TypedInput(int n, double x, double y);
  bool SingleInput(int n, double value);
  void Accel(int n, char key, bool& processed);
  bool HasTypedInput(int n) const;

  // Builds FlowSteps from Flow; State = Start, FlowIndex = 0, ErrorAction = 0 and
  // Obj[0], Obj[1] = null. ErrorFlag is left alone (Start clears it).
  void Init();
  // The component name upper-cased, cached in UpperName on first use: the form
  // every comparison of command names uses.
  const AnsiString& CapName();

  // The step-list builders, one per Flow; Init picks one. fDone and any value outside
  // the enumeration build `done`.
  void done();
  void move();
  void move_move();
  void move_move_move();
  void move_move_move_move();
  void sel();
  void sel_move();
  void sel_move_move();
  void sel_move_move_move();
  void sel_sel();
  void sel_sel_sel();
  // Three parts, each ending in Done; the resize handlers move FlowIndex between them.
  void sel_move_expand_resize();

  void SetLines(const std::vector<AnsiString>& lines) { Prompts = lines; }
  void SetLangLines(const std::vector<AnsiString>& lines) { PromptLang = lines; }
  void SetMoveEnum(TMoveEnumType flow) { Flow = flow; }
  void SetFuncOptions(FuncOptions options) { Option = options; }

 private:
  void SetSteps(std::initializer_list<int> steps);
  void FireMouse(const TMyMouseEvent& event, double x, double y);
  bool FireSingle(const TSingleEvent& event, double value);
  void FireAccel(const TMyAccel& event, char key, bool& processed);
};
