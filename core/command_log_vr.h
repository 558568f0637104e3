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
// Entry layout, in key order: "Command", "Flow", any "CutData", then for a command
// that ended normally "Drawings" {"Begin", "End"}, "Inputs", "Selections",
// "Dialogs", "HiddenObjects", and always "StyleIndexes" last.
//
// "Drawings" holds what the command changed, not the whole drawing: "Begin" the
// objects as they were of those the command changed or removed, "End" the objects
// as they are of those it changed or added, each a drawing map whose "Objects"
// lists those objects in drawing order, with "Symbols" and "Layers" only when the
// command changed them. An entry thus grows with what the command did, not with
// the drawing. (Logs written with whole drawings there replay alike: the replay
// reads no drawings.)
//
// A command started while another runs (a nested command) gets an entry of its
// own: the entry and lists of the command around it are set aside and taken up
// again when the nested command commits or aborts. (The step machine records no
// command nested by the user; macros' commands are not recorded either.)
//
// User-interface thread only.
#include <utility>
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

  // The log's text as the file holds it.
  const AnsiString& DocumentText() const { return document_; }
  // Lines passed to AddPlovisLine (written nowhere).
  const YamlStringList& PlovisLines() const { return *macroLines_; }

 private:
  // A drawing as the log compares it: each object's map with its text, in
  // drawing order, and the symbol and layer maps with theirs.
  struct Snapshot {
    std::vector<std::pair<AnsiString, pYamlStringList>> objects;
    AnsiString symbolsText, layersText;
    pYamlStringList symbols, layers;
    bool taken = false;
  };

  // The entry of one running command and its per-command lists.
  struct Frame {
    pYamlStringList entry = NewYamlStringList();
    pYamlStringList inputs = NewYamlStringList();
    pYamlStringList drawings = NewYamlStringList();
    pYamlStringList selections = NewYamlStringList();
    pYamlStringList dialogs = NewYamlStringList();
    Snapshot begin;  // the drawing when the command started
  };

  static Snapshot TakeSnapshot(const DrawingData* drawing);
  // The "Begin" and "End" maps of what differs between the two drawings.
  static void AddChanges(YamlStringList& drawings, const Snapshot& begin, const Snapshot& end);

  // Appends an input record to the running command's inputs.
  void AddInput(const pYamlStringList& record);
  // Ends the running entry; the entry of an outer command becomes current again.
  void CloseEntry();
  // Starts the log file empty.
  void StartFile() const;
  // Appends the text at the end of the log file.
  void AppendToFile(const AnsiString& text) const;

  AnsiString fileName_;
  AnsiString document_;  // the entries written so far
  Frame current_;
  bool entryOpen_ = false;
  std::vector<Frame> outer_;  // entries of the commands around a nested one
  pYamlStringList macroLines_ = NewYamlStringList();
};
