#pragma once
// TColorForm: "Color Selection", the sixteen colours of the colour table as a
// 4 x 4 grid of swatches under a strip showing the colour chosen so far, with
// buttons for the layer colour and for a free colour. A click on a swatch chooses
// its colour; a double click chooses it and closes with OK.
//
// Swatch PanelCR sits in column C, row R (1-4 from the top left) and stands for
// table index 4 (R - 1) + (C - 1), except that the first shows BLACK instead of the
// use-layer colour of index 0; the last is index 15, WHITE.
//
// It ends with OK (ChosenColor), mrCustomColor, mrLayerColor or Cancel; what each
// means is the dialog service's business.
#include <QDialog>
#include <array>

#include "model/draw_color.h"
#include "ui/base_form.h"

class PaintedBox;
class QPushButton;
class QWidget;

// The colour of the swatch in that column and row (1-4 each).
DrawColor SwatchColor(int column, int row);

class TColorForm : public QDialog, public TBaseForm {
 public:
  explicit TColorForm(QWidget* owner = nullptr);

  // The colour picked so far; the use-layer colour in a new form.
  DrawColor ChosenColor;
  PaintedBox* UserColor = nullptr;
  // Panels[column - 1][row - 1] is PanelCR.
  std::array<std::array<PaintedBox*, 4>, 4> Panels{};
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* DefaultLayerButton = nullptr;
  QPushButton* SelectColorButton = nullptr;

  // Stores the colour and repaints the strip.
  void SetChosenColor(const DrawColor& color);
  // A click on a swatch; a double click, which follows the click, closes with OK.
  void PanelClick(int column, int row);
  void PanelDblClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

// The colour form while the dialog service shows it; null otherwise.
extern TColorForm* ColorForm;
