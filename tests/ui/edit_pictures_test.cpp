// Pictures of what the editing commands make of a piece, for a person to look at: a
// mirrored half-piece, a piece being resized with its boxes, a seam allowance of two
// runs, and a piece before and after AddVertex and Dist on its armhole curve. Each is
// made through the commands as a user runs them and painted by the screen renderer
// into a PNG in the build's test-output folder. Where a picture shows a change, the
// piece as it was is drawn under it, dashed in grey.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/palettes.h"
#include "core/command_palette.h"
#include "core/macro_input.h"
#include "core/system_abstract.h"
#include "model/draw_color.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"
#include "tests/ui/ui_test_app.h"
#include "ui/canvas.h"
#include "ui/graphics_imp.h"

namespace {

// The front half of a bodice: centre front on x = 0, an armhole curve from the
// underarm (9, 11) to the shoulder (6, 16) and a neck curve from (3, 17) to (0, 14).
constexpr const char* kHalfBodiceTypes = "LLXCLXCL";
const std::vector<std::pair<double, double>> kHalfBodice = {{0, 0}, {8, 0}, {9, 11}, {6, 11},
                                                            {6, 16}, {3, 17}, {3, 14}, {0, 14}};
// A point on the armhole curve, half way round it.
constexpr double kArmholeX = 9 - 2.12132;
constexpr double kArmholeY = 16 - 3.53553;

class EditPicturesTest : public ::testing::Test {
 protected:
  EditPicturesTest() : system(services.system), dialogs(services.dialogs) {
    TestApplication();
    UndoStore.Reset();
    MacroInputQueue.Clear();
    SetScreenGraphics(std::make_unique<testsupport::RecordingGraphics>());
    system.QuickMenu = false;
    TTarvinFunctions::Fill();
    THomeFunctions::Fill();
    for (const CommandPalette* palette : {&TarvinFunctions, &HomeFunctions})
      for (const auto& command : palette->Commands()) system.CommandList.Add(command.get());
    Drawing()->VerticesOn = true;
  }
  ~EditPicturesTest() override {
    system.CommandList.Flush(false);
    system.CommandStack.clear();
    TarvinFunctions.Clear();
    HomeFunctions.Clear();
    MacroInputQueue.Clear();
    SetScreenGraphics(nullptr);
    UndoStore.Reset();
  }

  static DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }
  static ObjectClass* HalfBodice() { return testsupport::AddOutline(*Drawing(), kHalfBodiceTypes, kHalfBodice); }
  // A copy of the piece as it is now, to show under what the commands make of it
  // (it joins the drawing only then, so that it is never picked).
  static std::unique_ptr<ObjectClass> AsItIs(const ObjectClass* piece) {
    auto copy = std::make_unique<ObjectClass>('P');
    copy->CopyFrom(*piece);
    copy->color = ColorFromName("LIGHTGRAY");
    copy->SetLineStyle(1);
    return copy;
  }
  static void ShowUnder(std::unique_ptr<ObjectClass> before) {
    Drawing()->MoveObjectBefore(before.release(), Drawing()->FirstObject());
  }

  void Click(double x, double y) {
    system.OnMouseMove(x, y);
    system.OnMouseClick();
  }
  // Clicks the places, then ends the picking.
  void Pick(std::initializer_list<std::pair<double, double>> places) {
    std::pair<double, double> last{0, 0};
    for (const auto& p : places) {
      Click(p.first, p.second);
      last = p;
    }
    if (system.ActiveSelectionTool) system.OnEscape();
    system.OnMouseMove(last.first, last.second);
  }

  // Paints every object of the drawing (construction objects too) with the screen
  // renderer into a PNG and checks that something was painted.
  void Picture(const std::string& name) {
    double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
    for (const ObjectClass* object : Drawing()->Objects())
      for (const PointClass* p : object->Points()) {
        left = std::min(left, p->x);
        right = std::max(right, p->x);
        bottom = std::min(bottom, p->y);
        top = std::max(top, p->y);
      }
    ASSERT_LT(left, right) << name;
    const int width = 800, height = 600;
    const double margin = 0.08 * std::max(right - left, top - bottom) + 0.5;
    left -= margin, bottom -= margin, right += margin, top += margin;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      TCanvas canvas(&image);
      GraphicsImp renderer(&canvas);
      renderer.BackgroundWhite = true;
      renderer.DeviceHeight = height;
      const double scale = std::min(width / (right - left), height / (top - bottom));
      renderer.View().Scale = scale;
      renderer.View().OriginX = (left + right) / 2 - width / (2 * scale);
      renderer.View().OriginY = (bottom + top) / 2 - height / (2 * scale);
      for (ObjectClass* object : Drawing()->Objects()) renderer.DrawObject(object, ColorFromIndex(0), 0, nullptr, 0, 1);
      canvas.End();
    }
    int painted = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++painted;
    EXPECT_GT(painted, 500) << name;
    EXPECT_TRUE(image.save(QString::fromStdString(TestOutputPath(name)))) << name;
  }

  testsupport::CoreServices services;
  testsupport::FakeSystem& system;
  testsupport::FakeDialogs& dialogs;
};

TEST_F(EditPicturesTest, MirroredHalfPiece) {
  HalfBodice();
  system.RunCommand("MIRROR", false);
  Pick({{4, 0}});
  Click(0, 0);
  Click(0, 10);  // across the centre front
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Drawing()->ObjectCount(), 2);
  Picture("edit_mirrored_half_piece.png");
}

TEST_F(EditPicturesTest, ResizedPieceWithItsBoxes) {
  auto before = AsItIs(HalfBodice());
  system.RunCommand("RESIZE", false);
  Pick({{4, 0}});
  system.OnMouseMove(12, 20);  // dragging the box's corner: wider and taller
  ASSERT_NE(system.CurrentCommand(), nullptr);
  ShowUnder(std::move(before));
  Picture("edit_resized_piece_with_boxes.png");
  system.OnEscape();
}

TEST_F(EditPicturesTest, TwoRunSeamAllowance) {
  HalfBodice();
  // The waist at 1/2, then the side and armhole at 1, closed round at 3/8.
  dialogs.seamAllowanceAnswers = {1, 2};
  dialogs.valueAnswers = {{true, {}, {0.5}}, {true, {}, {1.0}}, {true, {}, {0.375}}};
  system.RunCommand("SEAMALLOWANCE", false);
  Click(0, 0);
  system.OnEscape();
  Click(8, 0);
  system.OnEscape();
  system.OnMouseMove(8, 0);
  Pick({{6, 16}});
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Drawing()->ObjectCount(), 2);
  Picture("edit_two_run_seam_allowance.png");
}

TEST_F(EditPicturesTest, ArmholeBeforeAndAfterAddVertexAndDist) {
  auto before = AsItIs(HalfBodice());
  system.RunCommand("ADDVERTEX", false);
  Pick({{kArmholeX, kArmholeY}});
  Click(kArmholeX, kArmholeY);
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  // The armhole, now two curves, made 1.5 longer.
  dialogs.valueAnswers = {{true, {}, {8.0}}};
  system.RunCommand("DIST", false);
  Click(9, 11);
  system.OnEscape();
  Click(6, 16);
  system.OnEscape();
  system.OnMouseMove(6, 16);
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(testsupport::TypesOf(Drawing()->LastObject()), "LLXCXCLXCL");
  ShowUnder(std::move(before));
  Picture("edit_armhole_add_vertex_and_dist.png");
}

}  // namespace
