/*
 * Shows a grading arrow's per-size offsets in a window of kArrowEditRows rows over kGradingSizes
 * sizes, and edits them through an ArrowEditLogic built on the arrow and SystemObject. RowSizes
 * maps each visible row to the size it shows; the scroll bar moves that window, and RefreshRows
 * redraws every row from the logic after each change. Before each action, any text still being
 * typed in a focused X or Y box is applied, so it lands on the size its row showed. filling_
 * silences the list and scroll handlers while FormShow fills the controls, and closing_ stops late
 * edit commits while the form shuts.
 */
#include "ui/edit_arrow_form.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "core/system_abstract.h"
#include "model/arrow_point.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "ui/graphics_imp.h"
#include "ui/modal_result.h"
#include "ui/painted_box.h"
#include "ui/qt_text.h"
#include "ui/translate.h"

namespace {

constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// The base row of the Scaled and Relative modes.
const QColor kAqua(0, 255, 255);
// This is the largest first size the scroll bar can show. At that value the last row shows size
// kFirstShownMaximum + kArrowEditRows - 1, which is kGradingSizes - 1, so RowSizes never points
// past the last size.
constexpr int kFirstShownMaximum = kGradingSizes - kArrowEditRows;

// Layout of the rows, pixels.
constexpr int kRowTop = 96;
constexpr int kRowHeight = 26;
constexpr int kLayerLeft = 10, kLayerWidth = 96;
constexpr int kColorLeft = 110, kColorWidth = 26;
constexpr int kXLeft = 142, kEditWidth = 78, kUpDownWidth = 18;
constexpr int kYLeft = 246;
constexpr int kBreakLeft = 352, kBreakWidth = 30;
constexpr int kScrollLeft = 388;

// Both roles are set because the line edits draw their background from Base and PaintColor reads
// Base from the colour box. One call therefore tints either kind of widget.
void SetBase(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, color);
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
}

}  // namespace

// Without an arrow or SystemObject no ArrowEditLogic is made. Every editing handler then returns
// at once, and the rows show only layer names and colours.
TEditArrowForm::TEditArrowForm(QWidget* owner, ArrowPointClass* arrow)
    : QDialog(owner, kDialogFlags), TBaseForm(this, "EditArrowForm"), Arrow(arrow) {
  setWindowTitle("Edit Grading Arrows");
  auto label = [this](const char* name, const char* caption, int left, int top, int width) {
    auto* text = new QLabel(caption, this);
    text->setObjectName(name);
    text->setGeometry(left, top, width, 18);
    return text;
  };
  NameLabel = label("NameLabel", "Name", 10, 12, 60);
  Name = new QLineEdit(this);
  Name->setObjectName("Name");
  Name->setGeometry(70, 10, 150, 22);
  UnitsLabel = label("UnitsLabel", "Units", 230, 12, 40);
  UnitList = new QComboBox(this);
  UnitList->setObjectName("UnitList");
  UnitList->setGeometry(272, 10, 110, 22);
  ModeLabel = label("ModeLabel", "Mode", 10, 42, 60);
  ModeList = new QComboBox(this);
  ModeList->setObjectName("ModeList");
  ModeList->setGeometry(70, 40, 150, 22);
  ModeList->addItems({"Polar", "X-Y", "Scaled", "Relative"});

  // The column headings sit 22 pixels above the first row. SetHeadings later replaces the dX and
  // dY captions to suit the mode.
  LayerLabel = label("LayerLabel", "Layer", kLayerLeft, kRowTop - 22, kLayerWidth);
  XLabel = label("XLabel", "dX", kXLeft, kRowTop - 22, kEditWidth);
  YLabel = label("YLabel", "dY", kYLeft, kRowTop - 22, kEditWidth);
  BreakLabel = label("BreakLabel", "Break", kBreakLeft - 4, kRowTop - 22, kBreakWidth + 8);

  QFont breakFont = font();
  breakFont.setPixelSize(18);
  breakFont.setBold(true);
  for (int i = 0; i < kArrowEditRows; ++i) {
    const int top = kRowTop + i * kRowHeight;
    const std::string n = std::to_string(i);
    Layer[i] = new QLineEdit(this);
    Layer[i]->setObjectName(QString::fromStdString("Layer" + n));
    // Layer boxes are read-only and watched by the event filter, so a left click on one makes that
    // row's size the base.
    Layer[i]->setReadOnly(true);
    Layer[i]->setGeometry(kLayerLeft, top, kLayerWidth, 22);
    Layer[i]->installEventFilter(this);
    Color[i] = new PaintedBox(this);
    Color[i]->setObjectName(QString::fromStdString("Color" + n));
    Color[i]->setGeometry(kColorLeft, top, kColorWidth, 22);
    Color[i]->OnPaint = [this, i](QPainter& painter, const QRect& rect) { PaintColor(i, painter, rect); };
    XEdit[i] = new QLineEdit(this);
    XEdit[i]->setObjectName(QString::fromStdString("XEdit" + n));
    XEdit[i]->setGeometry(kXLeft, top, kEditWidth, 22);
    XUpDown[i] = new UpDown(this);
    XUpDown[i]->setObjectName(QString::fromStdString("XUpDown" + n));
    XUpDown[i]->setGeometry(kXLeft + kEditWidth, top, kUpDownWidth, 22);
    XUpDown[i]->OnClick = [this, i](bool up) { UpDownClick(i, true, up); };
    YEdit[i] = new QLineEdit(this);
    YEdit[i]->setObjectName(QString::fromStdString("YEdit" + n));
    YEdit[i]->setGeometry(kYLeft, top, kEditWidth, 22);
    YUpDown[i] = new UpDown(this);
    YUpDown[i]->setObjectName(QString::fromStdString("YUpDown" + n));
    YUpDown[i]->setGeometry(kYLeft + kEditWidth, top, kUpDownWidth, 22);
    YUpDown[i]->OnClick = [this, i](bool up) { UpDownClick(i, false, up); };
    for (QLineEdit* edit : {XEdit[i], YEdit[i]})
      connect(edit, &QLineEdit::editingFinished, this, [this, i] { EditExit(i); });
    Break[i] = new QLabel("B", this);
    Break[i]->setObjectName(QString::fromStdString("Break" + n));
    Break[i]->setFont(breakFont);
    Break[i]->setAlignment(Qt::AlignCenter);
    Break[i]->setGeometry(kBreakLeft, top, kBreakWidth, 22);
    Break[i]->installEventFilter(this);
    // Row i first shows size i. FormShow resets this when the form is first shown.
    RowSizes[i] = i;
  }
  ScrollBar = new QScrollBar(Qt::Vertical, this);
  ScrollBar->setObjectName("ScrollBar");
  ScrollBar->setGeometry(kScrollLeft, kRowTop, 16, kArrowEditRows * kRowHeight - 4);
  ScrollBar->setRange(0, kFirstShownMaximum);
  ScrollBar->setPageStep(kArrowEditRows);
  connect(ScrollBar, &QScrollBar::valueChanged, this, [this] { ScrollBarScroll(); });

  const int buttonsTop = kRowTop + kArrowEditRows * kRowHeight + 10;
  OkButton = new QPushButton("OK", this);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  OkButton->setGeometry(206, buttonsTop, 85, 26);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(300, buttonsTop, 85, 26);
  connect(OkButton, &QPushButton::clicked, this, [this] { y(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // Both lists change index while FormShow fills them, and filling_ keeps those changes from
  // reaching the logic.
  connect(ModeList, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) ModeListChange();
  });
  connect(UnitList, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) UnitListChange();
  });
  setFixedSize(kScrollLeft + 28, buttonsTop + 38);
  FinishDesign();

  // The mode and unit to put back are those in force now.
  if (Arrow && SystemObject) logic_ = std::make_unique<ArrowEditLogic>(*Arrow, *SystemObject);
}

TEditArrowForm::~TEditArrowForm() {
  // A box that loses the focus while the controls are taken down must not reach
  // the form, which is no longer whole then.
  closing_ = true;
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

void TEditArrowForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow runs only on the first show. Showing the form again keeps what it already shows.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TEditArrowForm::FormShow() {
  for (int i = 0; i < kArrowEditRows; ++i) RowSizes[i] = i;
  filling_ = true;
  // This runs with filling_ set, so ScrollBarScroll returns early; that is why RowSizes is reset
  // by hand just before.
  ScrollBar->setValue(0);
  if (Arrow) Name->setText(ToQt(Arrow->Name()));
  UnitList->clear();
  if (logic_) {
    for (const AnsiString& item : logic_->UnitItems()) UnitList->addItem(ToQt(item));
    UnitList->setCurrentIndex(logic_->PrepareUnit());
    // A mode outside 0 to 3 shows as the first entry, Polar.
    ModeList->setCurrentIndex(logic_->Mode() >= 0 && logic_->Mode() <= 3 ? logic_->Mode() : 0);
  }
  filling_ = false;
  SetHeadings();
  RefreshRows();
}

void TEditArrowForm::SetHeadings() {
  // Without a logic the headings are those of mode 1, X-Y.
  const int mode = logic_ ? logic_->Mode() : 1;
  XLabel->setText(ToQt(Translate(ArrowEditLogic::XHeading(mode))));
  YLabel->setText(ToQt(Translate(ArrowEditLogic::YHeading(mode))));
}

void TEditArrowForm::RefreshRows() {
  const DrawingData* drawing = CurrentDrawing();
  const QColor window = QPalette().color(QPalette::Base);
  for (int i = 0; i < kArrowEditRows; ++i) {
    const int s = RowSizes[i];
    Layer[i]->setText(drawing ? ToQt(drawing->Layer(s).name) : QString());
    // The size the logic marks as base is tinted aqua in its layer, X, Y and colour boxes. Every
    // other row gets the default Base colour back, which also clears a tint left on a row after
    // scrolling.
    const QColor color = logic_ && logic_->IsMarkedBase(s) ? kAqua : window;
    for (QWidget* widget : {static_cast<QWidget*>(Layer[i]), static_cast<QWidget*>(XEdit[i]),
                            static_cast<QWidget*>(YEdit[i]), static_cast<QWidget*>(Color[i])})
      SetBase(widget, color);
    if (logic_) {
      XEdit[i]->setText(ToQt(logic_->XText(s)));
      YEdit[i]->setText(ToQt(logic_->YText(s)));
      Break[i]->setText(ToQt(logic_->BreakText(s)));
    }
    Color[i]->update();
  }
}

void TEditArrowForm::PaintColor(int row, QPainter& painter, const QRect& rect) {
  const DrawingData* drawing = CurrentDrawing();
  const int s = RowSizes[row];
  painter.fillRect(rect, Color[row]->palette().color(QPalette::Base));
  // The swatch is inset a tenth of the box on each side. For the 26 by 22 box both insets are 2,
  // giving a 22 by 18 rounded rectangle with corner radii 5.5 and 4.5.
  const int insetX = rect.width() / 10;
  const int insetY = rect.height() / 10;
  const QRect inner = rect.adjusted(insetX, insetY, -insetX, -insetY);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(drawing ? ToQColor(drawing->Layer(s).color) : QColor(Qt::black));
  painter.drawRoundedRect(inner, inner.width() / 4.0, inner.height() / 4.0);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(Qt::black);
  // The outline is drawn one pixel short on the right and bottom so that it stays inside the box.
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void TEditArrowForm::ModeListChange() {
  if (!logic_) return;
  ApplyFocusedEdit();
  // The mode is passed as the list index, in the order Polar, X-Y, Scaled, Relative. Headings and
  // row texts are redone because both depend on it.
  logic_->SelectMode(ModeList->currentIndex());
  SetHeadings();
  RefreshRows();
}

void TEditArrowForm::UnitListChange() {
  if (!logic_) return;
  ApplyFocusedEdit();
  logic_->SelectUnit(UnitList->currentIndex());
  RefreshRows();
}

void TEditArrowForm::ScrollBarScroll() {
  if (filling_) return;
  ApplyFocusedEdit();
  // Row i shows size value + i. For example, at value 3 the rows show sizes 3, 4, 5 and on.
  for (int i = 0; i < kArrowEditRows; ++i) RowSizes[i] = ScrollBar->value() + i;
  RefreshRows();
}

void TEditArrowForm::LayerClick(int row) {
  if (!logic_) return;
  ApplyFocusedEdit();
  logic_->SetBaseSize(RowSizes[row]);
  RefreshRows();
}

void TEditArrowForm::BreakClick(int row) {
  if (!logic_) return;
  ApplyFocusedEdit();
  logic_->ToggleBreak(RowSizes[row]);
  RefreshRows();
}

void TEditArrowForm::UpDownClick(int row, bool xColumn, bool up) {
  if (!logic_) return;
  ApplyFocusedEdit();
  if (up)
    logic_->StepUp(RowSizes[row], xColumn);
  else
    logic_->StepDown(RowSizes[row], xColumn);
  RefreshRows();
}

void TEditArrowForm::EditExit(int row) {
  // Leaving a box for Cancel applies nothing: Cancel drops what is being typed.
  if (!logic_ || closing_ || QApplication::focusWidget() == CancelButton) return;
  // Both boxes of the row are passed, whichever one was edited.
  logic_->EditExit(RowSizes[row], FromQt(XEdit[row]->text()), FromQt(YEdit[row]->text()));
  RefreshRows();
}

void TEditArrowForm::ApplyFocusedEdit() {
  QWidget* focused = focusWidget();
  for (int i = 0; i < kArrowEditRows; ++i)
    if (focused == XEdit[i] || focused == YEdit[i]) EditExit(i);
}

// The OK handler commits any text still in a focused box, calls Keep on the logic, renames the
// arrow from the Name box and closes with mrOk.
void TEditArrowForm::y() {
  ApplyFocusedEdit();
  if (logic_) logic_->Keep();
  if (Arrow) Arrow->SetName(FromQt(Name->text()));
  done(mrOk);
}

// OK, Cancel and QDialog's own reject all pass through here. closing_ blocks further edit commits,
// and RestoreKept runs in every case; when OK was pressed, Keep has run just before.
void TEditArrowForm::done(int result) {
  closing_ = true;
  if (logic_) logic_->RestoreKept();
  QDialog::done(result);
}

bool TEditArrowForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (int i = 0; i < kArrowEditRows; ++i) {
      // A left release on a Break label toggles that size and is consumed. One on a Layer box sets
      // the base but is still passed on, so the box keeps its normal handling.
      if (watched == Break[i]) {
        BreakClick(i);
        return true;
      }
      if (watched == Layer[i]) LayerClick(i);
    }
  }
  return QDialog::eventFilter(watched, event);
}
