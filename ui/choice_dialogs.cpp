/*
 * Builds four small modal dialogs: a single-choice list, a list reordered by arrow buttons or drag
 * and drop, a pleat-depth entry with a drawn picture, and a style chooser that shows a picture for
 * each radio item. Each constructor creates named controls at fixed positions and wires buttons
 * either straight to done() with a modal result or to a handler that validates first. FinishDesign
 * comes last, so translation and the saved layout reach the finished controls.
 * FitStyleFormToPictures sizes a style form from the pictures in its Pictures list, which is read
 * from PictureFolder.
 */
#include "ui/choice_dialogs.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

#include "core/dialog_abs.h"
#include "foundation/file_helpers.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "ui/components.h"
#include "ui/modal_result.h"
#include "ui/qt_text.h"

// Both globals start null.
TListDialog* ListDialog = nullptr;
TOrderListBoxForm* OrderListBoxForm = nullptr;

namespace {

constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QPushButton* AddButton(QDialog* form, const char* name, const char* caption, int result) {
  auto* b = new QPushButton(caption, form);
  b->setObjectName(name);
  // A negative result, such as -1, leaves the click unconnected, so the form wires its own
  // handler, which calls done() only after checking.
  if (result >= 0)
    QObject::connect(b, &QPushButton::clicked, form, [form, result] { form->done(result); });
  return b;
}

// A 21 x 21 glyph: a black arrow pointing up or down.
QIcon ArrowGlyph(bool up) {
  QPixmap glyph(21, 21);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  QPolygonF arrow;
  // The up arrow has its tip at (10.5, 3), a head spanning x 3 to 18 at y 11, and a shaft from x
  // 7.5 to 13.5 down to y 18. The down arrow flips these heights.
  if (up)
    arrow << QPointF(10.5, 3) << QPointF(18, 11) << QPointF(13.5, 11) << QPointF(13.5, 18)
          << QPointF(7.5, 18) << QPointF(7.5, 11) << QPointF(3, 11);
  else
    arrow << QPointF(10.5, 18) << QPointF(18, 10) << QPointF(13.5, 10) << QPointF(13.5, 3)
          << QPointF(7.5, 3) << QPointF(7.5, 10) << QPointF(3, 10);
  painter.drawPolygon(arrow);
  return QIcon(glyph);
}

// A list that shows an entry as chosen only when it is: on getting the focus a
// plain list marks its first entry as the current one, which looks chosen although
// OK would answer none. The arrow keys still start from the first entry.
class ChoiceListBox : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    // This is read before the base handler runs, because that handler may make the first entry
    // current.
    const bool noneChosen = selectedItems().isEmpty();
    QListWidget::focusInEvent(event);
    // Clearing the current index with NoUpdate removes the highlight and leaves the selection
    // empty.
    if (noneChosen) selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
};

}  // namespace

// ---- TListDialog -----------------------------------------------------------------------------

TListDialog::TListDialog(QWidget* owner) : QDialog(owner, kDialogFlags), TBaseForm(this, "ListDialog") {
  TitleLabel = new QLabel(this);
  TitleLabel->setObjectName("TitleLabel");
  TitleLabel->setGeometry(10, 6, 260, 20);
  QFont bold = TitleLabel->font();
  bold.setBold(true);
  TitleLabel->setFont(bold);
  setWindowTitle("Select a Symbol");
  ListBox = new ChoiceListBox(this);
  ListBox->setObjectName("ListBox");
  ListBox->setGeometry(10, 28, 260, 190);
  ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  // OK gets -1, so it does not close the dialog itself; OkButtonClick decides whether to close.
  OkButton = AddButton(this, "OkButton", "OK", -1);
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  OkButton->setDefault(true);
  OkButton->setGeometry(40, 228, 90, 25);
  CancelButton = AddButton(this, "CancelButton", "Cancel", mrCancel);
  CancelButton->setGeometry(150, 228, 90, 25);
  connect(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(); });
  connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { ListBoxDblClick(); });
  resize(280, 263);
  FinishDesign();
}

// Returns the first selected row, or -1 when no row is selected.
int TListDialog::SelectedIndex() const {
  for (int i = 0; i < ListBox->count(); ++i)
    if (ListBox->item(i)->isSelected()) return i;
  return -1;
}

void TListDialog::SelectIndex(int index) {
  ListBox->clearSelection();
  // An index out of range, -1 included, leaves nothing chosen.
  if (index >= 0 && index < ListBox->count()) {
    ListBox->setCurrentRow(index);
    ListBox->item(index)->setSelected(true);
  } else {
    // Nothing chosen, and nothing that looks chosen either.
    ListBox->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
}

void TListDialog::OkButtonClick() {
  // An empty list lets OK close with mrOk, and SelectedIndex then gives -1. A non-empty list with
  // nothing chosen keeps the dialog open.
  if (ListBox->count() > 0 && SelectedIndex() < 0) {
    // OK answers the entry shown as chosen; with none shown it asks for one rather
    // than close as if cancelled (the first start's units would stay unchosen).
    if (DialogService) DialogService->Inform("Choose one entry of the list.", FromQt(windowTitle()));
    ListBox->setFocus();
    return;
  }
  done(mrOk);
}

void TListDialog::changeEvent(QEvent* event) {
  // The bold label mirrors the window title, including a title set by translation. The check skips
  // events while TitleLabel is still null.
  if (event->type() == QEvent::WindowTitleChange && TitleLabel) TitleLabel->setText(windowTitle());
  QDialog::changeEvent(event);
}

void TListDialog::ListBoxClick() {
  // The handler is given a one-based index, or 0 when nothing is chosen.
  if (OnItemClick) OnItemClick(SelectedIndex() + 1);
}

// ---- TOrderListBoxForm -----------------------------------------------------------------------

OrderListBox::OrderListBox(TOrderListBoxForm* form, QWidget* parent)
    : QListWidget(parent), form_(form) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDropIndicatorShown(true);
}

void OrderListBox::mousePressEvent(QMouseEvent* event) {
  // The press point goes to the form as the drag's origin before the base handler can start a
  // drag.
  form_->ListBoxMouseDown(event->position().toPoint());
  QListWidget::mousePressEvent(event);
}

void OrderListBox::dragEnterEvent(QDragEnterEvent* event) {
  // The form decides by the drag's source whether the list accepts it.
  if (form_->ListBoxDragOver(event->source()))
    event->accept();
  else
    event->ignore();
}

void OrderListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (form_->ListBoxDragOver(event->source()))
    event->accept();
  else
    event->ignore();
}

void OrderListBox::dropEvent(QDropEvent* event) {
  // The list moves the entry itself; Qt's own move would copy it first.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  if (form_->ListBoxDragOver(event->source())) form_->ListBoxDragDrop(event->position().toPoint());
}

TOrderListBoxForm::TOrderListBoxForm(QWidget* owner)
    : QDialog(owner, kDialogFlags), TBaseForm(this, "OrderListBoxForm") {
  setWindowTitle("OrderListBoxForm");
  ListBox = new OrderListBox(this, this);
  ListBox->setObjectName("ListBox");
  ListBox->setGeometry(10, 10, 220, 220);
  auto arrow = [this](const char* name, bool up, int top) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setIcon(ArrowGlyph(up));
    b->setIconSize(QSize(21, 21));
    b->setGeometry(240, top, 29, 29);
    return b;
  };
  UpButton = arrow("UpButton", true, 80);
  DownButton = arrow("DownButton", false, 120);
  OkButton = AddButton(this, "OkButton", "Ok", mrOk);
  OkButton->setGeometry(30, 240, 90, 25);
  CancelButton = AddButton(this, "CancelButton", "Cancel", mrCancel);
  CancelButton->setGeometry(140, 240, 90, 25);
  connect(UpButton, &QToolButton::clicked, this, [this] { UpButtonClick(); });
  connect(DownButton, &QToolButton::clicked, this, [this] { DownButtonClick(); });
  connect(ListBox, &QListWidget::itemSelectionChanged, this, [this] { ListBoxClick(); });
  resize(280, 275);
  // With the list still empty, both arrow buttons start disabled.
  UpdateOrderButtons();
  FinishDesign();
}

void TOrderListBoxForm::AddItem(const AnsiString& item) { ListBox->addItem(ToQt(item)); }

std::vector<AnsiString> TOrderListBoxForm::Items() const {
  std::vector<AnsiString> items;
  for (int i = 0; i < ListBox->count(); ++i) items.push_back(FromQt(ListBox->item(i)->text()));
  return items;
}

void TOrderListBoxForm::SelectFirst() {
  if (ListBox->count() > 0) ListBox->setCurrentRow(0);
  UpdateOrderButtons();
}

void TOrderListBoxForm::UpdateOrderButtons() {
  const int row = ListBox->currentRow();
  // A current row alone does not count as chosen; the row must also be selected.
  const bool selected = row >= 0 && ListBox->item(row)->isSelected();
  UpButton->setEnabled(selected && row > 0);
  DownButton->setEnabled(selected && row < ListBox->count() - 1);
}

void TOrderListBoxForm::MoveItem(int from, int to) {
  const int count = ListBox->count();
  // If either index is outside the list, nothing happens, so Up on row 0 (to -1) and Down on the
  // last row are ignored.
  if (from < 0 || from >= count || to < 0 || to >= count) return;
  // For A B C D, a move from 0 to 2 takes out A to leave B C D, then inserts it at 2, giving B C A
  // D.
  if (from != to) ListBox->insertItem(to, ListBox->takeItem(from));
  ListBox->setCurrentRow(to);
  UpdateOrderButtons();
}

void TOrderListBoxForm::MoveSelected(int step) {
  const int row = ListBox->currentRow();
  if (row < 0 || !ListBox->item(row)->isSelected()) return;
  MoveItem(row, row + step);
}

void TOrderListBoxForm::ListBoxDragDrop(QPoint drop) {
  // Both the press point and the drop point must lie on an item, or the drop changes nothing.
  const QListWidgetItem* from = ListBox->itemAt(PressPoint);
  const QListWidgetItem* to = ListBox->itemAt(drop);
  if (!from || !to) return;
  MoveItem(ListBox->row(from), ListBox->row(to));
}

// ---- TPleatForm ------------------------------------------------------------------------------

QImage PleatPicture() {
  // The picture is 516 by 630 pixels. The 250 by 250 label stretches it to its own size, so its
  // proportions change on screen.
  QImage image(516, 630, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The cloth seen from its edge: a flat run, a fold turned back under itself, and
  // the run going on. A is the fold edge, B the edge beneath it.
  const QColor cloth(70, 110, 170);
  painter.setPen(QPen(cloth, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath fold;
  fold.moveTo(40, 190);
  fold.lineTo(380, 190);          // upper layer out to the fold edge A
  fold.quadTo(440, 220, 380, 250);  // turned back
  fold.lineTo(150, 250);          // under layer back to B
  fold.quadTo(100, 280, 150, 310);  // turned again
  fold.lineTo(476, 310);          // and on
  painter.drawPath(fold);
  // The depth: from the fold edge A back to the edge B beneath it.
  painter.setPen(QPen(Qt::black, 4));
  painter.drawLine(150, 120, 150, 240);
  painter.drawLine(410, 120, 410, 210);
  painter.drawLine(150, 140, 410, 140);
  // The arrowheads sit on the dimension line at y 140, with their tips at x 150 and x 410.
  for (int x : {150, 410}) {
    const int d = x == 150 ? 1 : -1;
    painter.drawLine(x, 140, x + d * 22, 128);
    painter.drawLine(x, 140, x + d * 22, 152);
  }
  QFont font("Sans Serif");
  font.setPixelSize(52);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(395, 40, 80, 70), Qt::AlignCenter, "A");
  painter.drawText(QRect(110, 40, 80, 70), Qt::AlignCenter, "B");
  font.setPixelSize(46);
  painter.setFont(font);
  painter.drawText(QRect(0, 420, 516, 90), Qt::AlignCenter, "A-B = pleat depth");
  return image;
}

TPleatForm::TPleatForm(QWidget* owner) : QDialog(owner, kDialogFlags), TBaseForm(this, "PleatForm") {
  setWindowTitle("Pleats");
  PleatDepthLabel = new QLabel("Pleat Depth", this);
  PleatDepthLabel->setObjectName("PleatDepthLabel");
  PleatDepthLabel->setGeometry(10, 14, 90, 16);
  DepthEdit = new QLineEdit(this);
  DepthEdit->setObjectName("DepthEdit");
  DepthEdit->setGeometry(100, 10, 160, 22);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(10, 42, 250, 250);
  Image1->setScaledContents(true);
  Image1->setPixmap(QPixmap::fromImage(PleatPicture()));
  OkButton = AddButton(this, "OkButton", "Ok", -1);
  OkButton->setDefault(true);
  OkButton->setGeometry(30, 302, 90, 25);
  CancelButton = AddButton(this, "CancelButton", "Cancel", mrCancel);
  CancelButton->setGeometry(150, 302, 90, 25);
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  setFixedSize(270, 337);
  FinishDesign();
}

bool TPleatForm::ReadDepth(double& depth) const {
  // The text is trimmed first, and the result is whatever ParseNumber reports for it.
  return ParseNumber(TrimText(FromQt(DepthEdit->text())), depth);
}

void TPleatForm::OkButtonClick() {
  double depth = 0.0;
  // An unreadable depth keeps the dialog open and selects the text so the user can type it again.
  if (!ReadDepth(depth)) {
    if (DialogService) DialogService->ReportError("The pleat depth must be a number");
    DepthEdit->setFocus();
    DepthEdit->selectAll();
    return;
  }
  done(mrOk);
}

// ---- TStyleForm ------------------------------------------------------------------------------

namespace {

// The picture of a style item: ".BMP" and ".JPG" (compared upper-cased) that load.
bool LoadStylePicture(const AnsiString& path, QImage& image) {
  // The extension is upper-cased, so ".jpg" and ".Bmp" pass while ".jpeg" and ".png" do not.
  const AnsiString kind = UpperCaseText(ExtensionOf(path));
  if (kind != ".BMP" && kind != ".JPG") return false;
  // The format is fixed by the extension instead of being guessed from the file's contents.
  QImageReader reader(ToQt(path), kind == ".BMP" ? "bmp" : "jpg");
  image = reader.read();
  return !image.isNull();
}

}  // namespace

TStyleForm::TStyleForm(QWidget* owner) : QDialog(owner, kDialogFlags), TBaseForm(this, "StyleForm") {
  setWindowTitle("StyleForm");
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(180, 10, 200, 200);
  Image1->setScaledContents(true);
  Button1 = AddButton(this, "Button1", "Button1", mrOk);
  Button2 = AddButton(this, "Button2", "Button2", mrYes);
  Button3 = AddButton(this, "Button3", "Button3", mrNo);
  Button1->setGeometry(10, 220, 80, 25);
  Button2->setGeometry(100, 220, 80, 25);
  Button3->setGeometry(190, 220, 80, 25);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  SetItems({"First", "Second"});
  resize(390, 255);
  FinishDesign();
}

void TStyleForm::SetItems(const std::vector<AnsiString>& items) {
  QStringList names;
  for (const AnsiString& item : items) names << ToQt(item);
  // The group is rebuilt for each new item list but keeps its title.
  const QString title = Radio ? Radio->title() : QString();
  delete Radio;
  Radio = new RadioGroup(title, names, this);
  Radio->setObjectName("Radio");
  Radio->setGeometry(10, 10, 160, 200);
  // The group is shown explicitly because it is created after the form's other controls.
  Radio->show();
  // Only toggled(true) calls RadioClick, so one change of choice runs it once, not again for the
  // button switched off.
  for (QRadioButton* button : Radio->findChildren<QRadioButton*>())
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) RadioClick();
    });
}

void TStyleForm::RadioClick() {
  const int i = Radio->ItemIndex();
  Image1->setVisible(true);
  // An item with no picture entry, or no choice at all (-1), leaves the previous picture showing.
  if (i < 0 || i >= static_cast<int>(Pictures.size())) return;
  QImage image;
  if (!LoadStylePicture(PictureFolder + Pictures[static_cast<std::size_t>(i)], image)) {
    // A picture that cannot be loaded hides the image.
    Image1->setVisible(false);
    return;
  }
  Image1->setPixmap(QPixmap::fromImage(image));
  // The label takes the picture's own size.
  Image1->resize(image.width(), image.height());
}

void TStyleForm::showEvent(QShowEvent* event) {
  // The picture is refreshed for the current choice each time the form is shown.
  RadioClick();
  QDialog::showEvent(event);
}

void FitStyleFormToPictures(TStyleForm& form) {
  int largestHeight = 0;
  int largestWidth = 0;
  for (const AnsiString& picture : form.Pictures) {
    QImage image;
    if (!LoadStylePicture(form.PictureFolder + picture, image)) continue;
    largestHeight = std::max(largestHeight, image.height());
    largestWidth = std::max(largestWidth, image.width());
  }
  const QRect b3 = form.Button3->geometry();
  // If Button3 is at x 190 with width 80 and height 25, and the widest picture is 300 pixels at x
  // 180, the width is max(270, 480) + 12 = 492.
  const int width = std::max(b3.x() + b3.width(), largestWidth + form.Image1->x()) + b3.height() / 2;
  const int fontHeight = QFontInfo(form.Radio->font()).pixelSize();
  // The group gets two font heights per item plus one spare; 3 items at 13 pixels give 104.
  form.Radio->resize(form.Radio->width(), std::abs((form.Radio->ItemCount() + 1) * fontHeight * 2));
  const int a = std::max(largestHeight, form.Radio->height());
  form.resize(width, a + form.Image1->y() + 2 * b3.height());
  // The buttons sit half a button height below the taller of the picture and the group. With a =
  // 200, Image1 at y 10 and buttons 25 high, the form is 260 high and the buttons' top is 222.
  const int buttonTop = a + form.Image1->y() + static_cast<int>(b3.height() * 0.5);
  for (QPushButton* b : {form.Button1, form.Button2, form.Button3}) b->move(b->x(), buttonTop);
}
