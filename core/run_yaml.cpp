// The replay of run files: one command-log entry per ReplayStep.
#include "core/run_yaml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/dialog_abs.h"
#include "core/poly_options.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "foundation/yaml_reader.h"
#include "model/current_drawing.h"
#include "model/drawing.h"

runYaml RunYaml;

namespace {

// Reading the tree without changing it: a run file may hold anything.
const YamlNode* Get(const YamlNode* map, std::string_view key) {
  if (!map || map->Kind() != YamlNode::Map) return nullptr;
  const pYamlNode* child = map->Children().Find(key);
  return child ? child->get() : nullptr;
}

// The text of a scalar; "" for anything else.
AnsiString Text(const YamlNode* node) {
  if (!node || node->Kind() != YamlNode::Scalar) return AnsiString();
  return node->Text().str();
}

AnsiString Text(const YamlNode* map, std::string_view key) { return Text(Get(map, key)); }

// The items of a sequence; none for anything else (an empty list reads as an
// empty scalar).
const YamlNodeVector* Items(const YamlNode* node) {
  if (!node || node->Kind() != YamlNode::Sequence) return nullptr;
  return &node->Items();
}

bool Number(const YamlNode* map, std::string_view key, double& value) {
  return runYaml::ReadNumber(Text(map, key), value);
}

bool Integer(const AnsiString& text, int& value) {
  const AnsiString trimmed = TrimText(text);
  const char* end = trimmed.data() + trimmed.size();
  auto [at, error] = std::from_chars(trimmed.data(), end, value);
  return !trimmed.empty() && error == std::errc() && at == end;
}

// "1"-"3" for a selection state; "" for any other.
AnsiString SelectionStepText(int state) {
  switch (state) {
    case csSelectionOne: return "1";
    case csSelectionTwo: return "2";
    case csSelectionThree: return "3";
    default: return AnsiString();
  }
}

int StepNumber(int state) {
  switch (state) {
    case csMovingOne: case csInputOne: return 1;
    case csMovingTwo: case csInputTwo: return 2;
    case csMovingThree: case csInputThree: return 3;
    case csMovingFour: case csInputFour: return 4;
    default: return 0;
  }
}

}  // namespace

runYaml::runYaml() = default;
runYaml::~runYaml() = default;

void runYaml::LoadReplay(const AnsiString& path) {
  const MacroReplayHooks hooks = MacroHooks;
  Unload();
  MacroHooks = hooks;
  document_ = std::make_unique<Yaml>();
  loaded_ = true;
  try {
    document_->LoadFile(path);
  } catch (const std::exception& error) {
    // A file the reader cannot make sense of holds no entries.
    document_ = std::make_unique<Yaml>();
    failure_ = AnsiString("The run file cannot be read: ") + error.what();
    Announce();
  }
}

void runYaml::Unload() {
  document_.reset();
  loaded_ = false;
  entryIndex_ = 0;
  dialogCounter_ = 0;
  macroEntry_ = -1;
  macroDialogCounter_ = 0;
  selectionsDone_.clear();
  failure_.clear();
  announced_ = false;
  MacroHooks = MacroReplayHooks{};
}

int runYaml::EntryCount() const {
  if (!document_) return 0;
  return document_->Root()->SequenceSize();
}

const YamlNode* runYaml::Entry(int index) const {
  if (index < 0 || index >= EntryCount()) return nullptr;
  return document_->Root()->Items()[static_cast<std::size_t>(index)].get();
}

bool runYaml::ReadNumber(const AnsiString& text, double& value) {
  // A number beyond the range of a double reads as infinite: such a point or value
  // would be written into the drawing as a text that no reader takes back.
  double read = 0.0;
  if (!ParseNumber(TrimText(text), read) || !std::isfinite(read)) return false;
  value = read;
  return true;
}

bool runYaml::IsPointSelectionType(const AnsiString& text) {
  return text == "Point" || text == "One Point";
}

bool runYaml::IsObjectSelectionType(const AnsiString& text) {
  return text == "Object" || text == "One Object" || text == "One Group" ||
         text == "One Marker Piece" || text == "Object Without Group";
}

void runYaml::ReportFailure(const AnsiString& text) {
  if (!failure_.empty()) return;
  const AnsiString command = Text(Entry(entryIndex_), "Command");
  failure_ = "Replay stopped at entry " + std::to_string(entryIndex_ + 1) + " (" +
             (command.empty() ? AnsiString("no command") : command) + "): " + text;
  announced_ = false;
}

void runYaml::Announce() {
  if (failure_.empty() || announced_) return;
  announced_ = true;
  if (SystemObject) SystemObject->PrintLine(failure_);
}

void runYaml::CancelRunning() {
  SystemAbstract& system = *SystemObject;
  if (system.ActiveSelectionTool) system.CancelSelecting();
  // Each pass ends the current command (a command that refuses to end is taken
  // off by force), so this ends after as many passes as commands were running.
  while (TFunction* command = system.CurrentCommand()) {
    system.ActiveSelectionTool = nullptr;
    command->ErrorFlag = true;
    command->State = csDone;
    system.HandleInput(ikPointer, 0.0, 0.0);
    if (system.CurrentCommand() == command) {
      system.CleanUpCancel();
      system.Recorder->AbortCommand(command->CapName());
      system.PopCommand();
    }
  }
}

bool runYaml::ReplayStep() {
  if (!loaded_) return false;
  SystemAbstract& system = *SystemObject;
  if (!failure_.empty() || entryIndex_ >= EntryCount()) {
    Announce();
    system.Replaying = false;
    return false;
  }
  system.Replaying = true;
  const YamlNode* entry = Entry(entryIndex_);
  const AnsiString name = Text(entry, "Command");
  dialogCounter_ = 0;
  selectionsDone_.assign(static_cast<std::size_t>(Items(Get(entry, "Selections"))
                                                      ? Items(Get(entry, "Selections"))->size()
                                                      : 0),
                         false);
  if (UpperCaseText(name) == "MACRO") {
    ReplayMacroEntry();
  } else if (!system.CurrentCommand()) {
    system.RunCommand(name, false);
    system.SwitchToInput();
    int inputCounter = 0;
    while (failure_.empty()) {
      TFunction* command = system.CurrentCommand();
      if (!command) break;
      const int state = command->State;
      if (const AnsiString selection = SelectionStepText(state); !selection.empty()) {
        // A nested command cancelled while it was selecting made no selection
        // record there; its cancel comes next among the inputs.
        if (CancelledWhileSelecting(command, selection, NextInput(inputCounter)))
          ReplayInputs(selection, inputCounter);
        else
          ReplaySelections(selection);
      } else if (const int step = StepNumber(state); step != 0) {
        ReplayInputs(std::to_string(step), inputCounter);
      } else if (state == csDone) {
        // Left at Done by a menu choice: the next input finishes it.
        system.HandleInput(ikPointer, 0.0, 0.0);
        if (system.CurrentCommand() == command && command->State == csDone)
          ReportFailure("the command does not finish");
      } else {
        ReportFailure("the command waits in a state the replay cannot drive");
      }
    }
    if (!failure_.empty()) CancelRunning();
  }
  dialogCounter_ = 0;
  ++entryIndex_;
  if (!failure_.empty()) {
    // After the cancelled command's own lines, so that it is the last word.
    Announce();
    system.Replaying = false;
  }
  return true;
}

void runYaml::ReplayInputs(const AnsiString& step, int& inputCounter) {
  SystemAbstract& system = *SystemObject;
  const YamlNodeVector* inputs = Items(Get(Entry(entryIndex_), "Inputs"));
  const int count = inputs ? static_cast<int>(inputs->size()) : 0;
  if (inputCounter < 0 || inputCounter >= count) {
    ReportFailure("the command waits for input " + step + " that the file does not hold");
    return;
  }
  const YamlNode* record = (*inputs)[static_cast<std::size_t>(inputCounter)].get();
  const int number = inputCounter + 1;
  ++inputCounter;
  const AnsiString type = Text(record, "Type");
  auto bad = [&](const char* what) {
    ReportFailure("input " + std::to_string(number) + " (" + type + ") " + what);
  };
  if (type == "Accelerator") {
    const AnsiString key = Text(record, "Key");
    if (key.empty()) return bad("has no key");
    system.SendAccelerator(key[0]);
    system.SwitchToInput();
  } else if (type == "Mouse" || type == "Typed") {
    double x = 0.0, y = 0.0;
    if (!Number(record, "X", x) || !Number(record, "Y", y)) return bad("has no valid X and Y");
    // A point is a click: a command resting in its moving state (after a menu
    // choice) is first put into its input state.
    system.SwitchToInput();
    if (type == "Typed") {
      system.LastPoint.x = x;
      system.LastPoint.y = y;
    }
    system.HandleInput(type == "Mouse" ? ikPointer : ikTypedPoint, x, y);
    system.SwitchToInput();
  } else if (type == "Single") {
    double value = 0.0;
    if (!Number(record, "Value", value)) return bad("has no valid value");
    system.SwitchToInput();
    system.HandleInput(ikSingleValue, system.ToInternalUnits(value, false), 0.0);
    system.SwitchToInput();
  } else if (type == "Command") {
    // A command the user started inside this one: it runs nested here too, and
    // the records after this one are its own until it ends.
    const AnsiString nested = Text(record, "Command");
    if (!system.CommandExists(nested)) return bad("names no command");
    // A macro runs on its own thread over later ticks, past the end of this entry.
    if (UpperCaseText(nested) == "MACRO") return bad("starts a macro inside a command");
    system.RunCommand(nested, false);
    system.SwitchToInput();
  } else if (type == "Cancel") {
    // A nested command that ended by itself in this run as well is gone already.
    if (TFunction* command = system.CurrentCommand(); IsCancelOf(record, command))
      CancelNested(command);
  } else if (type == "Dialog Box" && Text(record, "Dialog") == "Poly") {
    const AnsiString word = Text(Get(record, "Value"), "Option");
    TFunction* command = system.CurrentCommand();
    if (!command || word.empty() || !PolyOptions || !DialogService)
      return bad("cannot be applied");
    // The option was chosen from the menu that the error path opened while the
    // command waited for its next point: the command is back in that moving step,
    // with the arc phase that path set, and the move after the choice is no click.
    const int index = command->FlowIndex - 1;
    if (index < 0 || index >= kFlowStepCount) return bad("comes at no step of the command");
    command->State = static_cast<CommandState>(command->FlowSteps[static_cast<std::size_t>(index)]);
    if (!PolyOptions->UndoFlag) PolyOptions->ArcPhase = index;
    DialogService->PolyMenuOption(word);
    if (system.CurrentCommand() == command) system.OnMouseMove(0.0, 0.0);
  }
  // Any other record ("ResizeData", macro records) feeds nothing.
}

bool runYaml::ReplaySelectionRecord(const YamlNode* record, const AnsiString& kind) {
  SystemAbstract& system = *SystemObject;
  const YamlNodeVector* items = Items(Get(record, "Selection"));
  if (!items || items->empty()) return false;
  const bool objects = IsObjectSelectionType(kind);
  const bool plaids = kind == "One Plaid" || kind == "Plaid";
  const bool points = IsPointSelectionType(kind) || plaids || kind == "One Segment" ||
                      kind == "Segment";
  if (!objects && !points) return false;
  // The log lists a tool's items most recent first: picking them from the last
  // gives the replayed tool the recorded order.
  for (auto it = items->rbegin(); it != items->rend(); ++it) {
    SelectType* tool = system.ActiveSelectionTool;
    if (!tool) return false;
    const YamlNode* item = it->get();
    int objectNumber = -1, pointNumber = -1;
    if (objects) {
      if (!Integer(Text(item, "StartPos"), objectNumber)) return false;
      if (!tool->SelectByStartPosition(objectNumber, -1)) return false;
    } else if (!Integer(Text(item, "StartObjPos"), objectNumber) ||
               !Integer(Text(item, "StartPos"), pointNumber)) {
      return false;
    } else if (plaids) {
      DrawingData* drawing = CurrentDrawing();
      if (!drawing) return false;
      PointClass* found = nullptr;
      ObjectClass* owner = nullptr;
      for (ObjectClass* object : drawing->Objects())
        if (object->StartPos == objectNumber)
          for (PointClass* plaid : object->PlaidPoints())
            if (plaid->StartPos == pointNumber) {
              owner = object;
              found = plaid;
            }
      if (!found) return false;
      tool->SelectItem(owner, found);
    } else if (!tool->SelectByStartPosition(objectNumber, pointNumber)) {
      return false;
    }
    system.SwitchToInput();
  }
  return true;
}

int runYaml::NextSelection(const AnsiString& step) const {
  const YamlNodeVector* records = Items(Get(Entry(entryIndex_), "Selections"));
  for (std::size_t i = 0; records && i < records->size() && i < selectionsDone_.size(); ++i)
    if (!selectionsDone_[i] && TrimText(Text((*records)[i].get(), "Position")) == step)
      return static_cast<int>(i);
  return -1;
}

void runYaml::ReplaySelections(const AnsiString& step) {
  SystemAbstract& system = *SystemObject;
  // One record per call: the step loop comes back while a command waits in a
  // selection step, so that a nested command and the command around it each take
  // their own records in the order they came.
  const int next = NextSelection(step);
  if (next < 0) {
    ReportFailure("the command waits for selection " + step + " that the file does not hold");
    return;
  }
  const auto i = static_cast<std::size_t>(next);
  const YamlNode* record = (*Items(Get(Entry(entryIndex_), "Selections")))[i].get();
  selectionsDone_[i] = true;
  const AnsiString kind = Text(record, "Type");
  if (!ReplaySelectionRecord(record, kind)) {
    ReportFailure("selection " + std::to_string(i + 1) + " (" + kind + ") cannot be replayed");
    return;
  }
  // Finished as by the right button with the quick menu off.
  if (SelectType* tool = system.ActiveSelectionTool) tool->OnRightButton(false);
  system.HandleInput(ikPointer, 0.0, 0.0);
  system.SwitchToInput();
}

const YamlNode* runYaml::NextInput(int inputCounter) const {
  const YamlNodeVector* inputs = Items(Get(Entry(entryIndex_), "Inputs"));
  if (!inputs || inputCounter < 0 || inputCounter >= static_cast<int>(inputs->size()))
    return nullptr;
  return (*inputs)[static_cast<std::size_t>(inputCounter)].get();
}

bool runYaml::IsCancelOf(const YamlNode* record, TFunction* command) {
  return record && command && command->Nested && Text(record, "Type") == "Cancel" &&
         UpperCaseText(Text(record, "Command")) == command->CapName();
}

bool runYaml::CancelledWhileSelecting(TFunction* command, const AnsiString& step,
                                      const YamlNode* input) const {
  if (!IsCancelOf(input, command)) return false;
  // The selection records made before the cancel; without the count, only the
  // absence of any record of the step tells.
  int before = std::numeric_limits<int>::max();
  if (!Integer(Text(input, "SelectionCount"), before)) before = std::numeric_limits<int>::max();
  const int next = NextSelection(step);
  return next < 0 || next >= before;
}

void runYaml::CancelNested(TFunction* command) {
  SystemAbstract& system = *SystemObject;
  // As Esc cancels it: a selection in progress ends unconfirmed, any other step
  // takes the error path.
  if (system.ActiveSelectionTool) {
    system.CancelSelecting();
  } else {
    command->State = csError;
    system.HandleInput(ikPointer, 0.0, 0.0);
  }
  // One whose error handler goes on is ended as a cancel ends it.
  if (system.CurrentCommand() == command) {
    system.ActiveSelectionTool = nullptr;
    command->CleanUp();
    system.CleanUpCancel();
    system.PopCommand();
  }
}

void runYaml::ReplayMacroEntry() {
  SystemAbstract& system = *SystemObject;
  const YamlNode* entry = Entry(entryIndex_);
  if (MacroHooks.Begin) MacroHooks.Begin();
  macroEntry_ = entryIndex_;
  macroDialogCounter_ = 0;
  const YamlNodeVector* inputs = Items(Get(entry, "Inputs"));
  for (std::size_t i = 0; inputs && i < inputs->size(); ++i) {
    const YamlNode* record = (*inputs)[i].get();
    const AnsiString type = Text(record, "Type");
    const AnsiString where = "input " + std::to_string(i + 1) + " (" + type + ") ";
    if (type == "Macro File") {
      system.PendingMacroFile = Text(record, "FileName");
    } else if (type == "Macro Style") {
      int value = 0;
      if (!Integer(Text(record, "Value"), value)) return ReportFailure(where + "has no valid value");
      if (MacroHooks.AddStyle) MacroHooks.AddStyle(value);
    } else if (type == "Macro Measure") {
      std::vector<double> row;
      const YamlNodeVector* values = Items(Get(record, "Value"));
      for (std::size_t j = 0; values && j < values->size(); ++j) {
        double value = 0.0;
        if (!ReadNumber(Text((*values)[j].get()), value))
          return ReportFailure(where + "has a value that is not a number");
        row.push_back(value);
      }
      if (MacroHooks.AddMeasure) MacroHooks.AddMeasure(row);
    }
  }
  system.Replaying = false;
  system.RunCommand("Macro", false);
  system.TypedText.clear();
}

bool runYaml::NextDialogIs(const AnsiString& type) {
  if (!loaded_ || !failure_.empty()) return false;
  if (MacroHooks.Active && MacroHooks.Active()) return true;
  const YamlNodeVector* dialogs = Items(Get(Entry(entryIndex_), "Dialogs"));
  if (!dialogs || dialogCounter_ < 0 || dialogCounter_ >= static_cast<int>(dialogs->size()))
    return false;
  return Text((*dialogs)[static_cast<std::size_t>(dialogCounter_)].get(), "Type") == type;
}

pYamlNode runYaml::NextDialogData() {
  const bool macro = MacroHooks.Active && MacroHooks.Active();
  // A replayed macro's dialogs are answered from its own entry, not from the
  // entry that happens to come next.
  int& counter = macro ? macroDialogCounter_ : dialogCounter_;
  const YamlNodeVector* dialogs = Items(Get(Entry(macro ? macroEntry_ : entryIndex_), "Dialogs"));
  if (!dialogs || counter < 0 || counter >= static_cast<int>(dialogs->size())) return nullptr;
  const YamlNode* record = (*dialogs)[static_cast<std::size_t>(counter++)].get();
  if (!record || record->Kind() != YamlNode::Map) return nullptr;
  const pYamlNode* data = record->Children().Find("Data");
  return data ? *data : nullptr;
}
