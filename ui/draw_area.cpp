#include "ui/draw_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

DrawArea::DrawArea(QWidget* parent) : PaintBox(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Background);
  if (OnPaint) OnPaint(painter);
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
