// The command log recorder: entries built line by line while a command runs and
// appended to the log file when it commits.
#include "core/command_log_vr.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iterator>
#include <string>
#include <utility>

#include "core/select_type.h"
#include "core/snap_type.h"
#include "core/system_abstract.h"
#include "core/t_function.h"
#include "foundation/atomic_file.h"
#include "foundation/file_helpers.h"
#include "foundation/number_text.h"
#include "foundation/standard_error.h"
#include "foundation/text_helpers.h"
#include "model/drawing.h"
#include "model/drawing_yaml.h"
#include "model/current_drawing.h"

namespace {

// State names by number (index 0 unused): the log's "Flow" and the replay's
// reading of it.
constexpr std::array<const char*, 15> kStateNames = {
    "",           "Error",       "Selection One", "Start",        "Moving One",
    "Input One",  "Moving Two",  "Input Two",     "Moving Three", "Input Three",
    "Moving Four", "Input Four", "Done",          "Selection Two", "Selection Three"};

AnsiString IntText(int value) { return std::to_string(value); }

pYamlStringList TypedRecord(const char* type) {
  pYamlStringList record = NewYamlStringList();
  record->AddKeyValue("Type", type);
  return record;
}

// Numbers every object of the current drawing by its place and every point (and
// plaid point) by its place in its object: the start or the end positions.
template <typename Set>
void NumberPositions(Set set) {
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return;
  int objectNumber = 0;
  for (ObjectClass* object : drawing->Objects()) {
    set(*object, objectNumber++);
    int pointNumber = 0;
    for (PointClass* point : object->Points()) set(*point, pointNumber++);
    // Plaid selections name their points the same way, within the plaid list.
    pointNumber = 0;
    for (PointClass* plaid : object->PlaidPoints()) set(*plaid, pointNumber++);
  }
}

// Appends the drawing's map under the key ("Begin", "End") as the entry holds it
// in the file: the key under "Drawings", the map's lines two blanks deeper. Written
// straight into the text, so that a commit copies the drawing's lines once.
void AppendDrawing(AnsiString& text, const char* key, const DrawingData* drawing) {
  const pYamlStringList map = DrawingToYaml(drawing, false);
  text += "    ";
  text += key;
  text += ": \n";
  for (const AnsiString& line : map->Lines()) {
    text += "      ";
    text += line;
    text += '\n';
  }
}

// Whether the step machine still runs the command. Without a system object
// there is no stack to ask, and every command counts as running.
bool IsRunning(const TFunction* command) {
  if (!SystemObject) return true;
  const std::vector<TFunction*>& stack = SystemObject->CommandStack;
  return std::find(stack.begin(), stack.end(), command) != stack.end();
}

}  // namespace

AnsiString LogNumberText(double value) {
  // 15 digits read back exactly for the numbers people type; only a computed one
  // (a pointer position, a length) takes 16 or 17.
  for (int precision = 15; precision < 17; ++precision) {
    AnsiString text = GeneralNumberText(value, precision);
    double back = 0.0;
    if (!ParseNumber(text, back) || back == value) return text;
  }
  return GeneralNumberText(value, 17);
}

CommandLogVr::~CommandLogVr() = default;

AnsiString CommandLogVr::StateName(int state) {
  if (state < 1 || state >= static_cast<int>(kStateNames.size())) return AnsiString();
  return kStateNames[static_cast<std::size_t>(state)];
}

int CommandLogVr::StateNumber(const AnsiString& name) {
  for (std::size_t i = 2; i < kStateNames.size(); ++i)
    if (name == kStateNames[i]) return static_cast<int>(i);
  return csError;
}

void CommandLogVr::SetFileName(const AnsiString& fileName) {
  fileName_ = fileName;
  if (IsRecording()) StartFile();
}

void CommandLogVr::StartFile() {
  writeFailed_ = false;
  const AnsiString folder = FolderPart(fileName_);
  if (!folder.empty()) ForceFolder(folder);
  // A log that cannot be started is left as it was: nothing is appended to it.
  if (!WriteFileAtomically(fileName_, AnsiString())) StopWriting(errno);
}

void CommandLogVr::AppendToFile(const AnsiString& text) {
  if (writeFailed_) return;
  if (!AppendWhole(fileName_, text)) StopWriting(errno);
}

void CommandLogVr::StopWriting(int error) {
  writeFailed_ = true;
  TellOnStandardError("the command log could not be written to " + ShellQuoted(fileName_) + SystemReason(error) +
                      ": nothing more is recorded");
  if (SystemObject) SystemObject->PrintLine(CannotWriteMessage(fileName_, error) + ": the command log records nothing more");
}

void CommandLogVr::BeginCommand(TFunction* command) {
  if (!IsRecording() || !command) return;
  ForgetEnded(command);
  if (entryOpen_ && command->Nested) {
    pYamlStringList record = TypedRecord("Command");
    record->AddKeyValue("Command", command->Name);
    AddInput(record);
    nested_.push_back({command, command->Name});
    return;
  }
  // An entry still open here belongs to a command that ended without a record.
  current_ = Frame{};
  nested_.clear();
  entryOpen_ = true;
  owner_ = command;
  current_.positionsBefore = std::move(positionsBeforeNumbering_);
  positionsBeforeNumbering_.clear();
  current_.entry->AddKeyValue("Command", command->Name);
  pYamlStringList flow = NewYamlStringList();
  for (int step : command->FlowSteps) {
    const AnsiString name = StateName(step);
    if (!name.empty()) flow->AddSequenceItem(name);
  }
  current_.entry->AddKeyList("Flow", flow);
}

void CommandLogVr::ForgetEnded(const TFunction* starting) {
  if (!entryOpen_) return;
  if (owner_ == starting || !IsRunning(owner_)) {
    CloseEntry();
    return;
  }
  std::erase_if(nested_, [&](const NestedRun& run) {
    return run.command == starting || !IsRunning(run.command);
  });
}

AnsiString CommandLogVr::EndNested(const AnsiString& name) {
  const AnsiString upper = UpperCaseText(name);
  const auto found = std::find_if(nested_.rbegin(), nested_.rend(), [&](const NestedRun& run) {
    return UpperCaseText(run.name) == upper;
  });
  if (found == nested_.rend()) return AnsiString();
  AnsiString ended = found->name;
  nested_.erase(std::prev(found.base()), nested_.end());
  return ended;
}

void CommandLogVr::CloseEntry() {
  current_ = Frame{};
  nested_.clear();
  entryOpen_ = false;
  owner_ = nullptr;
}

void CommandLogVr::CommitCommand(const AnsiString& name) {
  if (!IsRecording()) return;
  ForgetEnded();
  if (!entryOpen_) return;
  // A nested command's work is in the entry already.
  if (!EndNested(name).empty()) return;
  current_.entry->AddKeyList("StyleIndexes", StyleIndexes);
  // The entry as one item of the log's sequence, its drawings after "Drawings".
  AnsiString text;
  if (!writeFailed_) {
    const std::vector<AnsiString>& lines = current_.entry->Lines();
    text.reserve(current_.entryDrawings.size() + 64 * lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i == current_.drawingsAt) text += current_.entryDrawings;
      text += i == 0 ? "- " : "  ";
      text += lines[i];
      text += '\n';
    }
    if (current_.drawingsAt == lines.size()) text += current_.entryDrawings;
  }
  StyleIndexes = NewYamlStringList();
  // A command finished as done after an error commits without ending its entry:
  // what it hid must not pass to the next entry either.
  HiddenObjects = NewYamlStringList();
  CloseEntry();
  AppendToFile(text);
}

void CommandLogVr::AbortCommand(const AnsiString& name) {
  if (!IsRecording()) return;
  ForgetEnded();
  if (const AnsiString nested = entryOpen_ ? EndNested(name) : AnsiString(); !nested.empty()) {
    // What it did before the cancel stays in the drawing, so the replay cancels it
    // at the same place.
    pYamlStringList record = TypedRecord("Cancel");
    record->AddKeyValue("Command", nested);
    record->AddKeyValue("SelectionCount", IntText(current_.selectionCount));
    AddInput(record);
    return;
  }
  // What a macro handed over belongs to the command that ran it: a cancelled
  // command takes it along instead of passing it to the next entry.
  StyleIndexes = NewYamlStringList();
  HiddenObjects = NewYamlStringList();
  if (!entryOpen_) return;
  // The cancel has put the drawing back from its undo copy, which keeps no
  // positions.
  RestorePositions(current_.positionsBefore);
  CloseEntry();
}

void CommandLogVr::KeepPositions(std::vector<int>& kept) {
  kept.clear();
  const DrawingData* drawing = CurrentDrawing();
  if (!drawing) return;
  for (const ObjectClass* object : drawing->Objects()) {
    // The undo copy leaves out an object without points.
    if (!object->FirstPoint()) continue;
    kept.insert(kept.end(), {object->StartPos, object->EndPos, object->PointCount(),
                             static_cast<int>(object->PlaidPoints().Count())});
    for (const PointClass* point : object->Points())
      kept.insert(kept.end(), {point->StartPos, point->EndPos});
    for (const PointClass* plaid : object->PlaidPoints())
      kept.insert(kept.end(), {plaid->StartPos, plaid->EndPos});
  }
}

void CommandLogVr::RestorePositions(const std::vector<int>& kept) {
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return;
  // First the shapes are compared, so that nothing is numbered from another drawing.
  std::size_t at = 0;
  for (const ObjectClass* object : drawing->Objects()) {
    if (!object->FirstPoint()) continue;
    const std::size_t points = static_cast<std::size_t>(object->PointCount());
    const std::size_t plaids = object->PlaidPoints().Count();
    if (at + 4 > kept.size() || kept[at + 2] != static_cast<int>(points) ||
        kept[at + 3] != static_cast<int>(plaids))
      return;
    at += 4 + 2 * (points + plaids);
  }
  if (at != kept.size()) return;
  at = 0;
  for (ObjectClass* object : drawing->Objects()) {
    if (!object->FirstPoint()) continue;
    object->StartPos = kept[at];
    object->EndPos = kept[at + 1];
    at += 4;
    for (PointClass* point : object->Points()) {
      point->StartPos = kept[at++];
      point->EndPos = kept[at++];
    }
    for (PointClass* plaid : object->PlaidPoints()) {
      plaid->StartPos = kept[at++];
      plaid->EndPos = kept[at++];
    }
  }
}

void CommandLogVr::ClearCommandLists() {
  current_.inputs = NewYamlStringList();
  current_.drawings.clear();
  current_.selections = NewYamlStringList();
  current_.selectionCount = 0;
  current_.dialogs = NewYamlStringList();
}

void CommandLogVr::AddDrawing(DrawingData* /*drawing*/) {
  if (!IsRecording()) return;
  ClearCommandLists();
}

void CommandLogVr::BeginDrawing(DrawingData* drawing) {
  if (!IsRecording() || !drawing) return;
  AppendDrawing(current_.drawings, "Begin", drawing);
}

void CommandLogVr::EndCommand(DrawingData* drawing) {
  if (!IsRecording()) return;
  if (drawing) AppendDrawing(current_.drawings, "End", drawing);
  YamlStringList& entry = *current_.entry;
  entry.AddLine("Drawings: ");
  current_.entryDrawings = std::move(current_.drawings);
  current_.drawingsAt = entry.Count();
  entry.AddKeyList("Inputs", current_.inputs);
  entry.AddKeyList("Selections", current_.selections);
  entry.AddKeyList("Dialogs", current_.dialogs);
  entry.AddKeyList("HiddenObjects", HiddenObjects);
  HiddenObjects = NewYamlStringList();
  ClearCommandLists();
}

void CommandLogVr::AddCutData(pYamlStringList data) {
  if (!IsRecording() || !data) return;
  current_.entry->AddKeyList("CutData", data);
}

void CommandLogVr::AddInput(const pYamlStringList& record) {
  current_.inputs->AddSequenceList(record);
}

void CommandLogVr::AddAccelerator(int step, const AnsiString& key) {
  if (!IsRecording()) return;
  pYamlStringList record = TypedRecord("Accelerator");
  record->AddKeyValue("Position", IntText(step));
  record->AddKeyValue("Key", key.substr(0, 1));
  AddInput(record);
}

void CommandLogVr::AddTyped(int step, double x, double y) {
  if (!IsRecording()) return;
  pYamlStringList record = TypedRecord("Typed");
  record->AddKeyValue("Position", IntText(step));
  record->AddKeyValue("X", LogNumberText(x));
  record->AddKeyValue("Y", LogNumberText(y));
  AddInput(record);
}

void CommandLogVr::AddSingle(int step, double value) {
  if (!IsRecording()) return;
  pYamlStringList record = TypedRecord("Single");
  record->AddKeyValue("Position", IntText(step));
  record->AddKeyValue("Value", LogNumberText(value));
  AddInput(record);
}

void CommandLogVr::AddMouse(int step, SnapType* snap, double x, double y, bool relative) {
  if (!IsRecording()) return;
  pYamlStringList record = TypedRecord("Mouse");
  record->AddKeyValue("Position", IntText(step));
  if (relative) record->AddKeyValue("Relative", "True");
  record->AddKeyValue("X", LogNumberText(x));
  record->AddKeyValue("Y", LogNumberText(y));
  record->AddKeyList("Snap", snap ? snap->Record() : NoSnapRecord());
  AddInput(record);
}

void CommandLogVr::AddSelection(int step, SelectType* tool, FuncSelEnum kind) {
  if (!IsRecording()) return;
  pYamlStringList record = NewYamlStringList();
  record->AddKeyList("Selection", SelectionToYaml(tool));
  record->AddKeyValue("Position", IntText(step));
  record->AddKeyValue("Type", SelectionKindName(kind));
  current_.selections->AddSequenceList(record);
  ++current_.selectionCount;
}

void CommandLogVr::AddDialog(pYamlStringList record) {
  if (!IsRecording() || !record) return;
  current_.dialogs->AddSequenceList(record);
}

void CommandLogVr::AddDialogBox(const AnsiString& dialog, pYamlStringList value) {
  if (!IsRecording()) return;
  pYamlStringList record = TypedRecord("Dialog Box");
  record->AddKeyList("Value", value ? value : NewYamlStringList());
  record->AddKeyValue("Dialog", dialog);
  AddInput(record);
}

void CommandLogVr::AddResizeData(double scaleX, double scaleY, double centreX, double centreY) {
  if (!IsRecording()) return;
  pYamlStringList record = NewYamlStringList();
  record->AddKeyValue("Position", "0");
  record->AddKeyValue("Type", "ResizeData");
  record->AddKeyValue("ScaleX", LogNumberText(scaleX));
  record->AddKeyValue("ScaleY", LogNumberText(scaleY));
  record->AddKeyValue("CenterX", LogNumberText(centreX));
  record->AddKeyValue("CenterY", LogNumberText(centreY));
  AddInput(record);
}

void CommandLogVr::AddMacroFile(const AnsiString& fileName) {
  if (!IsRecording() || fileName.empty()) return;
  pYamlStringList record = TypedRecord("Macro File");
  record->AddKeyValue("FileName", fileName);
  AddInput(record);
}

void CommandLogVr::AddMacroStyle(int index, int value) {
  if (!IsRecording()) return;
  pYamlStringList record = TypedRecord("Macro Style");
  record->AddKeyValue("Index", IntText(index));
  record->AddKeyValue("Value", IntText(value));
  AddInput(record);
}

void CommandLogVr::AddMacroMeasure(const std::vector<double>& values) {
  if (!IsRecording()) return;
  pYamlStringList record = TypedRecord("Macro Measure");
  pYamlStringList list = NewYamlStringList();
  for (double value : values) list->AddSequenceItem(LogNumberText(value));
  record->AddKeyList("Value", list);
  AddInput(record);
}

void CommandLogVr::AddPlovisLine(const AnsiString& text) {
  if (!IsRecording()) return;
  macroLines_->AddSequenceItem(text);
}

void CommandLogVr::AddHiddenObject(const AnsiString& text) {
  if (!IsRecording()) return;
  HiddenObjects->AddSequenceItem(text);
}

void CommandLogVr::NumberStartPositions() {
  // A cancel of the command that starts now gives these back.
  if (IsRecording()) KeepPositions(positionsBeforeNumbering_);
  NumberPositions([](auto& item, int number) {
    item.StartPos = number;
    item.EndPos = -1;
  });
}

void CommandLogVr::NumberEndPositions() {
  NumberPositions([](auto& item, int number) { item.EndPos = number; });
}
