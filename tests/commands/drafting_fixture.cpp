/*
 * Builds the fixture's program: the constructor registers the palette's drafting commands and
 * points the global PolyOptions at this fixture's poly state, and the destructor undoes this in
 * reverse. The other helpers feed input as keys and pointer moves. They also turn object points
 * and the screen's leftover XOR drawing into plain texts, so tests can compare them directly.
 */
#include "tests/commands/drafting_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "commands/command_families.h"
#include "core/macro_input.h"
#include "core/mouse_guard.h"
#include "model/undo_store.h"
#include "tests/support/model_builders.h"

namespace drafting {

namespace {

std::string Xy(double x, double y) {
  // Values within a hair of zero print as 0, so that "-0" never shows.
  char buffer[64];
  // Both values print with %g, so 2.5 gives "2.5". Values within 1e-9 of zero become 0.0, so
  // -1e-12 or -0.0 prints as "0".
  std::snprintf(buffer, sizeof buffer, "%g,%g", std::fabs(x) < 1e-9 ? 0.0 : x,
                std::fabs(y) < 1e-9 ? 0.0 : y);
  return buffer;
}

}  // namespace

DraftingTest::DraftingTest() : system(services.system) {
  PolyOptions = &poly;
  AddPolyCommands(palette);
  AddShapeCommands(palette);
  AddTextCommands(palette);
  AddLineCommands(palette);
  // Only commands in CommandList can be started with Run; the palette keeps ownership of them.
  for (const auto& command : palette.Commands()) system.CommandList.Add(command.get());
}

DraftingTest::~DraftingTest() {
  system.CommandList.Flush(false);
  system.CommandStack.clear();
  // Reset so that no later code reaches the poly state through this pointer once the fixture is
  // destroyed.
  PolyOptions = nullptr;
}

void DraftingTest::Type(const std::string& line) {
  for (char c : line) system.OnKeyPress(c);
  // Key 13 is a carriage return, which ends the line the way Enter does.
  system.OnKeyPress(13);
}

void DraftingTest::Menu(const std::string& word) {
  services.dialogs.PolyMenuOption(word);
  // Moving to where the cursor already is lets the running command act on the chosen word without
  // changing the pointer's position.
  system.OnMouseMove(screen->RawCursorX, screen->RawCursorY);
}

ObjectClass* DraftingTest::AddOutline(const std::string& types,
                                      const std::vector<std::pair<double, double>>& at,
                                      int objectType) {
  return testsupport::AddOutline(*Drawing(), types, at, objectType);
}

std::vector<std::string> DraftingTest::PointsOf(const ObjectClass* object) {
  std::vector<std::string> points;
  if (!object) return points;
  for (const PointClass* p : object->Points())
    points.push_back(Xy(p->x, p->y) + "," + static_cast<char>(p->type));
  return points;
}

bool DraftingTest::PaneHas(const std::string& line) const {
  return std::find(system.pane.begin(), system.pane.end(), line) != system.pane.end();
}

std::vector<std::string> DraftingTest::XorLines() const {
  std::vector<std::string> lines;
  auto add = [&](WorldPoint a, WorldPoint b) {
    // Edges shorter than 1e-9 are skipped, such as a polygon edge between two equal points.
    if (std::hypot(a.X - b.X, a.Y - b.Y) < 1e-9) return;
    // The ends are put in order, so (4,0)-(0,0) and (0,0)-(4,0) both give "0,0-4,0". Together with
    // the sort below, the list then depends on neither drawing order nor direction.
    if (std::make_pair(b.X, b.Y) < std::make_pair(a.X, a.Y)) std::swap(a, b);
    lines.push_back(Xy(a.X, a.Y) + "-" + Xy(b.X, b.Y));
  };
  for (const testsupport::RecordedPrimitive& p : screen->XorResidue()) {
    const std::size_t n = p.Points.size();
    if (p.Kind == testsupport::PrimitiveKind::Line && n == 2) add(p.Points[0], p.Points[1]);
    // A closed outline is one polygon: its edges.
    if (p.Kind == testsupport::PrimitiveKind::Polygon)
      for (std::size_t i = 0; i < n; ++i) add(p.Points[i], p.Points[(i + 1) % n]);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace drafting
