#pragma once
// The fixture of the outline-editing command tests (vertex and segment edits, seam
// allowance, section lengths): the basic palette's fixture with the second and home
// palettes registered as well, and the pickings those commands ask for, given as a
// user gives them (clicks, then Esc to end the picking).
//
// A cancelled command puts back the undo copy, which replaces the current drawing:
// tests read objects afresh from Drawing() after every command.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "commands/palettes.h"
#include "core/command_palette.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "tests/commands/basic_palette_fixture.h"
#include "tests/support/model_builders.h"

namespace outlineedit {

using basictest::Xy;

class OutlineEditTest : public basictest::BasicPaletteTest {
 protected:
  OutlineEditTest() {
    TTarvinFunctions::Fill();
    THomeFunctions::Fill();
    for (const CommandPalette* palette : {&TarvinFunctions, &HomeFunctions})
      for (const auto& command : palette->Commands()) system.CommandList.Add(command.get());
    UndoStore.ClearHistory();
  }
  ~OutlineEditTest() override {
    system.CommandList.Flush(false);
    system.CommandStack.clear();
    TarvinFunctions.Clear();
    HomeFunctions.Clear();
  }

  static ObjectClass* Outline(const std::string& types, const std::vector<std::pair<double, double>>& at) {
    return testsupport::AddOutline(*Drawing(), types, at);
  }
  // An outline as its type letters and its points ("LLO 0,0 1,0 2,0"; %g).
  static std::string Shape(const ObjectClass* object) {
    std::string text = testsupport::TypesOf(object);
    for (const PointClass* p : object->Points()) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, " %g,%g", p->x + 0.0, p->y + 0.0);
      text += buffer;
    }
    return text;
  }
  static std::vector<std::string> Shapes() {
    std::vector<std::string> shapes;
    for (const ObjectClass* o : Objects()) shapes.push_back(Shape(o));
    return shapes;
  }

  // Picks the points (or segments) under the places, then ends the picking.
  void PickAll(std::initializer_list<Xy> places) {
    Xy last{0, 0};
    for (const Xy& p : places) {
      Click(p.x, p.y);
      last = p;
    }
    if (system.ActiveSelectionTool) system.OnEscape();
    Move(last.x, last.y);
  }
  // A run of segments: its start vertex, then its end vertex.
  void PickRun(Xy start, Xy end) {
    Click(start.x, start.y);
    if (system.ActiveSelectionTool) system.OnEscape();
    Click(end.x, end.y);
    if (system.ActiveSelectionTool) system.OnEscape();
    Move(end.x, end.y);
  }
  bool PaneHas(const std::string& line) const {
    for (const std::string& l : system.pane)
      if (l == line) return true;
    return false;
  }
};

}  // namespace outlineedit
