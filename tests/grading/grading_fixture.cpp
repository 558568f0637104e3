/*
 * Sets up and tears down the shared state each grading test runs against. The constructor resets
 * the undo store, macro queue and grading table, installs a recording screen renderer and command
 * log, and registers every expert command. The destructor cancels any command still running, then
 * clears those same globals. Helpers build named outlines, look up points by name, run commands
 * and feed clicks.
 */
#include "tests/grading/grading_fixture.h"

#include "core/command_log.h"
#include "core/command_palette.h"
#include "core/macro_input.h"
#include "model/graphics.h"
#include "model/undo_store.h"
#include "production/grading/expert_functions.h"

namespace gradingtest {

GradingTest::GradingTest() : system(services.system) {
  UndoStore.Reset();
  MacroInputQueue.Clear();
  GradingTableData = FuncReadTableData{};
  auto renderer = std::make_unique<testsupport::RecordingGraphics>();
  screen = renderer.get();
  SetScreenGraphics(std::move(renderer));
  system.Recorder = std::make_unique<CommandLog>();
  system.QuickMenu = false;
  // The grading tables' file-dialog record, as start-up fills it.
  system.InitFileKinds();
  TExpertFunctions::Fill();
  for (const auto& command : ExpertFunctions.Commands()) system.CommandList.Add(command.get());
}

GradingTest::~GradingTest() {
  // Bounded at three tries, so a command that stays current cannot hang teardown.
  for (int tries = 0; tries < 3 && system.CurrentCommand(); ++tries) system.CancelSelecting();
  system.CommandList.Flush(false);
  system.CommandStack.clear();
  system.ActiveSelectionTool = nullptr;
  ExpertFunctions.Clear();
  MacroInputQueue.Clear();
  GradingTableData = FuncReadTableData{};
  SetScreenGraphics(nullptr);
  UndoStore.Reset();
}

ObjectClass* GradingTest::Outline(const std::vector<NamedPoint>& points, int layer) {
  ObjectClass* object = Drawing()->AddObject('P');
  object->layer = layer;
  for (const NamedPoint& p : points) object->AddPoint(p.x, p.y, 'L')->SetName(p.name);
  return object;
}

// Returns the first match in object order, then point order; nullptr when no point has the name.
PointClass* GradingTest::Point(const std::string& name) const {
  for (ObjectClass* object : Drawing()->Objects())
    for (PointClass* p : object->Points())
      if (p->Name() == name) return p;
  return nullptr;
}

void GradingTest::Run(const std::string& name) {
  // Clearing the history first lets one UndoStep take back just this command.
  UndoStore.ClearHistory();
  system.RunCommand(name, false);
}

void GradingTest::Pick(const std::vector<std::pair<double, double>>& points) {
  for (const auto& [x, y] : points) Click(x, y);
  Esc();
  if (!points.empty()) system.OnMouseMove(points.back().first, points.back().second);
}

bool GradingTest::PaneHas(const std::string& line) const {
  for (const std::string& shown : system.pane)
    if (shown == line) return true;
  return false;
}

}  // namespace gradingtest
