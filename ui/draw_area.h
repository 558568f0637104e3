#pragma once
// DrawFrame: the drawing area of the main window. It reports the pointer, its
// clicks and the vertical wheel to its owner, and shows its backing image, on
// which the screen renderer draws through the area's canvas.
//
// The image is painted again (OnPaint) only when the area was invalidated or
// resized; otherwise a paint event shows the image as it is, so that what the
// renderer drew between paint events (XOR rubber bands, markers) stays until it
// is drawn over or erased.
#include <QColor>
#include <QImage>
#include <functional>

class QTabletEvent;
#include <memory>

#include "platform/ansi_string.h"
#include "ui/canvas.h"
#include "ui/components.h"

class DrawArea : public PaintBox {
 public:
  explicit DrawArea(QWidget* parent = nullptr);
  ~DrawArea() override;

  std::function<void(QPoint)> OnMouseMove;                     // device pixels of the area
  std::function<void(Qt::MouseButton, QPoint)> OnMouseDown;
  std::function<void()> OnClick;                               // left button pressed and released inside
  std::function<void(int)> OnWheel;                            // the vertical delta
  // A tablet event over the area; true when the tablet took it, false to have it
  // come again as a mouse event.
  std::function<bool(const QTabletEvent&)> OnTablet;
  // Paints the backing image through Canvas(), background included; without it
  // the image is filled with the background.
  std::function<void()> OnPaint;

  // The window's colour: where nothing is drawn the area shows it.
  QColor Background = Qt::black;

  // The canvas on the backing image, open for the area's life.
  TCanvas& Canvas() { return canvas_; }
  const QImage& Image() const { return image_; }
  // Asks for the image to be painted again at the next paint event.
  void Invalidate();
  // Paints the image again now (as a paint event would) without showing it.
  void RepaintImage();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void tabletEvent(QTabletEvent* event) override;

 private:
  void FitImage();

  QImage image_;
  TCanvas canvas_;
  bool stale_ = true;
  bool painting_ = false;
  bool leftDown_ = false;
};

// The picture behind the drawing, or null; kept in step with the drawing's
// background picture by the inspector's refresh. BackgroundBitmapName is the file
// it was loaded from.
extern std::unique_ptr<QImage> BackgroundBitmap;
extern AnsiString BackgroundBitmapName;
