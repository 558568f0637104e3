/*
 * Paints a combo box's items through its owner's OnDrawItem. A delegate sends each drop-down row
 * to the handler. paintEvent draws the box frame without its text, then hands the current item to
 * the same handler, clipped to the edit field. When OnDrawItem is empty, both paths fall back to
 * Qt's own painting.
 */
#include "ui/owner_draw_combo.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

// The rows of the drop-down list, painted by the box's owner.
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  explicit OwnerDrawDelegate(OwnerDrawCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (!combo_->OnDrawItem) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->save();
    // save and restore keep the handler's pen, brush and clip from reaching the next row.
    combo_->OnDrawItem(combo_, *painter, index.row(), option.state, option.rect);
    painter->restore();
  }

 private:
  OwnerDrawCombo* combo_;
};

}  // namespace

OwnerDrawCombo::OwnerDrawCombo(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new OwnerDrawDelegate(this));
}

void OwnerDrawCombo::paintEvent(QPaintEvent* event) {
  if (!OnDrawItem) {
    QComboBox::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The frame is drawn with no text, so only the owner's drawing fills the field.
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const int index = currentIndex();
  if (index < 0) return;
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                              QStyle::SC_ComboBoxEditField, this);
  painter.save();
  painter.setClipRect(field);
  // State_Selected is added, so the closed box shows its item as the handler draws a selected row.
  OnDrawItem(this, painter, index, option.state | QStyle::State_Selected, field);
  painter.restore();
}
