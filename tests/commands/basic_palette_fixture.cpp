/*
 * Implements the fixture declared in the header, with free helpers for reading an object's points
 * and running a macro file to its end. The constructor points the fake system's macro runner at
 * RunMacroFileHeadless, sets the default file name, fills the basic palette and registers each of
 * its commands. The destructor unregisters them, empties the palette and resets global input
 * state, so the next test starts from nothing. HomePaletteTest adds the Home palette on top of
 * this and removes it again before the base destructor runs.
 */
#include "tests/commands/basic_palette_fixture.h"

#include <memory>

#include "commands/palettes.h"
#include "core/command_palette.h"
#include "core/macro_input.h"
#include "core/mouse_guard.h"
#include "foundation/file_helpers.h"
#include "macro/macro_hosts.h"
#include "macro/macro_run.h"
#include "macro/parse_macro.h"
#include "macro/symbol.h"
#include "model/object.h"
#include "model/undo_store.h"

namespace basictest {

std::vector<Xy> PointsOf(const ObjectClass* object) {
  std::vector<Xy> points;
  for (const PointClass* p : object->Points()) points.push_back({p->x, p->y});
  return points;
}

bool RunMacroFileHeadless(const AnsiString& path, AnsiString& error) {
  AnsiString text;
  if (!ReadFileBytes(path, text)) {
    error = "Can not read " + path;
    return false;
  }
  // An empty file is parsed with no flags, any other text with kConvert and kStepMode; the three
  // hosts answer the macro's graphics, system and command requests without a user.
  ParseMacro macro(text.empty() ? 0 : ParseMacro::kConvert | ParseMacro::kStepMode, text,
                   std::make_shared<MacroAutoRunGraphics>(), std::make_shared<MacroAutoRunSystem>(),
                   std::make_shared<MacroAutoRunCommand>());
  // The syntax error is read through free functions after the parser is built, and the macro only
  // runs when there is none.
  if (HasSyntaxError()) {
    error = SyntaxErrorMessage();
    return false;
  }
  return RunToEnd(macro, error);
}

BasicPaletteTest::BasicPaletteTest() : system(services.system), dialogs(services.dialogs) {
  system.viewFollowsScreen = true;
  // With this hook, a file handed to the system's macro runner runs to its end at once and reports
  // errors through the out parameter.
  system.macroRunner = RunMacroFileHeadless;
  system.QuickMenu = false;
  system.InitFileKinds();
  DefaultFileName = "NONAME.VES";
  system.SetFileName(DefaultFileName);
  TBasicFunctions::Fill();
  for (const auto& command : BasicFunctions.Commands()) system.CommandList.Add(command.get());
}

BasicPaletteTest::~BasicPaletteTest() {
  // The list is flushed before BasicFunctions.Clear because it holds raw pointers to commands the
  // palette owns.
  system.CommandList.Flush(false);
  system.CommandStack.clear();
  BasicFunctions.Clear();
  // Reset because a test may leave mouse events stopped, and the next fixture would then ignore
  // its clicks.
  MouseEventsStopped = false;
}

void BasicPaletteTest::Type(const std::string& line) {
  for (char c : line) system.OnKeyPress(c);
  // 13 is the carriage return, which acts as Enter on the command line.
  system.OnKeyPress(13);
}

void BasicPaletteTest::Click(double x, double y) {
  system.OnMouseMove(x, y);
  system.OnMouseClick();
}

void BasicPaletteTest::Pick(double x, double y) {
  Click(x, y);
  // With the quick menu off, a selection tool stays active after the click, and Escape ends the
  // picking.
  if (system.ActiveSelectionTool) system.OnEscape();  // quick menu off: done picking
  // The pointer is moved again so that the command's next step sees its position.
  system.OnMouseMove(x, y);
}

std::string BasicPaletteTest::WriteFile(const std::string& name, const std::string& bytes) {
  const auto path = folder.path() / name;
  testsupport::WriteFileBytes(path, bytes);
  return path.string();
}

ObjectClass* BasicPaletteTest::AddSquare(DrawingData& drawing, bool clockwise) {
  ObjectClass* square = drawing.AddObject('P');
  const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int i = 0; i < 4; ++i) {
    // Clockwise order reverses the indices after the first: i = 0..3 gives 0, 3, 2, 1, that is
    // (0,0), (0,10), (10,10), (10,0).
    const auto& c = corners[clockwise ? (4 - i) % 4 : i];
    square->AddPoint(c[0], c[1], 'L');
  }
  return square;
}

std::vector<ObjectClass*> BasicPaletteTest::Objects() {
  std::vector<ObjectClass*> objects;
  for (ObjectClass* o = Drawing()->FirstObject(); o; o = o->Next())
    if (o->layer >= 0) objects.push_back(o);
  return objects;
}

HomePaletteTest::HomePaletteTest() {
  THomeFunctions::Fill();
  for (const auto& command : HomeFunctions.Commands()) system.CommandList.Add(command.get());
  // Clearing the history after registration lets every test start with empty undo.
  UndoStore.ClearHistory();
}

HomePaletteTest::~HomePaletteTest() {
  // This runs before the base destructor, which flushes the list again and empties the basic
  // palette.
  system.CommandList.Flush(false);
  HomeFunctions.Clear();
}

}  // namespace basictest
