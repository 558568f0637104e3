#pragma once
// The inspector panel's samples and its filling. The panel (IDPanelAndClose, at
// the right of the drawing area) describes the object and the point under the
// cursor on three pages, "Object", "Point" and "Text".
#include <QColor>

#include "ui/components.h"

class ObjectClass;
class PointClass;
class TForm1;

// A sample of an object's fill or line style. The rectangle is the box's bounds
// with the right and bottom edges one pixel in, filled with Window; a fill sample
// draws it with a Frame pen and an Ink brush in Brush style, a line sample frames
// it with Frame and draws a line of Ink in Pen style across its middle.
class StyleSample : public PaintBox {
 public:
  enum Kind { FillSample, LineSample };
  StyleSample(Kind kind, QWidget* parent = nullptr);

  Kind SampleKind;
  QColor Window = Qt::white;
  QColor Frame = Qt::black;
  QColor Ink = Qt::black;
  Qt::BrushStyle Brush = Qt::NoBrush;
  Qt::PenStyle Pen = Qt::SolidLine;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Fills the panel's fields for the object and the point (either may be null), and
// keeps the background picture in step with the drawing's.
void ShowInspectorInfo(TForm1& form, ObjectClass* object, PointClass* point);
