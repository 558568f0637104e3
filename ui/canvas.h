#pragma once
// TCanvas: the surface the renderers draw on, a painter kept open on one paint
// device: the drawing area's backing image, an image of a print or a test, or the
// printer. Keeping the painter open lets a renderer draw between paint events (the
// XOR rubber bands follow the pointer) and keeps each primitive cheap.
//
// The copy mode is the painter's composition mode; the renderer sets the pen's
// raster operation through it and puts the saved mode back after each primitive.
//
// Drawing on an image is shown on the screen only when its owner blits it: the
// renderer calls Changed after each primitive, and OnChange is told once until the
// owner calls Shown.
#include <QPainter>
#include <functional>

class QImage;
class QPaintDevice;

class TCanvas {
 public:
  TCanvas() = default;
  // Starts painting on the device at once.
  explicit TCanvas(QPaintDevice* device);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // Ends painting on the device before, then starts on this one (none: stops).
  void Begin(QPaintDevice* device);
  void End();
  // A painter is open on a device.
  bool Active() const { return device_ != nullptr && painter_.isActive(); }

  QPainter& Painter() { return painter_; }
  QPaintDevice* Device() const { return device_; }
  // The device when it is an image, else null.
  QImage* Image() const { return image_; }
  int Width() const;
  int Height() const;

  QPainter::CompositionMode CopyMode() const { return painter_.compositionMode(); }
  void SetCopyMode(QPainter::CompositionMode mode) { painter_.setCompositionMode(mode); }

  // Something was drawn; OnChange is told once until Shown.
  void Changed();
  void Shown() { changed_ = false; }
  std::function<void()> OnChange;

 private:
  QPainter painter_;
  QPaintDevice* device_ = nullptr;
  QImage* image_ = nullptr;
  bool changed_ = false;
};
