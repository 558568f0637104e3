#pragma once
// A combo box whose items its owner paints ("csOwnerDrawFixed"): the rows of the
// drop-down list and the current item in the box itself go through OnDrawItem
// with the item's index, state and rectangle. Without OnDrawItem the box paints
// as any other.
#include <QComboBox>
#include <QStyle>
#include <functional>

class OwnerDrawCombo : public QComboBox {
 public:
  using DrawItem = std::function<void(QComboBox* combo, QPainter& canvas, int index,
                                      QStyle::State state, const QRect& rect)>;
  explicit OwnerDrawCombo(QWidget* parent = nullptr);
  DrawItem OnDrawItem;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
