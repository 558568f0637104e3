#pragma once
// A paint box whose painting and clicks are handed to its form: the swatches,
// line samples and layer cells of the small forms. The form paints through
// OnPaint and learns of clicks and double clicks through OnClick and OnDblClick.
#include <QMouseEvent>
#include <QPainter>
#include <functional>

#include "ui/components.h"

class PaintedBox : public PaintBox {
 public:
  explicit PaintedBox(QWidget* parent = nullptr) : PaintBox(parent) {}

  std::function<void(QPainter&, const QRect&)> OnPaint;
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!OnPaint) return;
    QPainter painter(this);
    OnPaint(painter, rect());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
      OnClick();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick();
  }
};
