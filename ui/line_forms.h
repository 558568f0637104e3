#pragma once
// TLineForms ("Select Line Type") and TPatternForm ("Select Fill Pattern"): the
// small forms that pick a line style and a fill pattern from painted samples.
// A click on a sample selects it and shows it in the preview; a double click
// selects it and closes with OK.
//
// The samples are painted in the platform's own pen and brush styles, numbered as
// the program stores them: pen styles 0-4 solid, dash, dot, dash-dot,
// dash-dot-dot; brush styles 0 solid, 1 clear, 2 horizontal, 3 vertical,
// 4 forward diagonal, 5 backward diagonal, 6 cross, 7 diagonal cross.
#include <QDialog>
#include <QPen>
#include <array>

#include "model/pattern_type.h"
#include "ui/base_form.h"

class PaintedBox;
class QPushButton;

// The colour of a packed value r + 256 g + 65536 b.
QColor PackedColor(int packed);
Qt::PenStyle PenStyleOf(int style);      // any other style: solid
Qt::BrushStyle BrushStyleOf(int style);  // any other style: solid
// The brush style that shows the pattern of that index (0 for PICTURE and beyond).
int BrushStyleForPattern(int patternIndex);

class TLineForms : public QDialog, public TBaseForm {
 public:
  explicit TLineForms(QWidget* owner = nullptr);

  int LineColor = 0;  // packed
  int LineStyle = 0;  // 0-4
  PaintedBox* UserPattern = nullptr;
  std::array<PaintedBox*, 5> Lines{};  // Line1 .. Line5, styles 0 .. 4
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  void SelectStyle(int style);
  void LineDblClick() { done(QDialog::Accepted); }
};

class TPatternForm : public QDialog, public TBaseForm {
 public:
  explicit TPatternForm(QWidget* owner = nullptr);

  int PatternColor = 0;  // packed
  int BrushStyle = 0;
  PatternType Pattern{0};
  PaintedBox* UserPattern = nullptr;
  std::array<PaintedBox*, 8> PaintBoxes{};  // PaintBox1 .. PaintBox8
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  void SelectPattern(int brushStyle, int patternIndex);
  // A click on PaintBoxN (1-8): its brush style and pattern.
  void PaintBoxClick(int n);
  void PaintBoxDblClick() { done(QDialog::Accepted); }
};
