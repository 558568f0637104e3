// The command log recorder: entries built line by line while a command runs and
// appended to the log file when it commits.
#include "core/command_log_vr.h"

#include <array>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "core/select_type.h"
#include "core/snap_type.h"
#include "core/t_function.h"
#include "foundation/atomic_file.h"
#include "foundation/file_helpers.h"
#include "foundation/number_text.h"
#include "model/drawing.h"
#include "model/drawing_yaml.h"
#include "model/current_drawing.h"
#include "model/object_yaml.h"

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

// An object's text without its position numbers, which every command renumbers:
// what tells whether the command changed the object.
AnsiString ContentText(const YamlStringList& map) {
  AnsiString text;
  for (const AnsiString& line : map.Lines()) {
    const std::size_t at = line.find_first_not_of(" -");
    if (at != AnsiString::npos) {
      const std::string_view key = std::string_view(line).substr(at);
      if (key.starts_with("StartPos:") || key.starts_with("EndPos:") ||
          key.starts_with("StartObjPos:") || key.starts_with("EndObjPos:"))
        continue;
    }
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace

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
  document_.clear();
  if (IsRecording()) StartFile();
}

void CommandLogVr::StartFile() const {
  const AnsiString folder = FolderPart(fileName_);
  if (!folder.empty()) ForceFolder(folder);
  // The recorder reports nothing: a log that cannot be written is left as it was.
  WriteFileAtomically(fileName_, AnsiString());
}

void CommandLogVr::AppendToFile(const AnsiString& text) const {
  std::FILE* file = std::fopen(fileName_.c_str(), "ab");
  if (!file) return;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

CommandLogVr::Snapshot CommandLogVr::TakeSnapshot(const DrawingData* drawing) {
  Snapshot snapshot;
  if (!drawing) return snapshot;
  snapshot.taken = true;
  for (ObjectClass* object : drawing->Objects()) {
    pYamlStringList map = ObjectToYaml(object, drawing);
    AnsiString text = ContentText(*map);
    snapshot.objects.emplace_back(std::move(text), std::move(map));
  }
  snapshot.symbols = SymbolsToYaml(drawing);
  snapshot.symbolsText = snapshot.symbols->JoinLines();
  snapshot.layers = LayersToYaml(drawing);
  snapshot.layersText = snapshot.layers->JoinLines();
  return snapshot;
}

void CommandLogVr::AddChanges(YamlStringList& drawings, const Snapshot& begin,
                              const Snapshot& end) {
  // An object whose text is found on the other side, as often as it occurs
  // there, is one the command left alone.
  auto changed = [](const Snapshot& from, const Snapshot& other) {
    std::unordered_map<std::string_view, int> counts;
    for (const auto& [text, map] : other.objects) ++counts[text];
    pYamlStringList objects = NewYamlStringList();
    for (const auto& [text, map] : from.objects) {
      auto found = counts.find(text);
      if (found != counts.end() && found->second > 0)
        --found->second;
      else
        objects->AddSequenceList(map);
    }
    return objects;
  };
  auto side = [&](const Snapshot& from, const Snapshot& other) {
    pYamlStringList map = NewYamlStringList();
    if (from.taken && (!other.taken || from.symbolsText != other.symbolsText))
      map->AddKeyList("Symbols", from.symbols);
    map->AddKeyList("Objects", changed(from, other));
    if (from.taken && (!other.taken || from.layersText != other.layersText))
      map->AddKeyList("Layers", from.layers);
    return map;
  };
  drawings.AddKeyList("Begin", side(begin, end));
  drawings.AddKeyList("End", side(end, begin));
}

void CommandLogVr::BeginCommand(TFunction* command) {
  if (!IsRecording() || !command) return;
  if (entryOpen_ && command->Nested) {
    outer_.push_back(std::move(current_));
  } else {
    // An entry still open here belongs to a command that ended without a record.
    outer_.clear();
  }
  current_ = Frame{};
  entryOpen_ = true;
  current_.entry->AddKeyValue("Command", command->Name);
  pYamlStringList flow = NewYamlStringList();
  for (int step : command->FlowSteps) {
    const AnsiString name = StateName(step);
    if (!name.empty()) flow->AddSequenceItem(name);
  }
  current_.entry->AddKeyList("Flow", flow);
}

void CommandLogVr::CloseEntry() {
  if (outer_.empty()) {
    current_ = Frame{};
    entryOpen_ = false;
    return;
  }
  current_ = std::move(outer_.back());
  outer_.pop_back();
}

void CommandLogVr::CommitCommand(const AnsiString& /*name*/) {
  if (!IsRecording() || !entryOpen_) return;
  current_.entry->AddKeyList("StyleIndexes", StyleIndexes);
  YamlStringList item;
  item.AddSequenceList(current_.entry);
  const AnsiString text = item.JoinLines();
  document_ += text;
  StyleIndexes = NewYamlStringList();
  // A command finished as done after an error commits without ending its entry:
  // what it hid must not pass to the next entry either.
  HiddenObjects = NewYamlStringList();
  CloseEntry();
  AppendToFile(text);
}

void CommandLogVr::AbortCommand(const AnsiString& /*name*/) {
  if (!IsRecording()) return;
  // What a macro handed over belongs to the command that ran it: a cancelled
  // command takes it along instead of passing it to the next entry.
  StyleIndexes = NewYamlStringList();
  HiddenObjects = NewYamlStringList();
  if (entryOpen_) CloseEntry();
}

void CommandLogVr::ClearCommandLists() {
  current_.begin = Snapshot{};
  current_.inputs = NewYamlStringList();
  current_.drawings = NewYamlStringList();
  current_.selections = NewYamlStringList();
  current_.dialogs = NewYamlStringList();
}

void CommandLogVr::AddDrawing(DrawingData* /*drawing*/) {
  if (!IsRecording()) return;
  ClearCommandLists();
}

void CommandLogVr::BeginDrawing(DrawingData* drawing) {
  if (!IsRecording() || !drawing) return;
  current_.begin = TakeSnapshot(drawing);
}

void CommandLogVr::EndCommand(DrawingData* drawing) {
  if (!IsRecording()) return;
  if (drawing) AddChanges(*current_.drawings, current_.begin, TakeSnapshot(drawing));
  YamlStringList& entry = *current_.entry;
  entry.AddKeyList("Drawings", current_.drawings);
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
  record->AddKeyValue("X", GeneralNumberText(x));
  record->AddKeyValue("Y", GeneralNumberText(y));
  AddInput(record);
}

void CommandLogVr::AddSingle(int step, double value) {
  if (!IsRecording()) return;
  pYamlStringList record = TypedRecord("Single");
  record->AddKeyValue("Position", IntText(step));
  record->AddKeyValue("Value", GeneralNumberText(value));
  AddInput(record);
}

void CommandLogVr::AddMouse(int step, SnapType* snap, double x, double y, bool relative) {
  if (!IsRecording()) return;
  pYamlStringList record = TypedRecord("Mouse");
  record->AddKeyValue("Position", IntText(step));
  if (relative) record->AddKeyValue("Relative", "True");
  record->AddKeyValue("X", GeneralNumberText(x));
  record->AddKeyValue("Y", GeneralNumberText(y));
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
  record->AddKeyValue("ScaleX", GeneralNumberText(scaleX));
  record->AddKeyValue("ScaleY", GeneralNumberText(scaleY));
  record->AddKeyValue("CenterX", GeneralNumberText(centreX));
  record->AddKeyValue("CenterY", GeneralNumberText(centreY));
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
  for (double value : values) list->AddSequenceItem(GeneralNumberText(value));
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
  NumberPositions([](auto& item, int number) {
    item.StartPos = number;
    item.EndPos = -1;
  });
}

void CommandLogVr::NumberEndPositions() {
  NumberPositions([](auto& item, int number) { item.EndPos = number; });
}
