// A full repaint of the drawing area: about 10^5 segments (pieces with four curved
// corners and notches on every straight edge) drawn through the screen renderer
// onto an image of a desktop drawing area, against QPainter drawing the same device
// polylines and lines directly onto the same kind of image. The renderer's cost
// over the reference is the model's records of each outline (curve samples,
// notches), the world-to-device conversion and the pen state of each primitive.
//
// BM_RepaintThroughGraphicsImp repaints in blocks of a few repaints, each followed
// by a block of the reference, so that both meet the same load on the machine and
// each block finds the caches as its own work left them; it shows the ratio of the
// times as "vs_qpainter" (at most 1.3 is the aim) and its time is that of one
// repaint. It fails when the two images differ in any pixel.
//
// BM_RedrawAllWithoutCanvas is the model's share of the repaint. Its time depends
// on what ran before it in the process: after Qt has painted, the upper halves of
// the vector registers stay in use (no canvas means no GraphicsImp to clear them)
// and every SSE instruction of the model waits on them, about three times the
// time it takes when the benchmark runs alone (--benchmark_filter=Without).
// BM_RepaintOnce repaints once per process run: run it alone
// (--benchmark_filter=Once) for the cost of a first repaint in a fresh process.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <memory>
#include <vector>

#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/undo_store.h"
#include "ui/canvas.h"
#include "ui/graphics_imp.h"

namespace {

constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr double kPitch = 12.0;  // inches between piece origins
const QSize kAreaSize(1600, 900);

// A 10 x 10 piece with curved corners of size 2 and a notch in each straight edge.
void AddPiece(DrawingData& drawing, double x, double y) {
  ObjectClass* piece = drawing.AddObject('P');
  const double w = 10.0;
  const double r = 2.0;
  auto add = [&](double px, double py, int type) { return piece->AddPoint(x + px, y + py, type); };
  add(r, 0, 'L');
  PointClass* bottom = add(w / 2, 0, 'L');
  add(w - r, 0, 'X');
  add(w, 0, 'C');
  add(w, r, 'L');
  PointClass* right = add(w, w / 2, 'L');
  add(w, w - r, 'X');
  add(w, w, 'C');
  add(w - r, w, 'L');
  PointClass* top = add(w / 2, w, 'L');
  add(r, w, 'X');
  add(0, w, 'C');
  add(0, w - r, 'L');
  PointClass* left = add(0, w / 2, 'L');
  add(0, r, 'X');
  add(0, 0, 'C');
  for (PointClass* p : {bottom, right, top, left}) piece->SetPointNotch(p, 1);
}

// The drawing, current while the fixture lives, and the primitives it paints.
struct Scene {
  Scene() {
    ResetDrawingLayers(&drawing, "Layer");
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column)
        AddPiece(drawing, column * kPitch, row * kPitch);
    UndoStore.SetOverride(&drawing);
  }
  ~Scene() { UndoStore.ClearOverride(); }

  void SetView(AbstractGraphics& renderer) const {
    renderer.DeviceHeight = kAreaSize.height();
    renderer.View().OriginX = -1.0;
    renderer.View().OriginY = -1.0;
    renderer.View().Scale = kAreaSize.height() / (kRows * kPitch + 2.0);
  }

  DrawingData drawing;
};

// Records the device primitives a repaint draws, for the reference to draw.
class RecordingImp : public GraphicsImp {
 public:
  void DrawPolygon(std::span<const WorldPoint> points) override {
    QPolygon polygon;
    for (const WorldPoint& p : points) polygon << Device(p.X, p.Y);
    polygon << polygon.first();
    Polygons.push_back(polygon);
  }
  void DrawLine(double x1, double y1, double x2, double y2) override {
    Lines.emplace_back(Device(x1, y1), Device(x2, y2));
  }
  std::vector<QPolygon> Polygons;
  std::vector<QLine> Lines;

 private:
  QPoint Device(double x, double y) const {
    int px = 0;
    int py = 0;
    WorldToDevice(x, y, px, py);
    return QPoint(px, py);
  }
};

long SegmentCount(const RecordingImp& recorder) {
  long segments = static_cast<long>(recorder.Lines.size());
  for (const QPolygon& polygon : recorder.Polygons) segments += polygon.size() - 1;
  return segments;
}

// The reference: QPainter drawing the recorded device primitives with the pen the
// renderer's outlines have.
class Reference {
 public:
  explicit Reference(const RecordingImp& recorder)
      : recorder_(recorder), image_(kAreaSize, QImage::Format_RGB32), painter_(&image_) {
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
  }
  void Paint() {
    painter_.fillRect(image_.rect(), Qt::white);
    for (const QPolygon& polygon : recorder_.Polygons) painter_.drawPolygon(polygon);
    for (const QLine& line : recorder_.Lines) painter_.drawLine(line);
    benchmark::DoNotOptimize(image_.constBits());
  }
  const QImage& Image() const { return image_; }

 private:
  const RecordingImp& recorder_;
  QImage image_;
  QPainter painter_;
};

// Repaints `block` times per iteration, then paints the reference as often.
void RepaintThroughRenderer(benchmark::State& state, int block) {
  using Clock = std::chrono::steady_clock;
  Scene scene;
  QImage image(kAreaSize, QImage::Format_RGB32);
  TCanvas canvas(&image);
  GraphicsImp renderer(&canvas);
  scene.SetView(renderer);
  RecordingImp recorder;
  scene.SetView(recorder);
  recorder.RedrawAll();
  Reference reference(recorder);
  std::chrono::duration<double> rendererTime{0};
  std::chrono::duration<double> referenceTime{0};
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < block; ++i) {
      canvas.Painter().fillRect(image.rect(), Qt::white);
      renderer.RedrawAll();
      benchmark::DoNotOptimize(image.constBits());
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    rendererTime += took;
    state.SetIterationTime(took.count() / block);
    const auto referenceStart = Clock::now();
    for (int i = 0; i < block; ++i) reference.Paint();
    referenceTime += Clock::now() - referenceStart;
  }
  state.counters["segments"] = static_cast<double>(SegmentCount(recorder));
  state.counters["vs_qpainter"] = rendererTime / referenceTime;
  if (image != reference.Image()) state.SkipWithError("the repaint differs from QPainter's");
}

void BM_RepaintThroughGraphicsImp(benchmark::State& state) { RepaintThroughRenderer(state, 4); }
BENCHMARK(BM_RepaintThroughGraphicsImp)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RepaintOnce(benchmark::State& state) { RepaintThroughRenderer(state, 1); }
BENCHMARK(BM_RepaintOnce)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_QPainterDirect(benchmark::State& state) {
  Scene scene;
  RecordingImp recorder;
  scene.SetView(recorder);
  recorder.RedrawAll();
  Reference reference(recorder);
  for (auto _ : state) reference.Paint();
  state.counters["segments"] = static_cast<double>(SegmentCount(recorder));
}
BENCHMARK(BM_QPainterDirect)->Unit(benchmark::kMillisecond);

// The renderer without a canvas: the model's share of a repaint (walking the
// objects, sampling curves, building notches), which no canvas can save.
void BM_RedrawAllWithoutCanvas(benchmark::State& state) {
  Scene scene;
  GraphicsImp renderer(nullptr);
  scene.SetView(renderer);
  for (auto _ : state) renderer.RedrawAll();
}
BENCHMARK(BM_RedrawAllWithoutCanvas)->Unit(benchmark::kMillisecond);

}  // namespace
