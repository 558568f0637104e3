/*
 * Builds the line-style and fill-pattern pickers, plus the helpers that turn the stored style
 * numbers into Qt pens and brushes. Each sample is a PaintedBox whose paint callback calls a style
 * getter every time it paints. The preview boxes therefore follow LineStyle or BrushStyle once
 * SelectStyle or SelectPattern repaints them. kSwatches ties each PaintBoxN to a brush style and a
 * pattern index, and BrushStyleForPattern reads that table backwards.
 */
#include "ui/line_forms.h"

#include <QPushButton>

#include "ui/main_window.h"
#include "ui/modal_result.h"
#include "ui/painted_box.h"

namespace {

// PaintBoxN's brush style and the pattern index it selects.
struct Swatch {
  int brush;
  int pattern;
};
// Entry n-1 belongs to PaintBoxN; for example, PaintBox3 paints brush 5 (backward diagonal) and
// selects pattern 2. Each pattern index 0-7 appears once, so the reverse lookup finds at most one
// entry.
constexpr Swatch kSwatches[8] = {{0, 1}, {1, 0}, {5, 2}, {6, 3}, {7, 4}, {4, 5}, {2, 6}, {3, 7}};

// The swatches and samples stand on the main window's background.
QColor FormBackground(const QWidget* form) {
  // Without a main window the form's own palette is used.
  return (Form1 ? static_cast<const QWidget*>(Form1) : form)->palette().color(QPalette::Window);
}

QPushButton* AddButton(QDialog* form, const char* name, const char* caption, int result) {
  auto* b = new QPushButton(caption, form);
  b->setObjectName(name);
  // The click ends the modal loop with the given code (mrOk or mrCancel), which exec() then
  // returns.
  QObject::connect(b, &QPushButton::clicked, form, [form, result] { form->done(result); });
  return b;
}

}  // namespace

QColor PackedColor(int packed) {
  // The low byte is red: 0x0000FF gives (255, 0, 0), and 0xFF0000 gives (0, 0, 255).
  return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

Qt::PenStyle PenStyleOf(int style) {
  static constexpr Qt::PenStyle kPens[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                           Qt::DashDotLine, Qt::DashDotDotLine};
  // Negative or larger styles fall back to solid rather than indexing past the table.
  return style >= 0 && style < 5 ? kPens[style] : Qt::SolidLine;
}

Qt::BrushStyle BrushStyleOf(int style) {
  static constexpr Qt::BrushStyle kBrushes[] = {Qt::SolidPattern, Qt::NoBrush,    Qt::HorPattern,
                                                Qt::VerPattern,   Qt::FDiagPattern, Qt::BDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
  return style >= 0 && style < 8 ? kBrushes[style] : Qt::SolidPattern;
}

// A linear search of kSwatches: pattern 2 finds PaintBox3's entry and returns brush 5.
int BrushStyleForPattern(int patternIndex) {
  for (const Swatch& s : kSwatches)
    if (s.pattern == patternIndex) return s.brush;
  // Reached for any index no swatch selects, negative or 8 and above.
  return 0;
}

// ---- TLineForms ------------------------------------------------------------------------

TLineForms::TLineForms(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      TBaseForm(this, "LineForms") {
  setWindowTitle("Select Line Type");
  // The getter is called on each paint: the preview's reads LineStyle live, while each fixed
  // sample's returns its own number.
  auto sample = [this](PaintedBox* box, const std::function<int()>& style) {
    box->OnPaint = [this, style](QPainter& painter, const QRect& rect) {
      painter.fillRect(rect, FormBackground(this));
      QPen pen(PackedColor(LineColor));
      pen.setStyle(PenStyleOf(style()));
      painter.setPen(pen);
      // A horizontal line across the vertical middle, in LineColor.
      painter.drawLine(0, rect.height() / 2, rect.right(), rect.height() / 2);
    };
  };
  UserPattern = new PaintedBox(this);
  UserPattern->setObjectName("UserPattern");
  UserPattern->setGeometry(12, 12, 200, 30);
  sample(UserPattern, [this] { return LineStyle; });
  for (int n = 0; n < 5; ++n) {
    auto* box = new PaintedBox(this);
    box->setObjectName(QString("Line%1").arg(n + 1));
    box->setGeometry(12, 58 + n * 28, 200, 22);
    // n is captured by value, so Line1 to Line5 keep styles 0 to 4.
    sample(box, [n] { return n; });
    box->OnClick = [this, n] { SelectStyle(n); };
    box->OnDblClick = [this] { LineDblClick(); };
    Lines[n] = box;
  }
  OkButton = AddButton(this, "OkButton", "OK", mrOk);
  OkButton->setDefault(true);
  OkButton->setGeometry(12, 206, 95, 25);
  CancelButton = AddButton(this, "CancelButton", "Cancel", mrCancel);
  CancelButton->setGeometry(117, 206, 95, 25);
  setFixedSize(224, 243);
  FinishDesign();
}

void TLineForms::SelectStyle(int style) {
  LineStyle = style;
  // Only the preview needs repainting; a style outside 0-4 paints solid through PenStyleOf.
  UserPattern->update();
}

// ---- TPatternForm ----------------------------------------------------------------------

TPatternForm::TPatternForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      TBaseForm(this, "PatternForm") {
  setWindowTitle("Select Fill Pattern");
  auto swatch = [this](PaintedBox* box, const std::function<int()>& style) {
    box->OnPaint = [this, style](QPainter& painter, const QRect& rect) {
      painter.fillRect(rect, FormBackground(this));
      painter.setPen(Qt::black);
      painter.setBrush(QBrush(PackedColor(PatternColor), BrushStyleOf(style())));
      // Shrinking by one pixel keeps the frame's right and bottom edges inside the box.
      painter.drawRect(rect.adjusted(0, 0, -1, -1));
    };
  };
  UserPattern = new PaintedBox(this);
  UserPattern->setObjectName("UserPattern");
  UserPattern->setGeometry(12, 12, 216, 40);
  swatch(UserPattern, [this] { return BrushStyle; });
  // Upper row left to right PaintBox2, 1, 3, 4; lower row 5, 6, 7, 8.
  static constexpr int kPlace[8][2] = {{1, 0}, {0, 0}, {2, 0}, {3, 0},
                                       {0, 1}, {1, 1}, {2, 1}, {3, 1}};
  for (int n = 1; n <= 8; ++n) {
    auto* box = new PaintedBox(this);
    box->setObjectName(QString("PaintBox%1").arg(n));
    // kPlace gives column and row in 56-pixel steps; PaintBox1 sits in column 1, row 0, at (68,
    // 64).
    box->setGeometry(12 + kPlace[n - 1][0] * 56, 64 + kPlace[n - 1][1] * 56, 48, 48);
    const int style = kSwatches[n - 1].brush;
    swatch(box, [style] { return style; });
    box->OnClick = [this, n] { PaintBoxClick(n); };
    box->OnDblClick = [this] { PaintBoxDblClick(); };
    PaintBoxes[n - 1] = box;
  }
  OkButton = AddButton(this, "OkButton", "OK", mrOk);
  OkButton->setDefault(true);
  OkButton->setGeometry(12, 184, 103, 25);
  CancelButton = AddButton(this, "CancelButton", "Cancel", mrCancel);
  CancelButton->setGeometry(125, 184, 103, 25);
  setFixedSize(240, 221);
  FinishDesign();
}

void TPatternForm::SelectPattern(int brushStyle, int patternIndex) {
  // Pattern takes the index and BrushStyle the brush, which the preview's getter reads on repaint.
  Pattern = PatternType(patternIndex);
  BrushStyle = brushStyle;
  UserPattern->update();
}

void TPatternForm::PaintBoxClick(int n) {
  // Numbers outside 1-8 are ignored so kSwatches is never indexed out of range.
  if (n < 1 || n > 8) return;
  SelectPattern(kSwatches[n - 1].brush, kSwatches[n - 1].pattern);
}
