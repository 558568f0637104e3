/*
 * Builds the colour selection dialog at a fixed size worked out from the constants below: a strip
 * painted in ChosenColor, a 4 x 4 grid of swatches whose colours come from SwatchColor, and four
 * buttons that each end the dialog with their own result. A swatch click goes through PanelClick
 * to SetChosenColor, which stores the colour and repaints the strip. A double click ends the
 * dialog with mrOk, keeping the colour that the preceding click chose.
 */
#include "ui/color_form.h"

#include <QPushButton>

#include "ui/modal_result.h"
#include "ui/painted_box.h"

TColorForm* ColorForm = nullptr;

namespace {

QColor ToQColor(const DrawColor& color) { return QColor(color.Red, color.Green, color.Blue); }

constexpr int kSwatchWidth = 46;
constexpr int kSwatchHeight = 20;
constexpr int kGap = 6;
constexpr int kMargin = 12;

}  // namespace

// The two corners return named colours instead of their table index. Every other swatch maps to
// index 4 (row - 1) + (column - 1); for example, column 2, row 3 gives 4 * 2 + 1 = 9.
DrawColor SwatchColor(int column, int row) {
  if (column == 1 && row == 1) return ColorFromName("BLACK");
  if (column == 4 && row == 4) return ColorFromName("WHITE");
  return ColorFromIndex(4 * (row - 1) + (column - 1));
}

TColorForm::TColorForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      TBaseForm(this, "ColorForm"),
      ChosenColor(ColorFromName("USELAYERCOLOR")) {
  setWindowTitle("Color Selection");
  // With a swatch width of 46 and a gap of 6, the grid is 4 * 46 + 3 * 6 = 202 wide, which is also
  // the width of the strip and of the full-width buttons.
  const int gridWidth = 4 * kSwatchWidth + 3 * kGap;
  UserColor = new PaintedBox(this);
  UserColor->setObjectName("UserColor");
  UserColor->setGeometry(kMargin, kMargin, gridWidth, 24);
  UserColor->OnPaint = [this](QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, ToQColor(ChosenColor));
    painter.setPen(Qt::black);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  };
  // The grid starts at 12 + 24 + 12 = 48: the margin, the strip, and a double gap.
  const int gridTop = kMargin + 24 + 2 * kGap;
  for (int column = 1; column <= 4; ++column) {
    for (int row = 1; row <= 4; ++row) {
      auto* swatch = new PaintedBox(this);
      swatch->setObjectName(QString("Panel%1%2").arg(column).arg(row));
      swatch->setGeometry(kMargin + (column - 1) * (kSwatchWidth + kGap),
                          gridTop + (row - 1) * (kSwatchHeight + kGap), kSwatchWidth, kSwatchHeight);
      const DrawColor color = SwatchColor(column, row);
      // The colour is captured by value, so each swatch paints its own fixed colour however
      // ChosenColor changes.
      swatch->OnPaint = [color](QPainter& painter, const QRect& rect) {
        painter.fillRect(rect, ToQColor(color));
        painter.setPen(Qt::black);  // a single border, no bevel
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
      };
      swatch->OnClick = [this, column, row] { PanelClick(column, row); };
      swatch->OnDblClick = [this] { PanelDblClick(); };
      Panels[column - 1][row - 1] = swatch;
    }
  }
  // The buttons start at 48 + 4 * 26 + 6 = 158, one gap below the last row.
  const int buttonsTop = gridTop + 4 * (kSwatchHeight + kGap) + kGap;
  auto button = [this](const char* name, const char* caption, int result) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
  };
  // Half of (202 - 6) is 98, so OK and Cancel share a row with one gap between them.
  const int half = (gridWidth - kGap) / 2;
  OkButton = button("OkButton", "OK", mrOk);
  OkButton->setDefault(true);
  OkButton->setGeometry(kMargin, buttonsTop, half, 25);
  CancelButton = button("CancelButton", "Cancel", mrCancel);
  CancelButton->setGeometry(kMargin + half + kGap, buttonsTop, half, 25);
  DefaultLayerButton = button("DefaultLayerButton", "Use Layer Color", mrLayerColor);
  DefaultLayerButton->setGeometry(kMargin, buttonsTop + 25 + kGap, gridWidth, 25);
  SelectColorButton = button("SelectColorButton", "Select Custom Color...", mrCustomColor);
  SelectColorButton->setGeometry(kMargin, buttonsTop + 2 * (25 + kGap), gridWidth, 25);
  // This gives 226 x 257: the last button ends at 158 + 2 * 31 + 25 = 245, and the margin adds 12.
  setFixedSize(gridWidth + 2 * kMargin, buttonsTop + 3 * 25 + 2 * kGap + kMargin);
  FinishDesign();
}

void TColorForm::SetChosenColor(const DrawColor& color) {
  ChosenColor = color;
  UserColor->update();
}

void TColorForm::PanelClick(int column, int row) { SetChosenColor(SwatchColor(column, row)); }

void TColorForm::PanelDblClick() { done(mrOk); }

void TColorForm::showEvent(QShowEvent* event) {
  // ChosenColor may have been set directly as a field before showing, which does not repaint.
  // Setting it again here makes the strip show it.
  SetChosenColor(ChosenColor);
  QDialog::showEvent(event);
}
