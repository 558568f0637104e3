#pragma once
// CommandLogVr: the recorder that writes the command log, a YAML sequence with one
// map per command the user finished (oldest first). Recording starts when a file
// name is set and never stops.
//
// The log is a file people keep, edit and replay, so each entry is appended to it
// as its command is committed: a YAML sequence stays whole when items are added at
// its end, a crash loses at most the command that was running, and the cost of a
// commit does not grow with the length of the recording.
//
// An entry is appended whole or not at all (a file-size limit, a full disk). The
// first write that fails is said once, on standard error and in the prompt pane
// (nothing stops to ask: the user goes on drafting, a replay goes on), and nothing
// more is written: a later, smaller entry that still fitted would follow a missing
// one, and the log would no longer replay to the drawing. The file thus ends with
// the last entry written, and recording otherwise goes on as before.
//
// Entry layout, in key order: "Command", "Flow", any "CutData", then for a command
// that ended normally "Drawings" {"Begin", "End"}, "Inputs", "Selections",
// "Dialogs", "HiddenObjects", and always "StyleIndexes" last.
//
// "Drawings" holds the whole drawing as the command found it ("Begin") and as it
// left it ("End"), each written by DrawingToYaml without drawing lines. An entry
// thus grows with the drawing, and a commit costs what writing the drawing twice
// costs, however long the log already is.
//
// A command the user starts while another runs (a nested command) writes no entry
// of its own: its work belongs to the entry of the outermost command, which
// records it where it came among that command's inputs. An input record
// {"Type": "Command", "Command": name} marks its start; its inputs, selections
// and dialogs follow in the lists of the entry, in the order they came; when it is
// cancelled, {"Type": "Cancel", "Command": name, "SelectionCount": the number of
// the entry's selection records by then} marks its end (a nested command that
// ends normally needs no mark: the replay sees it end). The replay starts the
// named command at its mark, so it runs nested there as it did here, and cancels
// it at its cancel once the selections made before it are used.
// A command the user cancels writes no entry, and the drawing goes back to what it
// was at its start: its start and end positions too, which its start numbered
// again, so that the drawing is what the replay of the log gives.
// A command can also end without a record (an error handler may end it so): what
// the recorder kept of it is forgotten once it is off the step machine's stack, so
// that a later command of the same name is not taken for it. An entry whose
// command ended that way is dropped.
// The commands a macro runs add nothing of their own.
//
// User-interface thread only.
#include <cstddef>
#include <vector>

#include "core/command_log.h"

class CommandLogVr : public CommandLog {
 public:
  CommandLogVr() = default;
  ~CommandLogVr() override;

  bool IsRecording() override { return !fileName_.empty(); }
  void AddCutData(pYamlStringList data) override;
  // "Error", "Selection One", "Start" ... "Selection Three" for 1-14; "" otherwise.
  AnsiString StateName(int state) override;
  // The number of a state name (exact, case-sensitive); 1 for any other text.
  int StateNumber(const AnsiString& name) override;
  void BeginCommand(TFunction* command) override;
  void CommitCommand(const AnsiString& name) override;
  void AbortCommand(const AnsiString& name) override;
  void AddDrawing(DrawingData* drawing) override;
  void AddAccelerator(int step, const AnsiString& key) override;
  void AddTyped(int step, double x, double y) override;
  void AddSingle(int step, double value) override;
  void AddSelection(int step, SelectType* tool, FuncSelEnum kind) override;
  void EndCommand(DrawingData* drawing) override;
  void BeginDrawing(DrawingData* drawing) override;
  void AddMacroStyle(int index, int value) override;
  void AddMacroFile(const AnsiString& fileName) override;
  void AddDialog(pYamlStringList record) override;
  void AddDialogBox(const AnsiString& dialog, pYamlStringList value) override;
  void AddResizeData(double scaleX, double scaleY, double centreX, double centreY) override;
  void AddPlovisLine(const AnsiString& text) override;
  void AddMouse(int step, SnapType* snap, double x, double y, bool relative) override;
  void AddMacroMeasure(const std::vector<double>& values) override;
  void ClearCommandLists() override;
  void NumberStartPositions() override;
  void NumberEndPositions() override;
  // Sets the log's name and writes the (still empty) log there at once.
  void SetFileName(const AnsiString& fileName) override;
  void AddHiddenObject(const AnsiString& text) override;

  // Lines passed to AddPlovisLine (written nowhere).
  const YamlStringList& PlovisLines() const { return *macroLines_; }

 private:
  // The entry of the running command and its per-command lists.
  struct Frame {
    pYamlStringList entry = NewYamlStringList();
    pYamlStringList inputs = NewYamlStringList();
    // "Begin" (and "End") of the running command as the file holds them.
    AnsiString drawings;
    // The same once the command ended, and the entry's line before which they go
    // (the one after "Drawings").
    AnsiString entryDrawings;
    std::size_t drawingsAt = static_cast<std::size_t>(-1);
    pYamlStringList selections = NewYamlStringList();
    pYamlStringList dialogs = NewYamlStringList();
    int selectionCount = 0;  // records in selections
    // The start and end positions the drawing carried before the command's start
    // numbered it again: per object with points, its two positions, its point and
    // plaid counts, then two positions per point and per plaid point.
    std::vector<int> positionsBefore;
  };

  // A nested command running inside the entry's command.
  struct NestedRun {
    const TFunction* command = nullptr;
    AnsiString name;  // its component name
  };

  // Appends an input record to the running command's inputs.
  void AddInput(const pYamlStringList& record);
  // Forgets the commands that ended without a record: the nested ones no longer
  // running, and the entry when its command is no longer running. A command that
  // starts (`starting`) has ended any earlier run of its own.
  void ForgetEnded(const TFunction* starting = nullptr);
  // When the name is that of a nested command (compared without case), forgets it
  // and any command nested in it and answers its component name; "" otherwise.
  AnsiString EndNested(const AnsiString& name);
  // Ends the running entry.
  void CloseEntry();
  // The current drawing's positions into the list, and back from it when the
  // drawing has the same objects and points again.
  static void KeepPositions(std::vector<int>& kept);
  static void RestorePositions(const std::vector<int>& kept);
  // Starts the log file empty.
  void StartFile();
  // Appends the text at the end of the log file, whole or not at all.
  void AppendToFile(const AnsiString& text);
  // After a failed write: says so once, and nothing more is written.
  void StopWriting(int error);

  AnsiString fileName_;
  // A write of the log failed: it was said, and the log keeps the entries before.
  bool writeFailed_ = false;
  Frame current_;
  bool entryOpen_ = false;
  // The command whose entry is open.
  const TFunction* owner_ = nullptr;
  // The nested commands running inside the entry's command, the innermost last.
  std::vector<NestedRun> nested_;
  // The positions before the last numbering of start positions, which the entry
  // that begins next takes (Frame::positionsBefore).
  std::vector<int> positionsBeforeNumbering_;
  pYamlStringList macroLines_ = NewYamlStringList();
};
