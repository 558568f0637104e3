#include "commands/cut_join_selections.h"

#include "commands/cut_join_entry.h"
#include "core/command_log.h"
#include "core/dialog_abs.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/drawing.h"

namespace {

// The first object of a tool; the iteration is then run to its end so that the
// tool starts afresh for its next user.
ObjectClass* FirstObject(SelectType* tool) {
  if (!tool) return nullptr;
  ObjectClass* first = nullptr;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  if (tool->Next(object, point, true)) first = object;
  while (tool->Next(object, point, true)) {
  }
  return first;
}

// Reaches the system's command log and consumes sources through their tools.
class SelectionHost : public CutJoinHost {
 public:
  SelectionHost(SelectType*& one, SelectType*& two) : one_(one), two_(two) {}

  bool IsRecording() const override { return Log() && Log()->IsRecording(); }
  void NumberStartPositions() override {
    if (Log()) Log()->NumberStartPositions();
  }
  void NumberEndPositions() override {
    if (Log()) Log()->NumberEndPositions();
  }
  void AddCutData(const pYamlStringList& record) override {
    if (Log()) Log()->AddCutData(record);
  }
  void DeleteSource(DrawingData& drawing, ObjectClass* object, int which) override {
    SelectType*& tool = which == 1 ? one_ : two_;
    if (!tool) {
      CutJoinHost::DeleteSource(drawing, object, which);
      return;
    }
    // The tool deletes its picked objects and then itself.
    tool->DeleteSelected();
    tool = nullptr;
  }

 private:
  static CommandLog* Log() { return SystemObject ? SystemObject->Recorder.get() : nullptr; }

  SelectType*& one_;
  SelectType*& two_;
};

}  // namespace

void CutJoinSelections(SelectType*& one, SelectType*& two, bool& error, bool cut) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  ObjectClass* first = FirstObject(one);
  ObjectClass* second = FirstObject(two);
  if (!drawing || !first || !second) {
    error = true;
    return;
  }
  SelectionHost host(one, two);
  const CutJoinOutcome outcome = CutJoinObjects(*drawing, first, second, cut, host);
  if (outcome.status == CutJoinStatus::kDone) return;
  error = true;
  if (DialogService) DialogService->ReportError(outcome.message);
}
