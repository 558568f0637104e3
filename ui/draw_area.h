#pragma once
// DrawFrame: the drawing area of the main window. It reports the pointer, its
// clicks and the vertical wheel to its owner and paints the background; the
// drawing itself is painted through the screen renderer.
#include <QColor>
#include <functional>

#include "ui/components.h"

class DrawArea : public PaintBox {
 public:
  explicit DrawArea(QWidget* parent = nullptr);

  std::function<void(QPoint)> OnMouseMove;                     // device pixels of the area
  std::function<void(Qt::MouseButton, QPoint)> OnMouseDown;
  std::function<void()> OnClick;                               // left button pressed and released inside
  std::function<void(int)> OnWheel;                            // the vertical delta
  std::function<void(QPainter&)> OnPaint;                      // after the background

  QColor Background = Qt::black;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool leftDown_ = false;
};
