#pragma once
// The fixture of the basic palette's command tests: the fake services, a fresh undo
// store, a recording screen renderer whose view is the system's view, the file
// kinds, and the basic palette filled and registered, so that a test runs commands
// as a user does (command names, pointer moves, clicks, typed lines, accelerators).
// Files handed to RunMacroFile run at once through the headless interpreter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system_abstract.h"
#include "model/drawing.h"
#include "tests/support/command_screen.h"
#include "tests/support/core_services.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/test_env.h"

namespace basictest {

// A macro that draws one three-point outline.
inline constexpr const char* kTriangleMacro =
    "object o;\npoint p;\nmain()\n{\n"
    "  o = newobject(\"poly\",\"USELAYERCOLOR\",\"NONE\",\"SOLID_LINE\",1,1);\n"
    "  p = addpoint(0,0,\"LINE\");\n  p = addpoint(4,0,\"LINE\");\n  p = addpoint(4,3,\"LINE\");\n"
    "}\n";

// A point's place, and the places of an object's points in order.
struct Xy {
  double x, y;
};
std::vector<Xy> PointsOf(const ObjectClass* object);

// Runs a macro file to its end with the automatic-answer hosts; false and the error
// text (syntax or run time) when it stopped with an error.
bool RunMacroFileHeadless(const AnsiString& path, AnsiString& error);

class BasicPaletteTest : public ::testing::Test {
 public:
  BasicPaletteTest();
  ~BasicPaletteTest() override;

  static DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }
  void Run(const std::string& name) { system.RunCommand(name, false); }
  // Types the characters and Enter on the command line.
  void Type(const std::string& line);
  void Move(double x, double y) { system.OnMouseMove(x, y); }
  void Click(double x, double y);
  // Picks the object under (x, y) in a selection step and ends the picking; the
  // next input reaches the command's first point step.
  void Pick(double x, double y);
  // A file in the test's temporary folder with the given bytes; its path.
  std::string WriteFile(const std::string& name, const std::string& bytes);
  // The 10 x 10 square from (0, 0), counterclockwise unless told otherwise.
  static ObjectClass* AddSquare(DrawingData& drawing, bool clockwise = false);
  // The drawing's own objects (no construction objects), in drawing order.
  static std::vector<ObjectClass*> Objects();

  testsupport::CoreServices services;
  testsupport::FakeSystem& system;
  testsupport::FakeDialogs& dialogs;
  testsupport::CommandScreen commandScreen;
  testsupport::RecordingGraphics* screen = commandScreen.screen;
  testsupport::ScopedTempDir folder;
};

// The basic palette's fixture with the Home palette's commands registered as well.
class HomePaletteTest : public BasicPaletteTest {
 public:
  HomePaletteTest();
  ~HomePaletteTest() override;
};

}  // namespace basictest
