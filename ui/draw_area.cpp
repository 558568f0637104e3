#include "ui/draw_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QWheelEvent>

std::unique_ptr<QImage> BackgroundBitmap;
AnsiString BackgroundBitmapName;

DrawArea::DrawArea(QWidget* parent) : PaintBox(parent) {
  setMouseTracking(true);
  // A tablet's hovering pen moves the tablet cursor as well.
  setAttribute(Qt::WA_TabletTracking);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Drawing outside a paint event shows at the next one.
  canvas_.OnChange = [this] {
    if (!painting_) update();
  };
  FitImage();
}

DrawArea::~DrawArea() { canvas_.End(); }

void DrawArea::FitImage() {
  const QSize wanted(std::max(width(), 1), std::max(height(), 1));
  if (image_.size() == wanted) return;
  canvas_.End();
  image_ = QImage(wanted, QImage::Format_RGB32);
  image_.fill(Background);
  canvas_.Begin(&image_);
  stale_ = true;
}

void DrawArea::Invalidate() {
  stale_ = true;
  update();
}

void DrawArea::RepaintImage() {
  FitImage();
  painting_ = true;
  // The owner fills the background itself, or keeps what the image shows.
  if (OnPaint) {
    OnPaint();
  } else {
    canvas_.Painter().save();
    canvas_.SetCopyMode(QPainter::CompositionMode_Source);
    canvas_.Painter().fillRect(image_.rect(), Background);
    canvas_.Painter().restore();
  }
  painting_ = false;
  stale_ = false;
}

void DrawArea::paintEvent(QPaintEvent* event) {
  FitImage();
  if (stale_) RepaintImage();
  canvas_.Shown();
  QPainter painter(this);
  painter.drawImage(event->rect(), image_, event->rect());
}

void DrawArea::resizeEvent(QResizeEvent* event) {
  PaintBox::resizeEvent(event);
  FitImage();
}

void DrawArea::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event->position().toPoint());
}

void DrawArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftDown_ = true;
  if (OnMouseDown) OnMouseDown(event->button(), event->position().toPoint());
}

void DrawArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const bool click = leftDown_ && rect().contains(event->position().toPoint());
  leftDown_ = false;
  if (click && OnClick) OnClick();
}

void DrawArea::tabletEvent(QTabletEvent* event) {
  // Unless the tablet took it, the window system makes a mouse event of it.
  if (OnTablet && OnTablet(*event))
    event->accept();
  else
    event->ignore();
}

void DrawArea::wheelEvent(QWheelEvent* event) {
  // A tilt or a horizontal scroll is no zoom.
  const QPoint delta = event->angleDelta();
  // Neither is the delta-less start or end of a touchpad gesture.
  const bool gestureEdge = delta.isNull() && event->phase() != Qt::NoScrollPhase;
  if ((delta.y() == 0 && delta.x() != 0) || gestureEdge) {
    event->ignore();
    return;
  }
  if (OnWheel) OnWheel(delta.y());
  event->ignore();  // the event is not marked handled
}
