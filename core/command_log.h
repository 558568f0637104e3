#pragma once
// CommandLog: the command recorder as the rest of the program calls it. This base
// records nothing: every operation does nothing and answers false, "" or 0, and a
// YAML value handed to it is only released. The recording implementation derives
// from it; the system object holds one recorder for its whole life.
#include <vector>

#include "core/command_enums.h"
#include "foundation/yaml_writer.h"
#include "platform/ansi_string.h"

class DrawingData;
class SelectType;
class SnapType;
class TFunction;

class CommandLog {
 public:
  CommandLog() = default;
  // The recording implementation writes its log file here.
  virtual ~CommandLog() = default;
  CommandLog(const CommandLog&) = delete;
  CommandLog& operator=(const CommandLog&) = delete;

  // True while a log file is recorded (a file name is set).
  virtual bool IsRecording() { return false; }
  // A map of the cut-and-join engine, kept under "CutData" of the running entry.
  virtual void AddCutData(pYamlStringList /*data*/) {}
  // The name of a command state ("Start", "Moving One" ...), and back.
  virtual AnsiString StateName(int /*state*/) { return AnsiString(); }
  virtual int StateNumber(const AnsiString& /*name*/) { return 0; }
  virtual void BeginCommand(TFunction* /*command*/) {}
  virtual void CommitCommand(const AnsiString& /*name*/) {}
  virtual void AbortCommand(const AnsiString& /*name*/) {}
  virtual void AddDrawing(DrawingData* /*drawing*/) {}
  // Inputs of step 1-4 of the running command.
  virtual void AddAccelerator(int /*step*/, const AnsiString& /*key*/) {}
  virtual void AddTyped(int /*step*/, double /*x*/, double /*y*/) {}
  virtual void AddSingle(int /*step*/, double /*value*/) {}
  // The selection of selection step 1-3.
  virtual void AddSelection(int /*step*/, SelectType* /*tool*/, FuncSelEnum /*kind*/) {}
  virtual void EndCommand(DrawingData* /*drawing*/) {}
  virtual void BeginDrawing(DrawingData* /*drawing*/) {}
  virtual void AddMacroStyle(int /*index*/, int /*value*/) {}
  virtual void AddMacroFile(const AnsiString& /*fileName*/) {}
  virtual void AddDialog(pYamlStringList /*record*/) {}
  virtual void AddDialogBox(const AnsiString& /*dialog*/, pYamlStringList /*value*/) {}
  virtual void AddResizeData(double /*scaleX*/, double /*scaleY*/, double /*centreX*/,
                             double /*centreY*/) {}
  // A line from the macro built-in "plovis_write".
  virtual void AddPlovisLine(const AnsiString& /*text*/) {}
  virtual void AddMouse(int /*step*/, SnapType* /*snap*/, double /*x*/, double /*y*/,
                        bool /*relative*/) {}
  virtual void AddMacroMeasure(const std::vector<double>& /*values*/) {}
  virtual void ClearCommandLists() {}
  // Number the current drawing's objects and points before and after a command.
  virtual void NumberStartPositions() {}
  virtual void NumberEndPositions() {}
  // Sets the log file's name; recording starts.
  virtual void SetFileName(const AnsiString& /*fileName*/) {}
  // While recording, a name for the running entry's "HiddenObjects".
  virtual void AddHiddenObject(const AnsiString& /*text*/) {}

  // Texts a finished macro run hands over: written as "StyleIndexes" and
  // "HiddenObjects" of the command entry.
  pYamlStringList StyleIndexes = NewYamlStringList();
  pYamlStringList HiddenObjects = NewYamlStringList();
};

// A number as the log writes it: the shortest text of at least 15 significant
// digits that reads back as the same double. A replay must feed the very values
// the user gave: an outline's turning side, a snap or a crossing can hang on the
// last bit of a point the pointer placed between two pixels.
AnsiString LogNumberText(double value);
