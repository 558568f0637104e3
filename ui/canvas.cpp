#include "ui/canvas.h"

#include <QImage>
#include <QPaintDevice>

TCanvas::TCanvas(QPaintDevice* device) { Begin(device); }

TCanvas::~TCanvas() { End(); }

void TCanvas::Begin(QPaintDevice* device) {
  End();
  if (!device) return;
  device_ = device;
  image_ = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
  painter_.begin(device);
  // Pixels as the pattern maker's screens always showed them: no smoothing, so
  // that XOR drawn twice restores every pixel.
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBackgroundMode(Qt::TransparentMode);
}

void TCanvas::End() {
  if (painter_.isActive()) painter_.end();
  device_ = nullptr;
  image_ = nullptr;
}

int TCanvas::Width() const { return device_ ? device_->width() : 0; }
int TCanvas::Height() const { return device_ ? device_->height() : 0; }

void TCanvas::Changed() {
  if (changed_) return;
  changed_ = true;
  if (OnChange) OnChange();
}
