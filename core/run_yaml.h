#pragma once
// runYaml: replays a run file, a command log the recorder wrote, one entry per
// call of ReplayStep. Each entry's command is started and driven through its
// recorded selections, inputs and dialog answers, all within the one call.
//
// A run file is outside input that people edit by hand, so the replay trusts none
// of it: a record that cannot be fed (a bad number, a selection that names nothing,
// a command still waiting when its records are used up, a state the replay cannot
// drive) cancels the running command, prints a message naming the entry and ends
// the replay. Every record is consumed at most once, so a step always ends.
// Records the replay does not use ("ResizeData", the macro records of a command
// entry) are passed over; an entry whose command cannot start is passed over.
// A command the user started inside another is in the outer command's entry: a
// "Command" input record starts it there, nested, and the records after it feed it
// until it ends, or until a "Cancel" record cancels it.
//
// The macro side is reached through MacroHooks, which the program's entry function
// connects to the macro host's replay lists; unset hooks take nothing.
//
// One instance (RunYaml); user-interface thread only.
#include <functional>
#include <memory>
#include <vector>

#include "foundation/yaml_node.h"
#include "platform/ansi_string.h"

class TFunction;
class Yaml;

class runYaml {
 public:
  // The macro host's side of a replayed "Macro" entry.
  struct MacroReplayHooks {
    // Switches the macro replay mode on.
    std::function<void()> Begin;
    // Appends one recorded "Macro Style" answer, and one "Macro Measure" row.
    std::function<void(int)> AddStyle;
    std::function<void(const std::vector<double>&)> AddMeasure;
    // Whether the macro replay mode is still on.
    std::function<bool()> Active;
  };

  runYaml();
  ~runYaml();
  runYaml(const runYaml&) = delete;
  runYaml& operator=(const runYaml&) = delete;

  // Loads the run file (a missing or unreadable file gives no entries) and starts
  // the replay at its first entry. A replay loaded before is dropped.
  void LoadReplay(const AnsiString& path);
  // Replays one entry. True when an entry was replayed; false when nothing was: no
  // run file is loaded, or the loaded run has no entry left or has stopped. The idle
  // timer slows down on false, so an idle program without a run file sleeps.
  bool ReplayStep();
  // Forgets the run file and the macro hooks: as before any load.
  void Unload();
  // Feeds the next recorded input of the current entry.
  void ReplayInputs(const AnsiString& step, int& inputCounter);
  // Feeds the next selection record of selection step "1"-"3" not yet replayed.
  void ReplaySelections(const AnsiString& step);
  void ReplayMacroEntry();
  // Whether the next data dialog is answered from the run file; while a replayed
  // macro runs, every data dialog is.
  bool NextDialogIs(const AnsiString& type);
  // The "Data" of the next recorded dialog, and the counter moves on; null when
  // the records are used up (the dialog then fails with ReportFailure).
  pYamlNode NextDialogData();

  // The trimmed text as a finite decimal number with '.' as the separator; false,
  // leaving `value` alone, for anything else (an out-of-range number included).
  static bool ReadNumber(const AnsiString& text, double& value);
  static bool IsPointSelectionType(const AnsiString& text);
  static bool IsObjectSelectionType(const AnsiString& text);

  // Ends the replay with the message (the entry's number and command name put
  // before it); the step cancels the running command and then prints it.
  void ReportFailure(const AnsiString& text);
  // The message the replay stopped with; "" while it has not failed.
  const AnsiString& FailureText() const { return failure_; }
  bool Loaded() const { return loaded_; }
  int EntryCount() const;

  MacroReplayHooks MacroHooks;

 private:
  // The entry at the index, or null.
  const YamlNode* Entry(int index) const;
  // Prints the failure on the prompt pane once.
  void Announce();
  // Cancels every running command after a failure.
  void CancelRunning();
  // Feeds one record of a selection step; false when it cannot be replayed.
  bool ReplaySelectionRecord(const YamlNode* record, const AnsiString& kind);
  // The index of the first selection record of step "1"-"3" not replayed yet; -1
  // when none is left.
  int NextSelection(const AnsiString& step) const;
  // The current entry's input record at the counter, or null.
  const YamlNode* NextInput(int inputCounter) const;
  // Whether the record is the cancel of the command, a nested one.
  static bool IsCancelOf(const YamlNode* record, TFunction* command);
  // Whether the nested command, waiting in selection step "1"-"3", was cancelled
  // there: the input record is its cancel, and the selection records made before
  // that cancel hold none left for the step.
  bool CancelledWhileSelecting(TFunction* command, const AnsiString& step,
                               const YamlNode* input) const;
  // Ends the nested command as the user's Esc ended it.
  void CancelNested(TFunction* command);

  int dialogCounter_ = 0;
  int entryIndex_ = 0;
  std::unique_ptr<Yaml> document_;
  bool loaded_ = false;
  // The selection records of the current entry already replayed.
  std::vector<bool> selectionsDone_;
  // The last "Macro" entry and its dialog counter, which answer the dialogs of
  // the macro it started.
  int macroEntry_ = -1;
  int macroDialogCounter_ = 0;
  AnsiString failure_;
  bool announced_ = false;
};

// The one replayer.
extern runYaml RunYaml;
