// Painting of the drawing area: the current drawing handed to the screen renderer
// in a fixed order, so that the marker area's frame lies under the pieces and the
// grid dots over them.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/system_abstract.h"
#include "core/win_tab.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "ui/draw_area.h"
#include "ui/main_window.h"

void TForm1::DrawFramePaint() {
  AbstractGraphics* screen = GetScreenGraphics();
  TCanvas& canvas = DrawFrame->Canvas();
  if (screen) screen->DeviceHeight = DrawFrame->height();
  // While a macro computes the area keeps what it showed.
  if (SystemObject && SystemObject->MacroRunning) return;
  const bool white = !screen || screen->BackgroundWhite;
  DrawFrame->Background = white ? Qt::white : Qt::black;
  QPainter& painter = canvas.Painter();
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect(QPoint(0, 0), DrawFrame->Image().size()), DrawFrame->Background);
  painter.restore();
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (!screen || !drawing) return;

  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (BackgroundBitmap && !BackgroundBitmap->isNull()) {
    if (drawing->BackgroundStretch)
      painter.drawImage(QRect(0, 0, DrawFrame->width(), DrawFrame->height()), *BackgroundBitmap);
    else
      painter.drawImage(QPoint(0, 0), *BackgroundBitmap);
  }
  if (drawing->YardageGridOn) screen->DrawYardageGrid(0.0, 0.0);
  if (drawing->PageGridShown) screen->DrawPageGrid();
  if (drawing->MarkerAreaShown()) screen->DrawMarkerArea();
  screen->RedrawAll();
  if (drawing->GridShown()) screen->DrawGrid();
  QApplication::restoreOverrideCursor();

  if (SystemObject && SystemObject->Snap) screen->RepaintSnapMarker();
  // The tablet's cross was wiped with the rest: draw it again where it was.
  if (SystemObject && WinTab && WinTab->Present() && WinTab->RelativeMode() &&
      SystemObject->TabletCursorShown) {
    screen->PenColor = screen->ForegroundColor();
    screen->SetXorMode(1);
    screen->DrawPlusMark(SystemObject->TabletX, SystemObject->TabletY, 5, 0);
    screen->SetXorMode(0);
  }
}
