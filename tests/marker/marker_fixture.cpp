/*
 * Sets up and tears down a marker test: the constructor resets shared global state, installs a
 * recording renderer as the screen, registers the marker commands and gives the arranging icon
 * pages fake icons whose accelerators are single keys. The helpers then build rectangular pieces
 * and grouped texts, run a command, pick with clicks and Esc, read the pane and format object
 * points as text. The destructor cancels any command still running and clears the same globals
 * again.
 */
#include "tests/marker/marker_fixture.h"

#include <QString>
#include <cstdio>

#include "core/command_log.h"
#include "core/command_palette.h"
#include "core/macro_input.h"
#include "model/graphics.h"
#include "model/undo_store.h"
#include "production/marker/marker_functions.h"
#include "production/marker_moves.h"
#include "tests/model/image/image_graphics.h"
#include "tests/support/fake_icon.h"

namespace markertest {

MarkerTest::MarkerTest() : system(services.system) {
  UndoStore.Reset();
  MacroInputQueue.Clear();
  ArrangeCounter = 0;
  auto renderer = std::make_unique<testsupport::RecordingGraphics>();
  // The raw pointer stays valid because the renderer's ownership passes to SetScreenGraphics, and
  // only the destructor replaces it.
  screen = renderer.get();
  SetScreenGraphics(std::move(renderer));
  system.Recorder = std::make_unique<CommandLog>();
  // The right button ends picking instead of opening the selecting menu.
  system.QuickMenu = false;
  TMarkerFunctions::Fill();
  for (const auto& command : MarkerFunctions.Commands()) system.CommandList.Add(command.get());
  // The accelerators of the arranging pages, as the main window's tool buttons have them.
  system.CreateIconLists();
  // Each character becomes a fake icon with that key as its accelerator, so a test's Key('1') or
  // Key('L') reaches the arranging page; the last page gets only the three pack keys.
  for (char key : std::string("12CX+-DUL"))
    system.GetIconList(fMarkerMoveIcon)->Add(new testsupport::FakeIcon("", 0, key));
  for (char key : std::string("DUL"))
    system.GetIconList(fLastMarkerMoveIcon)->Add(new testsupport::FakeIcon("", 0, key));
  // With a width of 36, packing up leaves a 4-high piece at 36 - 0.005 - 4.
  Drawing()->MarkerArea.width = 36.0;
}

MarkerTest::~MarkerTest() {
  // A test that stopped half-way leaves no command running.
  for (int tries = 0; tries < 3 && system.CurrentCommand(); ++tries) system.CancelSelecting();
  system.CommandList.Flush(false);
  system.CommandStack.clear();
  system.ActiveSelectionTool = nullptr;
  MarkerFunctions.Clear();
  MacroInputQueue.Clear();
  SetScreenGraphics(nullptr);
  UndoStore.Reset();
}

// The four corners go counterclockwise from (x, y): Piece(10, 10, 4, 6) gives 10,10 then 14,10,
// 14,16 and 10,16.
ObjectClass* MarkerTest::Piece(double x, double y, double w, double h, int type) {
  ObjectClass* piece = Drawing()->AddObject(type);
  piece->AddPoint(x, y, 'L');
  piece->AddPoint(x + w, y, 'L');
  piece->AddPoint(x + w, y + h, 'L');
  piece->AddPoint(x, y + h, 'L');
  return piece;
}

ObjectClass* MarkerTest::GroupedText(ObjectClass* piece, double x, double y,
                                     const AnsiString& group) {
  DrawingData* drawing = Drawing();
  int id = piece->groupId;
  // A group id of 0 means the piece has no group yet, so a named group is made for it.
  if (id == 0) {
    id = drawing->NewGroup();
    drawing->SetGroupName(id, group);
    piece->SetGroupId(id);
  }
  ObjectClass* text = drawing->AddObject('T');
  text->AddPoint(x, y, 'L');
  text->SetText("F");
  text->SetGroupId(id);
  return text;
}

void MarkerTest::Run(const std::string& name) {
  // With the history cleared, a single UndoStep takes back what this command did.
  UndoStore.ClearHistory();
  system.RunCommand(name, false);
}

void MarkerTest::Pick(const std::vector<std::pair<double, double>>& points) {
  for (const auto& [x, y] : points) Click(x, y);
  Esc();
  // The cursor ends on the last picked point, so the next preview starts there.
  if (!points.empty()) Move(points.back().first, points.back().second);
}

bool MarkerTest::PaneHas(const std::string& line) const {
  for (const std::string& shown : system.pane)
    if (shown == line) return true;
  return false;
}

std::vector<std::string> MarkerTest::Points(const ObjectClass* object) {
  std::vector<std::string> points;
  if (!object) return points;
  for (const PointClass* p : object->Points()) {
    char buffer[64];
    // Adding 0.0 turns -0.0 into 0.0, so a point never prints as "-0.000".
    std::snprintf(buffer, sizeof buffer, "%.3f,%.3f", p->x + 0.0, p->y + 0.0);
    points.push_back(buffer);
  }
  return points;
}

void MarkerTest::WritePicture(const std::string& fileName, double scale, int width, int height) {
  ImageGraphics picture(width, height);
  picture.Views[0].OriginX = -2.0;
  picture.Views[0].OriginY = -4.0;
  picture.Views[0].Scale = scale;
  picture.DrawMarkerArea();
  picture.RedrawAll();
  const std::string path = std::string(VESTREL_TEST_OUTPUT_DIR) + "/" + fileName;
  EXPECT_TRUE(picture.Image.save(QString::fromStdString(path), "PNG")) << path;
}

}  // namespace markertest
