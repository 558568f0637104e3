#pragma once
// TLayerForms: "Set/Edit Layers", the 24 layers of the current drawing nine at a
// time with a scroll bar: lock, current, name, colour, on/off and cut ratio per
// row. Every change but the names acts on the drawing at once; the names of the
// visible rows are stored by OK and by scrolling, so Cancel drops only those.
// Row r (1-9) shows layer TopLayer + r - 1.
#include <QDialog>
#include <array>

#include "platform/ansi_string.h"
#include "ui/base_form.h"

class DrawingData;
class PaintedBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QScrollBar;
class QToolButton;

// The cut ratio after the up (or down) arrow: 1 to 9 in a cycle, from 0 up to 1 and
// down to 8.
int NextCutRatio(int ratio, bool up);

// A text cell: white with a black frame and the text centred in it.
void PaintLayerCell(QPainter& painter, const QRect& rect, const QString& text);

class TLayerForms : public QDialog, public TBaseForm {
 public:
  static constexpr int kRows = 9;

  explicit TLayerForms(QWidget* owner = nullptr);

  int TopLayer = 0;  // 0-15
  std::array<PaintedBox*, kRows> Locks{};
  std::array<PaintedBox*, kRows> Currents{};
  std::array<QLineEdit*, kRows> Names{};
  std::array<PaintedBox*, kRows> Colors{};
  std::array<PaintedBox*, kRows> Ons{};
  std::array<PaintedBox*, kRows> Ratios{};
  std::array<std::array<QToolButton*, 2>, kRows> UpDowns{};  // up, down
  QScrollBar* ScrollBar1 = nullptr;
  QPushButton* Reset = nullptr;
  QPushButton* AllOnButton = nullptr;
  QPushButton* AllOffButton = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // The layer row r (0-based here) shows.
  int LayerOfRow(int row) const { return TopLayer + row; }
  // Handlers, by 0-based row.
  void LockClick(int row);
  void CurrentClick(int row);
  void ColorClick(int row);
  void OnClick(int row);
  void UpDownClick(int row, bool up);
  void ScrollBar1Change();
  void ResetClick();
  void AllOnButtonClick();
  void AllOffButtonClick();
  void OkButtonClick();
  // The text a cell of the Lock, Current, On or Ratio column shows for a row.
  QString LockText(int row) const;
  QString CurrentText(int row) const;
  QString OnText(int row) const;
  QString RatioText(int row) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static DrawingData* Drawing();
  void StoreNames();
  void LoadNames();
};
