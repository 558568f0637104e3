/*
 * A dialog of kRows layer rows over the current drawing's kLayerCount layers; the scroll bar sets
 * TopLayer and LayerOfRow maps each row to a layer. Painted cells read the drawing each time they
 * paint, and clicks on lock, current, colour, on and ratio change the drawing at once. Names are
 * edited in line edits and written back only by StoreNames, which runs on scroll and on OK. Cancel
 * therefore drops unsaved name edits but none of the click changes.
 */
#include "ui/layer_forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <cstdlib>

#include "core/dialog_abs.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/graphics.h"
#include "ui/modal_result.h"
#include "ui/painted_box.h"
#include "ui/qt_text.h"

namespace {

// The first row's top, the row pitch and the cell height in pixels, leaving 3 pixels between rows.
constexpr int kRowTop = 30;
constexpr int kRowHeight = 24;
constexpr int kCellHeight = 21;

// A column's header label name, caption, left edge and width in pixels.
struct Column {
  const char* label;
  const char* caption;
  int left;
  int width;
};
constexpr Column kLock{"LayerLockLabel", "Lock", 10, 40};
constexpr Column kCurrent{"LayerCurrentLabel", "Current", 54, 50};
constexpr Column kName{"LayerNameLabel", "Name", 108, 140};
constexpr Column kColor{"LayerColorLabel", "Color", 252, 50};
constexpr Column kOn{"LayerOnLabel", "On", 306, 40};
constexpr Column kRatio{"RatioLabel", "Ratio", 350, 40};
// The up and down arrows sit between the ratio column and the scroll bar.
constexpr int kUpDownLeft = 392;
constexpr int kScrollLeft = 416;

QColor ScreenColor(const DrawColor& color) {
  const AbstractGraphics* screen = GetScreenGraphics();
  const DrawColor shown = screen ? screen->VisibleColor(color) : color;
  return QColor(shown.Red, shown.Green, shown.Blue);
}

}  // namespace

// Cycles through 1 to 9. Up takes 3 to 4 and 9 to 1; down takes 5 to 4 and 1 to 9.
int NextCutRatio(int ratio, bool up) { return up ? ratio % 9 + 1 : (ratio + 7) % 9 + 1; }

void PaintLayerCell(QPainter& painter, const QRect& rect, const QString& text) {
  painter.fillRect(rect, Qt::white);
  painter.setPen(Qt::black);
  const QFontMetrics metrics = painter.fontMetrics();
  // Text is centred in the cell and clipped to it; the frame is drawn after clipping is turned
  // off.
  const int x = rect.left() + (rect.width() - metrics.horizontalAdvance(text)) / 2;
  const int y = rect.top() + (rect.height() - metrics.height()) / 2;
  painter.setClipRect(rect);
  painter.drawText(x, y + metrics.ascent(), text);
  painter.setClipping(false);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

TLayerForms::TLayerForms(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      TBaseForm(this, "LayerForms") {
  setWindowTitle("Set/Edit Layers");
  for (const Column& c : {kLock, kCurrent, kName, kColor, kOn, kRatio}) {
    auto* label = new QLabel(c.caption, this);
    label->setObjectName(c.label);
    label->setGeometry(c.left, 8, c.width, 18);
    label->setAlignment(Qt::AlignCenter);
  }
  auto cell = [this](const char* name, const Column& c, int row) {
    auto* box = new PaintedBox(this);
    // Object names are numbered from 1, for example "Lock1".
    box->setObjectName(QString("%1%2").arg(name).arg(row + 1));
    box->setGeometry(c.left, kRowTop + row * kRowHeight, c.width, kCellHeight);
    return box;
  };
  for (int row = 0; row < kRows; ++row) {
    Locks[row] = cell("Lock", kLock, row);
    Locks[row]->OnPaint = [this, row](QPainter& p, const QRect& r) { PaintLayerCell(p, r, LockText(row)); };
    Locks[row]->OnClick = [this, row] { LockClick(row); };
    Currents[row] = cell("Current", kCurrent, row);
    Currents[row]->OnPaint = [this, row](QPainter& p, const QRect& r) {
      PaintLayerCell(p, r, CurrentText(row));
    };
    Currents[row]->OnClick = [this, row] { CurrentClick(row); };
    Names[row] = new QLineEdit(this);
    Names[row]->setObjectName(QString("Name%1").arg(row + 1));
    Names[row]->setGeometry(kName.left, kRowTop + row * kRowHeight, kName.width, kCellHeight);
    Colors[row] = cell("Color", kColor, row);
    Colors[row]->OnPaint = [this, row](QPainter& p, const QRect& r) {
      if (DrawingData* drawing = Drawing()) p.fillRect(r, ScreenColor(drawing->Layer(LayerOfRow(row)).color));
      p.setPen(Qt::black);
      p.drawRect(r.adjusted(0, 0, -1, -1));
    };
    Colors[row]->OnClick = [this, row] { ColorClick(row); };
    Ons[row] = cell("On", kOn, row);
    Ons[row]->OnPaint = [this, row](QPainter& p, const QRect& r) { PaintLayerCell(p, r, OnText(row)); };
    Ons[row]->OnClick = [this, row] { OnClick(row); };
    Ratios[row] = cell("Ratio", kRatio, row);
    Ratios[row]->OnPaint = [this, row](QPainter& p, const QRect& r) { PaintLayerCell(p, r, RatioText(row)); };
    for (int half = 0; half < 2; ++half) {
      auto* arrow = new QToolButton(this);
      arrow->setObjectName(QString("UpDown%1%2").arg(row + 1).arg(half ? "Down" : "Up"));
      arrow->setArrowType(half ? Qt::DownArrow : Qt::UpArrow);
      // The up half lies at the row's top and the down half 11 pixels lower; each is 10 pixels
      // high.
      arrow->setGeometry(kUpDownLeft, kRowTop + row * kRowHeight + half * (kCellHeight / 2 + 1), 18,
                         kCellHeight / 2);
      const bool up = half == 0;
      connect(arrow, &QToolButton::clicked, this, [this, row, up] { UpDownClick(row, up); });
      UpDowns[row][half] = arrow;
    }
  }
  ScrollBar1 = new QScrollBar(Qt::Vertical, this);
  ScrollBar1->setObjectName("ScrollBar1");
  ScrollBar1->setGeometry(kScrollLeft, kRowTop, 17, kRows * kRowHeight - 3);
  // The last scroll value shows the last kRows layers, and one page step moves a whole screen.
  ScrollBar1->setRange(0, kLayerCount - kRows);
  ScrollBar1->setPageStep(kRows);
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
  const int buttonsTop = kRowTop + kRows * kRowHeight + 10;
  auto button = [this](const char* name, const char* caption, int left) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(left, buttonsTop, 76, 25);
    return b;
  };
  Reset = button("Reset", "Reset", 10);
  AllOnButton = button("AllOnButton", "All On", 94);
  AllOffButton = button("AllOffButton", "All Off ", 178);
  OkButton = button("OkButton", "OK", 274);
  OkButton->setDefault(true);
  CancelButton = button("CancelButton", "Cancel", 358);
  connect(Reset, &QPushButton::clicked, this, [this] { ResetClick(); });
  connect(AllOnButton, &QPushButton::clicked, this, [this] { AllOnButtonClick(); });
  connect(AllOffButton, &QPushButton::clicked, this, [this] { AllOffButtonClick(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
  setFixedSize(444, buttonsTop + 25 + 10);
  LoadNames();
  FinishDesign();
}

DrawingData* TLayerForms::Drawing() { return CurrentDrawing(); }

QString TLayerForms::LockText(int row) const {
  const DrawingData* d = Drawing();
  // Without a drawing every cell reads blank, "Off" or empty.
  return d && d->Layer(LayerOfRow(row)).locked ? " * " : "   ";
}

QString TLayerForms::CurrentText(int row) const {
  const DrawingData* d = Drawing();
  return d && d->CurrentLayer == LayerOfRow(row) ? " * " : "   ";
}

QString TLayerForms::OnText(int row) const {
  const DrawingData* d = Drawing();
  return d && d->IsLayerOn(LayerOfRow(row)) ? "On" : "Off";
}

QString TLayerForms::RatioText(int row) const {
  const DrawingData* d = Drawing();
  return d ? QString(" %1 ").arg(d->Layer(LayerOfRow(row)).cutratio) : QString();
}

void TLayerForms::LockClick(int row) {
  if (DrawingData* d = Drawing()) d->ToggleLayerLock(LayerOfRow(row));
  // Every lock cell repaints; the current handler below does the same, because the marker moves
  // between rows.
  for (PaintedBox* box : Locks) box->update();
}

void TLayerForms::CurrentClick(int row) {
  if (DrawingData* d = Drawing()) d->CurrentLayer = LayerOfRow(row);
  for (PaintedBox* box : Currents) box->update();
}

void TLayerForms::ColorClick(int row) {
  DrawingData* d = Drawing();
  // Without a drawing or a dialog service the click does nothing.
  if (!d || !DialogService) return;
  layerlist& layer = d->Layer(LayerOfRow(row));
  const DrawColor chosen = DialogService->AskColor(layer.color, false);
  // A layer's own colour is never the use-layer colour.
  layer.color = ColorFromInt(std::abs(ColorToInt(chosen)));
  Colors[row]->update();
}

void TLayerForms::OnClick(int row) {
  if (DrawingData* d = Drawing()) {
    layerlist& layer = d->Layer(LayerOfRow(row));
    // layerOn is written only as 0 or 1.
    layer.layerOn = layer.layerOn ? 0 : 1;
  }
  Ons[row]->update();
}

void TLayerForms::UpDownClick(int row, bool up) {
  if (DrawingData* d = Drawing()) {
    layerlist& layer = d->Layer(LayerOfRow(row));
    layer.cutratio = NextCutRatio(layer.cutratio, up);
  }
  Ratios[row]->update();
}

void TLayerForms::StoreNames() {
  DrawingData* d = Drawing();
  if (!d) return;
  // This must run before TopLayer changes, or the names would be written to the newly shown
  // layers.
  for (int row = 0; row < kRows; ++row) d->Layer(LayerOfRow(row)).name = FromQt(Names[row]->text());
}

void TLayerForms::LoadNames() {
  const DrawingData* d = Drawing();
  for (int row = 0; row < kRows; ++row)
    Names[row]->setText(d ? ToQt(d->Layer(LayerOfRow(row)).name) : QString());
}

void TLayerForms::ScrollBar1Change() {
  StoreNames();
  TopLayer = ScrollBar1->value();
  LoadNames();
  update();
}

void TLayerForms::ResetClick() {
  // Only a yes answer resets; the notifier is used when present, else a direct DrawingInterface.
  if (!DialogService || !DialogService->AskYesNo("Reset layers to defaults?")) return;
  if (DrawingData* d = Drawing()) {
    if (DrawingNotifier)
      DrawingNotifier->ResetLayers(d);
    else
      DrawingInterface().ResetLayers(d);
  }
  // Names are reloaded from the reset layers, discarding any typed and not stored.
  LoadNames();
  update();
}

void TLayerForms::AllOnButtonClick() {
  // Every layer is switched, not only the rows shown; the off button does the same.
  if (DrawingData* d = Drawing())
    for (int i = 0; i < kLayerCount; ++i) d->Layer(i).layerOn = 1;
  update();
}

void TLayerForms::AllOffButtonClick() {
  if (DrawingData* d = Drawing())
    for (int i = 0; i < kLayerCount; ++i) d->Layer(i).layerOn = 0;
  update();
}

void TLayerForms::OkButtonClick() {
  // Names are stored before the dialog closes with mrOk.
  StoreNames();
  done(mrOk);
}

void TLayerForms::showEvent(QShowEvent* event) {
  // Names are reloaded on each show, before the base class handles the event.
  LoadNames();
  QDialog::showEvent(event);
}
