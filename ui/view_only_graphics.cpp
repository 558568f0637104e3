/*
 * Gives the view-only renderer its coordinate side. The transforms pass the drawing area's current
 * height to the shared view functions, and the visible world rectangle is the view origin plus the
 * area's pixel size divided by the scale.
 */
#include "ui/view_only_graphics.h"

#include <QWidget>

ViewOnlyGraphics::ViewOnlyGraphics(QWidget* area) : area_(area) {}

// Without an area both sizes are 0, so the right and top edges equal the origin.
double ViewOnlyGraphics::AreaHeight() const { return area_ ? area_->height() : 0.0; }
double ViewOnlyGraphics::AreaWidth() const { return area_ ? area_->width() : 0.0; }

void ViewOnlyGraphics::WorldToDevice(double x, double y, int& deviceX, int& deviceY) const {
  ViewWorldToDevice(View(), AreaHeight(), x, y, deviceX, deviceY);
}

void ViewOnlyGraphics::DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const {
  ViewDeviceToWorld(View(), AreaHeight(), deviceX, deviceY, x, y);
}

double ViewOnlyGraphics::ViewLeft() const { return View().OriginX; }
double ViewOnlyGraphics::ViewBottom() const { return View().OriginY; }
// For example, an 800-pixel-wide area at scale 100 ends 8 world units to the right of OriginX.
double ViewOnlyGraphics::ViewRight() const { return View().OriginX + AreaWidth() / View().Scale; }
double ViewOnlyGraphics::ViewTop() const { return View().OriginY + AreaHeight() / View().Scale; }
