#include "macro/macro_hosts.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/macro_input.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/current_drawing.h"
#include "model/drawing.h"

bool PlovisMode = false;
bool MacroTestMode = false;
bool MacroReplayMode = false;
std::vector<int> RecordedMacroStyles;
std::vector<std::vector<double>> RecordedMacroMeasures;

std::size_t PictBlockListType::Count() const {
  std::size_t count = 0;
  for (auto it = begin(); it != end(); ++it) ++count;
  return count;
}

MacroAutoRunGraphics::~MacroAutoRunGraphics() {
  RecordedMacroStyles.clear();
  // Rows this run did not use belong to no later run either.
  RecordedMacroMeasures.clear();
}

void MacroAutoRunGraphics::ShowText(const AnsiString& text) {
  if (TextLog != nullptr) TextLog->push_back(text);
}

namespace {

// Appends one line to the notes of the current drawing.
void AddNote(const AnsiString& line) {
  if (DrawingData* drawing = CurrentDrawing()) drawing->Notes += line + "\n";
}

AnsiString Joined(const vrArrayString& texts) {
  AnsiString joined;
  for (const AnsiString& text : texts) joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

// A value as the picture input shows it: three decimals, '.' whatever the locale.
AnsiString ThreeDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  AnsiString text(buffer);
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

}  // namespace

void MacroAutoRunGraphics::ShowMessageBox(const AnsiString& text) { Shown.push_back("Message " + text); }

bool MacroAutoRunGraphics::RunDialog(const AnsiString& title, const vrArrayString& labels, vrArrayString& values) {
  if (DialogAnswers.empty()) return true;
  std::optional<vrArrayString> answer = std::move(DialogAnswers.front());
  DialogAnswers.pop_front();
  vrArrayString rows;
  for (std::size_t i = 0; i < labels.size(); ++i) rows.push_back(labels[i] + "=" + (i < values.size() ? values[i] : ""));
  Shown.push_back("Dialog " + title + ": " + Joined(rows));
  if (!answer) return false;
  for (std::size_t i = 0; i < answer->size() && i < values.size(); ++i) values[i] = (*answer)[i];
  return true;
}

int MacroAutoRunGraphics::ChooseFromList(const AnsiString& title, const vrArrayString& items) {
  if (ListAnswers.empty()) return -1;
  const int answer = ListAnswers.front();
  ListAnswers.pop_front();
  Shown.push_back("List " + title + ": " + Joined(items));
  return answer >= 0 && static_cast<std::size_t>(answer) < items.size() ? answer : -1;
}

void MacroAutoRunGraphics::AddPictItem(const AnsiString& label, const AnsiString& picture) {
  if (MacroReplayMode) return;
  auto item = std::make_unique<PictureData>();
  item->Picture = picture;
  item->Label = label;
  Items.Append(std::move(item));
}

int MacroAutoRunGraphics::ScriptedPictDialog(const AnsiString& buttons) {
  const PictAnswer answer = PictAnswers.front();
  PictAnswers.pop_front();
  vrArrayString options;
  for (const PictureData* item : Items) options.push_back(item->Label);
  Shown.push_back("Pict " + Title + ": " + Joined(options) + " [" + buttons + "]");
  scriptedStyle_ = true;
  StyleIndex = -1;
  if (answer.button >= 0 && answer.option >= 0 && static_cast<std::size_t>(answer.option) < options.size()) {
    StyleIndex = answer.option;
    AddNote(Title + ": " + options[static_cast<std::size_t>(answer.option)]);
  }
  // A cancelled choice leaves the notes as they were: they still describe the
  // choices made before, and the drawing they belong to is unchanged.
  Items.Flush(true);
  return answer.button < 0 ? -1 : answer.button;
}

int MacroAutoRunGraphics::RunPictDialog(const AnsiString& button) {
  if (MacroReplayMode || PictAnswers.empty()) {
    Items.Flush(true);
    return 1;
  }
  return ScriptedPictDialog(button);
}

int MacroAutoRunGraphics::RunPictDialog2(const AnsiString& first, const AnsiString& second) {
  if (MacroReplayMode || PictAnswers.empty()) {
    Items.Flush(true);
    return 1;
  }
  return ScriptedPictDialog(first + ", " + second);
}

int MacroAutoRunGraphics::GetPictResult() {
  if (!MacroReplayMode && scriptedStyle_) return StyleIndex;
  if (NextRecordedStyle < 0 || static_cast<std::size_t>(NextRecordedStyle) >= RecordedMacroStyles.size()) {
    throw ParserException("No recorded \"Macro Style\" answer " + std::to_string(NextRecordedStyle) +
                          " for get_pict_result");
  }
  return RecordedMacroStyles[static_cast<std::size_t>(NextRecordedStyle++)];
}

void MacroAutoRunGraphics::AddPictureInput(const AnsiString& label, const pGenericVar& variable, double value,
                                           const AnsiString& picture) {
  auto item = std::make_unique<PictureData>();
  item->Variable = variable;
  item->Value = value;
  item->Picture = picture;
  item->Label = label;
  Items.Append(std::move(item));
}

bool MacroAutoRunGraphics::RunPictureInput() {
  if (RecordedMacroMeasures.empty()) {
    if (MacroReplayMode) {
      Items.Flush(true);
      throw ParserException("No recorded \"Macro Measure\" row for run_picture_input");
    }
    if (MacroTestMode || PictureInputAnswers.empty()) {
      if (MacroTestMode) Items.Flush(true);
      return true;
    }
    std::optional<vrArrayString> answer = std::move(PictureInputAnswers.front());
    PictureInputAnswers.pop_front();
    vrArrayString rows;
    for (const PictureData* item : Items) rows.push_back(item->Label + "=" + ThreeDecimals(item->Value));
    Shown.push_back("PictureInput " + Title + ": " + Joined(rows));
    if (!answer) {
      // As for a cancelled picture dialog, the notes stay as they were.
      Items.Flush(true);
      return false;
    }
    std::size_t i = 0;
    for (PictureData* item : Items) {
      double value = 0.0;
      // A row whose text is no number keeps its value.
      if (i < answer->size() && MacroTextToNumber((*answer)[i], value)) {
        item->Value = value;
        if (item->Variable) item->Variable->AssignNumber(value);
        AddNote(item->Label + ": " + (*answer)[i]);
      }
      ++i;
    }
    Items.Flush(true);
    return true;
  }
  const std::vector<double> row = RecordedMacroMeasures.front();
  const std::size_t count = Items.Count();
  if (row.size() < count) {
    throw ParserException("The recorded \"Macro Measure\" row has " + std::to_string(row.size()) +
                          " values for " + std::to_string(count) + " picture inputs");
  }
  std::size_t i = 0;
  for (PictureData* item : Items) {
    if (item->Variable) item->Variable->AssignNumber(row[i]);
    ++i;
  }
  RecordedMacroMeasures.erase(RecordedMacroMeasures.begin());
  Items.Flush(true);
  return true;
}

// ---- Selections of a run ----

struct MacroSelectionList::Entry {
  std::unique_ptr<SelectType> tool;
  int kind = 0;
  bool released = false;
};

namespace {

// Queued selection entries that name a tool which is released or about to be
// freed would hand a later command a dangling tool: they are kept in their place
// as empty selections, so that the entries after them still meet their steps.
void EmptyQueuedSelections(const std::vector<const SelectType*>& tools) {
  const std::size_t count = MacroInputQueue.Size();
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<PassToFuncType> record = MacroInputQueue.TakeFront();
    if (!record) break;
    if (record->Kind == PassSelection && std::find(tools.begin(), tools.end(), record->Selection) != tools.end())
      record->Selection = nullptr;
    MacroInputQueue.PushBack(std::move(*record));
  }
}

void ForgetMissing(SelectType* tool, const DrawingMembership& drawing) {
  const std::size_t before = tool->Items.size();
  std::erase_if(tool->Items, [&](const Select& item) {
    return !drawing.HasObject(item.object) || (item.point != nullptr && !drawing.HasPoint(item.point));
  });
  if (tool->Items.size() != before) tool->ResetIteration();
}

}  // namespace

MacroSelectionList::MacroSelectionList() = default;

MacroSelectionList::~MacroSelectionList() {
  // Listing the drawing's objects and points costs as much as a large file's
  // run; a macro that made no selection has nothing to check against it.
  if (entries_.empty()) return;
  const DrawingMembership drawing;
  std::vector<const SelectType*> tools;
  for (const auto& entry : entries_) {
    tools.push_back(entry->tool.get());
    if (entry->released) continue;
    ForgetMissing(entry->tool.get(), drawing);
    entry->tool->UnselectAll(false, false);
    if (SystemObject && SystemObject->ActiveSelectionTool == entry->tool.get())
      SystemObject->ActiveSelectionTool = nullptr;
  }
  if (!tools.empty()) EmptyQueuedSelections(tools);
}

SelectType* MacroSelectionList::Add(std::unique_ptr<SelectType> tool, int kind) {
  auto entry = std::make_unique<Entry>();
  entry->tool = std::move(tool);
  entry->kind = kind;
  SelectType* added = entry->tool.get();
  entries_.push_back(std::move(entry));
  return added;
}

SelectType* MacroSelectionList::Live(const SelectType* tool) const {
  if (tool == nullptr) return nullptr;
  for (const auto& entry : entries_)
    if (entry->tool.get() == tool) return entry->released ? nullptr : entry->tool.get();
  return nullptr;
}

int MacroSelectionList::KindOf(const SelectType* tool) const {
  for (const auto& entry : entries_)
    if (entry->tool.get() == tool && !entry->released) return entry->kind;
  return 0;
}

void MacroSelectionList::Release(SelectType* tool) {
  for (const auto& entry : entries_) {
    if (entry->tool.get() != tool || entry->released) continue;
    ForgetMissing(tool, DrawingMembership());
    tool->UnselectAll(false, false);
    tool->ResetIteration();
    entry->released = true;
    EmptyQueuedSelections({tool});
    return;
  }
}

void MacroSelectionList::Retire(SelectType* tool) {
  for (const auto& entry : entries_) {
    if (entry->tool.get() != tool) continue;
    tool->Items.clear();
    tool->ResetIteration();
    entry->released = true;
    EmptyQueuedSelections({tool});
    return;
  }
}

void MacroSelectionList::ForgetMissingItems() {
  const DrawingMembership drawing;
  for (const auto& entry : entries_)
    if (!entry->released) ForgetMissing(entry->tool.get(), drawing);
}

DrawingMembership::DrawingMembership() {
  if (const DrawingData* drawing = CurrentDrawing()) {
    for (const ObjectClass* object : drawing->Objects()) {
      objects_.push_back(object);
      for (const PointClass* point : object->Points()) points_.push_back(point);
      for (const PointClass* point : object->PlaidPoints()) points_.push_back(point);
    }
  }
  std::sort(objects_.begin(), objects_.end());
  std::sort(points_.begin(), points_.end());
}

bool DrawingMembership::HasObject(const ObjectClass* object) const {
  return std::binary_search(objects_.begin(), objects_.end(), static_cast<const void*>(object));
}

bool DrawingMembership::HasPoint(const PointClass* point) const {
  return std::binary_search(points_.begin(), points_.end(), static_cast<const void*>(point));
}

// ---- Commands without a user interface ----

namespace {

// What tells a waiting command from one that took an input.
struct CommandProgress {
  std::size_t queued = 0;
  std::size_t depth = 0;
  const TFunction* current = nullptr;
  int state = 0;
  int flowIndex = 0;
  bool operator==(const CommandProgress&) const = default;
};

CommandProgress ProgressOf(const SystemAbstract& system) {
  const TFunction* command = system.CurrentCommand();
  return {MacroInputQueue.Size(), system.CommandStack.size(), command, command ? command->State : 0,
          command ? command->FlowIndex : 0};
}

// Events fed to one command at most: a command whose handlers loop on their own
// input must not hold the macro for ever.
constexpr int kMaxCommandEvents = 100000;
// Cancels tried on a command that waits for the user: one whose error handler goes
// on instead (POLY offers its menu) is left running after these.
constexpr int kMaxCancels = 3;

}  // namespace

MacroAutoRunCommand::MacroAutoRunCommand() = default;
MacroAutoRunCommand::~MacroAutoRunCommand() = default;

void MacroAutoRunCommand::RefreshDrawing() {
  ++Refreshes;
  if (SystemObject) SystemObject->InvalidateDrawing();
}

void MacroAutoRunCommand::GetResultSelection(SelectType* tool) {
  DrawingData* drawing = CurrentDrawing();
  if (!Snapshot || !tool || !drawing) return;
  TIDoubleListImp<ObjectClass> changed(false);
  drawing->CollectObjectsNotIn(*Snapshot, changed);
  for (ObjectClass* object : changed) tool->Select(object, false, nullptr, 0);
}

void MacroAutoRunCommand::PushValue(double value) { MacroInputQueue.PushBack({.X = value, .Kind = PassValue}); }

void MacroAutoRunCommand::PushPoint(double x, double y) {
  MacroInputQueue.PushBack({.X = x, .Y = y, .Kind = PassPoint});
}

void MacroAutoRunCommand::PushText(const AnsiString& text) {
  MacroInputQueue.PushBack({.Text = text, .Kind = PassValue});
}

void MacroAutoRunCommand::PushSelection(SelectType* tool) {
  MacroInputQueue.PushBack({.Selection = tool, .Kind = PassSelection});
}

void MacroAutoRunCommand::PushUserInput() { MacroInputQueue.PushBack({.Kind = PassUserInput}); }

void MacroAutoRunCommand::RunNamedCommand(const AnsiString& name) {
  SystemAbstract* system = SystemObject;
  if (system == nullptr) return;
  DrawingData* drawing = CurrentDrawing();
  Snapshot = drawing ? drawing->Clone() : nullptr;
  const std::size_t depth = system->CommandStack.size();
  system->RunCommand(name, true);
  system->InvalidateDrawing();
  // Pointer events let the command take its queued inputs. An event that changes
  // nothing met a head entry the step cannot take (a selection entry goes to the
  // back of the queue): after one such event per queued entry, the step waits for
  // the user.
  std::size_t idle = 0;
  int cancels = 0;
  for (int events = 0; events < kMaxCommandEvents && system->CommandStack.size() > depth; ++events) {
    const CommandProgress before = ProgressOf(*system);
    const bool picking = system->ActiveSelectionTool != nullptr;
    if (!picking && !MacroInputQueue.Empty() && idle <= MacroInputQueue.Size()) {
      system->FeedInput(0);
      idle = ProgressOf(*system) == before ? idle + 1 : 0;
      continue;
    }
    idle = 0;
    if (UserTurn && UserTurn() && !(ProgressOf(*system) == before)) continue;
    if (++cancels > kMaxCancels) break;
    system->CancelSelecting();
  }
}

void MacroAutoRunSystem::SetMarkerArea(bool on) {
  MarkerAreaShown = on;
  if (DrawingData* drawing = CurrentDrawing()) drawing->MarkerAreaOn = on;
}

void MacroAutoRunSystem::SetGrid(bool on) {
  GridShown = on;
  if (DrawingData* drawing = CurrentDrawing()) drawing->GridOn = on;
}
