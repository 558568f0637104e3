// Pictures of what the drawing commands make, for a person to look at: a POLY piece
// with curves and notches, a circle, a compass arc and a turned text, each drafted
// through the commands as a user types them and painted with QPainter into a PNG
// in the build's test-output folder.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "commands/command_families.h"
#include "core/command_palette.h"
#include "core/macro_input.h"
#include "core/poly_options.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/embedded_font.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "tests/support/core_services.h"
#include "tests/support/recording_graphics.h"
#include "tests/ui/ui_test_app.h"

namespace {

// A renderer that paints the model's primitives into an image. XOR drawing is
// painted plainly: the picture is of the finished drawing.
class PictureGraphics : public AbstractGraphics {
 public:
  PictureGraphics(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    DeviceHeight = height;
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing);
  }
  ~PictureGraphics() override {
    if (painter_.isActive()) painter_.end();
  }

  // The view that shows the box with a margin, the same scale on both axes.
  void Fit(double left, double bottom, double right, double top) {
    const double margin = 0.1 * std::max(right - left, top - bottom) + 0.5;
    left -= margin;
    bottom -= margin;
    right += margin;
    top += margin;
    const double scale =
        std::min(image_.width() / (right - left), image_.height() / (top - bottom));
    View().Scale = scale;
    View().OriginX = (left + right) / 2 - image_.width() / (2 * scale);
    View().OriginY = (bottom + top) / 2 - image_.height() / (2 * scale);
  }
  bool Save(const std::string& path) {
    painter_.end();
    return image_.save(QString::fromStdString(path));
  }
  const QImage& Image() const { return image_; }

  void DrawLine(double x1, double y1, double x2, double y2) override {
    UsePen();
    painter_.drawLine(At(x1, y1), At(x2, y2));
  }
  DrawColor SetPixel(double x, double y, const DrawColor& color) override {
    const DrawColor old = GetPixel(x, y);
    const QPointF p = At(x, y);
    if (image_.valid(p.toPoint())) image_.setPixel(p.toPoint(), qRgb(color.Red, color.Green, color.Blue));
    return old;
  }
  DrawColor GetPixel(double x, double y) const override {
    const QPoint p = At(x, y).toPoint();
    if (!image_.valid(p)) return {};
    const QRgb rgb = image_.pixel(p);
    return {false, qRed(rgb), qGreen(rgb), qBlue(rgb)};
  }
  void DrawPolygon(std::span<const WorldPoint> points) override {
    UsePen();
    QPolygonF polygon;
    for (const WorldPoint& p : points) polygon << At(p.X, p.Y);
    painter_.drawPolygon(polygon);
  }
  void DrawDot(const PointClass& point) override {
    UsePen();
    const double r = std::max(1.0, DotWidth * View().Scale / 2);
    painter_.setBrush(Pen());
    painter_.drawEllipse(At(point.x, point.y), r, r);
    painter_.setBrush(Qt::NoBrush);
  }
  double MeasureText(double, double, double, double, double, int, const FontTypeClass&,
                     const AnsiString&) override {
    return 0.0;
  }
  void DrawXMark(double x, double y, int halfSize) override {
    UsePen();
    const QPointF c = At(x, y);
    painter_.drawLine(c + QPointF(-halfSize, -halfSize), c + QPointF(halfSize, halfSize));
    painter_.drawLine(c + QPointF(-halfSize, halfSize), c + QPointF(halfSize, -halfSize));
  }
  void WorldToDevice(double x, double y, int& deviceX, int& deviceY) const override {
    const QPoint p = At(x, y).toPoint();
    deviceX = p.x();
    deviceY = p.y();
  }
  void DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const override {
    x = View().OriginX + deviceX / View().Scale;
    y = View().OriginY + (DeviceHeight - deviceY) / View().Scale;
  }
  double PageWidth() const override { return 8.0; }
  double PageHeight() const override { return 10.5; }
  bool PrinterAvailable() const override { return false; }
  void DrawPlusMark(double x, double y, int halfSize, int) override {
    UsePen();
    const QPointF c = At(x, y);
    painter_.drawLine(c + QPointF(-halfSize, 0), c + QPointF(halfSize, 0));
    painter_.drawLine(c + QPointF(0, -halfSize), c + QPointF(0, halfSize));
  }

 private:
  QPointF At(double x, double y) const {
    return {(x - View().OriginX) * View().Scale, DeviceHeight - (y - View().OriginY) * View().Scale};
  }
  QColor Pen() const { return QColor(PenColor.Red, PenColor.Green, PenColor.Blue); }
  void UsePen() {
    painter_.setPen(QPen(Pen(), std::max(1, LineWidth) * 2.0));
    painter_.setBrush(Qt::NoBrush);
  }

  QImage image_;
  QPainter painter_;
};

class DraftingPicturesTest : public ::testing::Test {
 protected:
  DraftingPicturesTest() : system(services.system) {
    UndoStore.Reset();
    MacroInputQueue.Clear();
    SetScreenGraphics(std::make_unique<testsupport::RecordingGraphics>());
    PolyOptions = &poly;
    AddPolyCommands(palette);
    AddShapeCommands(palette);
    AddTextCommands(palette);
    for (const auto& command : palette.Commands()) system.CommandList.Add(command.get());
    Drawing()->VerticesOn = true;
  }
  ~DraftingPicturesTest() override {
    system.CommandList.Flush(false);
    system.CommandStack.clear();
    PolyOptions = nullptr;
    MacroInputQueue.Clear();
    SetScreenGraphics(nullptr);
    UndoStore.Reset();
  }

  static DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }
  void Type(const std::string& line) {
    for (char c : line) system.OnKeyPress(c);
    system.OnKeyPress(13);
  }
  void Menu(const std::string& word) {
    system.OnEscape();
    services.dialogs.PolyMenuOption(word);
    system.OnMouseMove(0, 0);
  }

  // Paints the drawing into a PNG of the test-output folder and checks that
  // something was painted. The view shows every point and the extra one.
  void Picture(const std::string& name, double extraX = 0.0, double extraY = 0.0) {
    ASSERT_EQ(system.CurrentCommand(), nullptr);
    ASSERT_GT(Drawing()->ObjectCount(), 0);
    double left = extraX, bottom = extraY, right = extraX, top = extraY;
    for (const ObjectClass* object : Drawing()->Objects())
      for (const PointClass* p : object->Points()) {
        left = std::min(left, p->x);
        right = std::max(right, p->x);
        bottom = std::min(bottom, p->y);
        top = std::max(top, p->y);
      }
    PictureGraphics picture(640, 480);
    picture.Fit(left, bottom, right, top);
    picture.RedrawAll();
    int painted = 0;
    for (int y = 0; y < picture.Image().height(); ++y)
      for (int x = 0; x < picture.Image().width(); ++x)
        if (picture.Image().pixel(x, y) != qRgb(255, 255, 255)) ++painted;
    EXPECT_GT(painted, 200) << name;
    EXPECT_TRUE(picture.Save(TestOutputPath(name))) << name;
  }

  testsupport::CoreServices services;
  testsupport::FakeSystem& system;
  FuncPolyData poly;
  CommandPalette palette{"Pictures"};
  VrBorlandFont font;
  testsupport::ScopedTextServices textServices{&font, nullptr};
};

TEST_F(DraftingPicturesTest, PolyPieceWithCurvesAndNotches) {
  system.RunCommand("POLY", false);
  Type("0,0");
  Menu("Notch");
  Type("8,0");
  Menu("Xarc");
  Type("11,0");
  Type("11,3");
  Menu("Line");
  Menu("Double Notch");
  Type("11,8");
  Menu("Zarc");
  Type("7,9.2");
  Type("3,10");
  Menu("Line");
  Menu("Tab Notch");
  Type("0,10");
  Menu("Done");
  Picture("drafting_poly_piece.png");
}

TEST_F(DraftingPicturesTest, Circle) {
  system.RunCommand("CIRCLE", false);
  Type("0,0");
  Type("4");
  Picture("drafting_circle.png");
}

TEST_F(DraftingPicturesTest, CompassArc) {
  system.RunCommand("COMPASS", false);
  Type("0,0");
  Type("4,0");
  Type("135");
  Picture("drafting_compass_arc.png");
}

TEST_F(DraftingPicturesTest, TurnedText) {
  services.dialogs.valueAnswers = {{true, {"Back bodice"}, {1.0, 30}}};
  system.RunCommand("TEXT", false);
  Type("0,0");
  ASSERT_EQ(Drawing()->ObjectCount(), 1);
  // The view reaches past the end of the text's baseline.
  Picture("drafting_turned_text.png", 9, 6);
}

}  // namespace
