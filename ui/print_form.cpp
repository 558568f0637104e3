/*
 * Builds and drives the print preview dialog. One tab holds the preview box, the scroll bars and
 * the scale and offset controls; the other holds the label, mark, file-name and order options. The
 * constructor turns off vertex marks, loads the saved options, picks the region by Mode and tiles
 * it into pages with ComputePageGrid. It then calls ZoomAllClick, which sets the preview scale and
 * origin from that grid. Mode 3 stops after the vertex step. Each change of scale or offset
 * repeats ComputePageGrid and then ZoomAllClick. The scroll bars work in percent of the grid. The
 * destructor restores the vertex marks and writes the options back to SystemObject.
 */
#include "ui/print_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "foundation/number_text.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/graphics.h"
#include "model/tolerance.h"
#include "ui/application.h"
#include "ui/canvas.h"
#include "ui/components.h"
#include "ui/modal_result.h"
#include "ui/printer_setup.h"
#include "ui/qt_text.h"

namespace {

// The form's starting size, applied by resize at the end of BuildControls.
constexpr int kClientWidth = 665;
constexpr int kClientHeight = 441;
// The grid fills this share of the preview in its tighter direction.
constexpr double kZoomAllFill = 0.9;
// Percent of the grid a scroll bar spans after Zoom All.
constexpr double kFullRange = 100.0;
// A typed percentage above this (x 0.01) changes nothing.
constexpr double kMaxTypedScale = 1000.0;
// Shown by RunPrint when SheetCount is zero.
constexpr const char* kNothingToPrint = "No page is selected: there is nothing to print.";

// Sets the object name and returns the widget, so a control can be created and named in one
// expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

// Reads what ParseNumber reads. It also accepts text that is still being typed and ends in a
// single '.', reading it without the dot: "12." reads as 12. "1.5." and "1e." are refused because
// their head already holds '.', 'e' or 'E'. "." alone is refused by the length test.
bool ReadTypedNumber(const AnsiString& text, double& value) {
  if (ParseNumber(text, value)) return true;
  if (text.size() < 2 || text.back() != '.') return false;
  const std::string_view head(text.data(), text.size() - 1);
  return head.find_first_of(".eE") == std::string_view::npos && ParseNumber(head, value);
}

// === Small controls ==========================================================================

PreviewBox::PreviewBox(QWidget* parent) : PaintedBox(parent) { setMouseTracking(true); }

// Keeps the pointer position current for PaintBoxClick, which reads MouseX and MouseY rather than
// the click event.
void PreviewBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
  PaintedBox::mouseMoveEvent(event);
}

void PreviewBox::mousePressEvent(QMouseEvent* event) {
  // A press is where the pointer last was, also when no move came before it.
  if (OnMouseMove) OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
  PaintedBox::mousePressEvent(event);
}

// === The form ================================================================================

TPrintForm::TPrintForm(QWidget* owner, int mode, double left, double right, double top,
                       double bottom)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      TBaseForm(this, "PrintForm"),
      Mode(mode) {
  BuildControls();
  FinishDesign();

  // The preview draws with its own graphics object, seeded from the screen's settings when a
  // screen graphics exists.
  PreviewGraphics = std::make_unique<DeviceGraphics>();
  if (const AbstractGraphics* screen = GetScreenGraphics())
    PreviewGraphics->CopySettingsFrom(*screen);
  Preview = PreviewGraphics.get();

  // Vertex marks never reach the preview or the paper.
  if (DrawingData* drawing = CurrentDrawing()) {
    // SavedVertices is put back in the destructor.
    SavedVertices = drawing->VerticesShown();
    drawing->VerticesOn = false;
  }
  if (DrawingNotifier) DrawingNotifier->ShowVerticesChanged(false, false);
  ShiftX = ShiftY = 0.0;
  // Mode 3 has no preview: the region, the page grid and the option controls are left as they are,
  // and the destructor skips saving the options.
  if (Mode == 3) return;

  // The device size must be known before ZoomAllClick divides by it.
  PreviewGraphics->DeviceHeight = PaintBox->height();
  PreviewGraphics->DeviceWidth = PaintBox->width();
  PreviewGraphics->SetBackgroundWhite(true);
  // Page numbers chosen in an earlier preview numbered that preview's sheets.
  PrinterObject().setPrintRange(QPrinter::AllPages);
  PrinterObject().setFromTo(0, 0);
  if (SystemObject) {
    FileName->setChecked(SystemObject->PrintFileName);
    PageLabels->setChecked(SystemObject->PrintLables);
    AlignmentMarks->setChecked(SystemObject->PrintAligmentMarks);
    PrintFirst->SetItemIndex(SystemObject->PrintRowsFirst != 0 ? 1 : 0);
  }
  // The order matters: the region comes first, then the control values (the offsets), then the
  // page grid built from both, then ZoomAllClick, which fits that grid.
  RegionGiven = false;
  PrepareRegion(left, right, top, bottom);
  ReadControls();
  ComputePageGrid();
  PageControl->setCurrentWidget(PrintAreaTab);
  ZoomAllClick();
}

// RestoreDrawing runs first, then the vertex marks are restored. Options are saved only outside
// Mode 3, whose controls were never loaded from SystemObject.
TPrintForm::~TPrintForm() {
  RestoreDrawing();
  if (DrawingData* drawing = CurrentDrawing()) drawing->VerticesOn = SavedVertices;
  if (DrawingNotifier) DrawingNotifier->ShowVerticesChanged(SavedVertices, false);
  if (Mode != 3 && SystemObject) {
    SystemObject->PrintFileName = FileName->isChecked();
    SystemObject->PrintLables = PageLabels->isChecked();
    SystemObject->PrintAligmentMarks = AlignmentMarks->isChecked();
    SystemObject->PrintRowsFirst = PrintFirst->ItemIndex() != 0 ? 1 : 0;
  }
}

// Chooses the region to print. Mode 0 takes the union of the extents of visible objects that have
// a first point. Mode 1 takes the marker from 0 to its used length and from 0 to its width. Mode 2
// takes the caller's bounds and marks them as given. Any other case passes all zeros. Example for
// Mode 0: boxes l0 r10 t5 b0 and l5 r20 t3 b-2 give l0 r20 t5 b-2, because top is the larger y and
// bottom the smaller.
void TPrintForm::PrepareRegion(double left, double right, double top, double bottom) {
  DrawingData* drawing = CurrentDrawing();
  double l = 0.0, r = 0.0, t = 0.0, b = 0.0;
  bool given = false;
  if (Mode == 0 && drawing) {
    bool first = true;
    for (ObjectClass* object : drawing->Objects()) {
      if (!object->FirstPoint() || !object->IsVisible()) continue;
      // Each object's extent is recomputed before it is read.
      ComputeObjectExtent(object->extent, object);
      const ObjectExtent& box = object->extent;
      // The first object seeds the box, so the origin is not pulled into the union.
      if (first) {
        l = box.left, r = box.right, t = box.top, b = box.bottom;
        first = false;
      } else {
        l = std::min(l, box.left);
        r = std::max(r, box.right);
        t = std::max(t, box.top);
        b = std::min(b, box.bottom);
      }
    }
  } else if ((Mode == 1 || Mode == 2) && drawing) {
    // The marker's used length is brought up to date either way.
    PreviewGraphics->CheckMarker(false, nullptr, nullptr, nullptr, nullptr);
    if (Mode == 1) {
      r = drawing->MarkerArea.usedLength;
      t = drawing->MarkerArea.width;
    } else {
      given = true;
      l = left, r = right, t = top, b = bottom;
    }
  }
  SetRegion(l, r, t, b, given);
}

void TPrintForm::BuildControls() {
  setWindowTitle("Print Preview");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  PageControl = Named(new QTabWidget(this), "PageControl");
  outer->addWidget(PageControl, 1);

  // --- "Print Area": the preview and its controls -----------------------------------
  PrintAreaTab = Named(new QWidget, "PrintAreaTab");
  PrintAreaTab->setProperty("componentClass", "TTabSheet");
  PageControl->addTab(PrintAreaTab, "Print Area");
  auto* area = new QHBoxLayout(PrintAreaTab);
  area->setContentsMargins(4, 4, 4, 4);
  auto* grid = new QGridLayout;
  grid->setSpacing(0);
  area->addLayout(grid, 1);
  Panel5 = Named(new Panel(PrintAreaTab), "Panel5");
  Panel5->setFrameShape(QFrame::StyledPanel);
  auto* boxLayout = new QVBoxLayout(Panel5);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  PaintBox = Named(new PreviewBox(Panel5), "PaintBox");
  PaintBox->setMinimumSize(100, 100);
  boxLayout->addWidget(PaintBox);
  grid->addWidget(Panel5, 0, 0);
  VertScroll = Named(new QScrollBar(Qt::Vertical, PrintAreaTab), "VertScroll");
  VertScroll->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(VertScroll, 0, 1);
  HorzScrollPanel = Named(new Panel(PrintAreaTab), "HorzScrollPanel");
  HorzScrollPanel->SetPanelHeight(18);
  HorzScrollPanel->setFixedHeight(18);
  HorzScroll = Named(new QScrollBar(Qt::Horizontal, HorzScrollPanel), "HorzScroll");
  HorzScroll->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(HorzScrollPanel, 1, 0, 1, 2);
  // These starting bar settings are replaced by ZoomAllClick in the constructor.
  SetScroll(HorzScroll, 20, 50);
  SetScroll(VertScroll, 20, 0);

  auto* side = new QWidget(PrintAreaTab);
  side->setFixedWidth(168);
  area->addWidget(side);
  // Places side-panel controls at fixed pixel positions, with no layout.
  auto place = [side](auto* widget, const char* name, int x, int y, int w, int h) {
    widget->setParent(side);
    widget->setObjectName(name);
    widget->setGeometry(x, y, w, h);
    return widget;
  };
  PrintScaleLabel = place(new QLabel("Print Scale:"), "PrintScaleLabel", 6, 2, 150, 16);
  Radio100 = place(new QRadioButton("100%"), "Radio100", 6, 20, 150, 20);
  Radio50 = place(new QRadioButton("50%"), "Radio50", 6, 40, 150, 20);
  Radio25 = place(new QRadioButton("25%"), "Radio25", 6, 60, 150, 20);
  RadioFit = place(new QRadioButton("Fit to Page"), "RadioFit", 6, 80, 150, 20);
  RadioScale = place(new QRadioButton("Scale:"), "RadioScale", 6, 100, 70, 20);
  // The radios are set by the handlers, all five each time.
  for (QRadioButton* radio : {Radio100, Radio50, Radio25, RadioFit, RadioScale})
    radio->setAutoExclusive(false);
  Radio100->setChecked(true);
  Scale = place(new QLineEdit("100"), "Scale", 80, 99, 60, 22);
  Scale->setEnabled(false);
  // Digits only: no sign and no decimal point.
  Scale->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Scale));
  Yardage = place(new QCheckBox("Yardage Grid"), "Yardage", 6, 126, 150, 20);
  OffsetLabel = place(new QLabel("Offset"), "OffsetLabel", 6, 152, 150, 16);
  HorizontalLabel = place(new QLabel("Horizontal "), "HorizontalLabel", 6, 174, 72, 16);
  HorzOffset = place(new QLineEdit("0"), "HorzOffset", 80, 171, 60, 22);
  UpDown1 = place(new UpDown, "UpDown1", 142, 171, 18, 22);
  UpDown1->setProperty("componentClass", "TUpDown");
  VerticalLabel = place(new QLabel("Vertical"), "VerticalLabel", 6, 200, 72, 16);
  VertOffset = place(new QLineEdit("0"), "VertOffset", 80, 197, 60, 22);
  UpDown2 = place(new UpDown, "UpDown2", 142, 197, 18, 22);
  UpDown2->setProperty("componentClass", "TUpDown");
  IncrementLabel = place(new QLabel("Increment"), "IncrementLabel", 6, 226, 72, 16);
  Increment = place(new QLineEdit("0.25"), "Increment", 80, 223, 60, 22);
  auto zoomButton = [&](const char* name, const char* text, const char* hint, int x) {
    QToolButton* button = place(new QToolButton, name, x, 254, 30, 28);
    button->setText(text);
    button->setToolTip(hint);
    return button;
  };
  SpeedButton1 = zoomButton("SpeedButton1", "+", "Zoom In", 6);
  SpeedButton2 = zoomButton("SpeedButton2", "-", "Zoom Out", 40);
  SpeedButton3 = zoomButton("SpeedButton3", "[ ]", "Zoom All", 74);
  // Unselect All and Select All share one spot. Only one is visible at a time, and their handlers
  // swap them.
  SelectNoneButton = place(new QPushButton("Unselect All"), "SelectNoneButton", 6, 290, 150, 25);
  SelectAllButton = place(new QPushButton("Select All"), "SelectAllButton", 6, 290, 150, 25);
  SelectAllButton->hide();
  ZoomAll = place(new QPushButton("Zoom All"), "ZoomAll", 6, 320, 150, 25);
  ZoomAll->hide();
  ZoomAll->setDefault(true);
  PageNumberCaption = place(new QLabel("No. of pages:"), "PageNumberCaption", 6, 326, 90, 16);
  PageCountLabel = place(new QLabel("0"), "PageCountLabel", 100, 326, 56, 16);

  // --- "Print Options" -------------------------------------------------------------------
  TabSheet2 = Named(new QWidget, "TabSheet2");
  TabSheet2->setProperty("componentClass", "TTabSheet");
  PageControl->addTab(TabSheet2, "Print Options");
  PageLabels = Named(new QCheckBox("Include Page labels", TabSheet2), "PageLabels");
  PageLabels->setGeometry(12, 12, 250, 20);
  PageLabels->setChecked(true);
  AlignmentMarks = Named(new QCheckBox("Include Alignment Marks", TabSheet2), "AlignmentMarks");
  AlignmentMarks->setGeometry(12, 36, 250, 20);
  AlignmentMarks->setChecked(true);
  FileName = Named(new QCheckBox("Include File Name", TabSheet2), "FileName");
  FileName->setGeometry(12, 60, 250, 20);
  PrintFirst = Named(new RadioGroup("Print", {"Rows first", "Columns first"}, TabSheet2), "PrintFirst");
  PrintFirst->setGeometry(12, 90, 200, 80);
  PrintFirst->SetItemIndex(0);

  // --- The button row ---------------------------------------------------------------------
  auto* buttons = new QWidget(this);
  buttons->setFixedHeight(41);
  outer->addWidget(buttons);
  // autoDefault is off, so Enter in an edit box does not press Print or Cancel.
  auto button = [buttons](const char* name, const char* caption, int x, int w) {
    auto* b = Named(new QPushButton(caption, buttons), name);
    b->setGeometry(x, 8, w, 25);
    b->setAutoDefault(false);
    return b;
  };
  PrintButton = button("PrintButton", "Print", 8, 90);
  PrinterSetupButton = button("PrinterSetupButton", "Printer Setup...", 106, 110);
  PrintLayersButton = button("PrintLayersButton", "Print By Layer", 224, 110);
  CancelButton = button("CancelButton", "Cancel", 567, 90);

  // --- Events ------------------------------------------------------------------------------
  PaintBox->OnPaint = [this](QPainter& painter, const QRect&) { PaintBoxPaint(painter); };
  PaintBox->OnMouseMove = [this](int x, int y) { PaintBoxMouseMove(x, y); };
  PaintBox->OnClick = [this] { PaintBoxClick(); };
  // The filters resize the preview's device along with PaintBox, lay out the horizontal bar in its
  // panel, and screen keystrokes in the offset and increment edits.
  PaintBox->installEventFilter(this);
  HorzScrollPanel->installEventFilter(this);
  connect(HorzScroll, &QScrollBar::valueChanged, this, [this] { HorzScrollChange(); });
  connect(VertScroll, &QScrollBar::valueChanged, this, [this] { VertScrollChange(); });
  connect(Radio100, &QRadioButton::clicked, this, [this] { Radio100Click(); });
  connect(Radio50, &QRadioButton::clicked, this, [this] { Radio50Click(); });
  connect(Radio25, &QRadioButton::clicked, this, [this] { Radio25Click(); });
  connect(RadioFit, &QRadioButton::clicked, this, [this] { RadioFitClick(); });
  connect(RadioScale, &QRadioButton::clicked, this, [this] { RadioScaleClick(); });
  connect(Scale, &QLineEdit::editingFinished, this, [this] { ScaleExit(); });
  for (QCheckBox* box : {Yardage, AlignmentMarks, PageLabels, FileName})
    connect(box, &QCheckBox::clicked, this, [this] { Repaint(); });
  for (QLineEdit* edit : {HorzOffset, VertOffset}) {
    // Both offsets share one handler, because either one re-tiles the same page grid.
    connect(edit, &QLineEdit::textChanged, this, [this] { HorzOffsetChange(); });
    edit->installEventFilter(this);
  }
  Increment->installEventFilter(this);
  UpDown1->OnClick = [this](bool up) { UpDown1Click(up); };
  UpDown2->OnClick = [this](bool up) { UpDown2Click(up); };
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { ZoomInClick(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { ZoomOutClick(); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { ZoomAllClick(); });
  connect(ZoomAll, &QPushButton::clicked, this, [this] { ZoomAllClick(); });
  connect(SelectNoneButton, &QPushButton::clicked, this, [this] { SelectNoneButtonClick(); });
  connect(SelectAllButton, &QPushButton::clicked, this, [this] { SelectAllButtonClick(); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
  connect(PrintLayersButton, &QPushButton::clicked, this, [this] { PrintLayersButtonClick(); });
  connect(PrinterSetupButton, &QPushButton::clicked, this, [this] { PrinterSetupButtonClick(); });
  // Cancel goes through done, so RestoreDrawing runs on this path too.
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });

  resize(kClientWidth, kClientHeight);
  // The preview's size is known before the form is first shown.
  layout()->activate();
}

// === Preview ===================================================================================

void TPrintForm::Repaint() { PaintBox->update(); }

// Copies the control states into the fields that PaintPages reads. Offsets are converted by
// ReadOffset, and an unreadable offset becomes 0.
void TPrintForm::ReadControls() {
  AlignmentMarksOn = AlignmentMarks->isChecked();
  PageLabelsOn = PageLabels->isChecked();
  FileNameOn = FileName->isChecked();
  PrintOrder = PrintFirst->ItemIndex() == 1 ? 1 : 0;
  YardageGridOn = Yardage->isChecked();
  OffsetX = ReadOffset(HorzOffset);
  OffsetY = ReadOffset(VertOffset);
}

// Renders into the off-screen image, pointing the device size at the image for PaintPages and then
// setting it back to the box size. The page count PaintPages returns is shown in the label.
void TPrintForm::RenderPreview(QImage& image) {
  image.fill(Qt::white);
  if (Mode == 3) return;
  ReadControls();
  TCanvas canvas(&image);
  PreviewGraphics->Canvas = &canvas;
  PreviewGraphics->DeviceHeight = image.height();
  PreviewGraphics->DeviceWidth = image.width();
  const int count = PaintPages(*PreviewGraphics, true);
  PreviewGraphics->Canvas = nullptr;
  PreviewGraphics->DeviceHeight = PaintBox->height();
  PreviewGraphics->DeviceWidth = PaintBox->width();
  PageCountLabel->setText(QString::number(count));
}

void TPrintForm::PaintBoxPaint(QPainter& painter) {
  // A zero-sized box gives a null image, and then nothing is painted.
  QImage image(PaintBox->size(), QImage::Format_RGB32);
  if (image.isNull()) return;
  RenderPreview(image);
  painter.drawImage(0, 0, image);
}

// Fits the page grid into 90% of the preview in its tighter direction. Example: a grid 40 wide and
// 20 high in a 400 by 300 box gives min(10, 15) × 0.9 = 9. A zero width or height counts as 1, and
// a scale that is not finite or not positive falls back to kZoomOneScale. The origin sits 5% of
// the grid below and left of it, and becomes HomeX and HomeY for the scroll bars.
void TPrintForm::ZoomAllClick() {
  if (Mode == 3) return;
  GraphicsTabData& view = PreviewGraphics->View();
  view.OriginX = view.OriginY = 0.0;
  double gw = GridRight - GridLeft;
  double gh = GridTop - GridBottom;
  if (NearlyEqual(gw, 0.0, 0)) gw = 1.0;
  if (NearlyEqual(gh, 0.0, 0)) gh = 1.0;
  const double scale =
      kZoomAllFill * std::min(PaintBox->width() / gw, PreviewGraphics->DeviceHeight / gh);
  view.Scale = std::isfinite(scale) && scale > 0.0 ? scale : kZoomOneScale;
  HomeX = GridLeft - 0.05 * gw;
  HomeY = GridBottom - 0.05 * gh;
  view.OriginX = HomeX;
  view.OriginY = HomeY;
  VisibleH = VisibleV = kFullRange;
  SetScroll(HorzScroll, 100, 0);
  SetScroll(VertScroll, 100, 0);
  Repaint();
}

// The range is 0 to 100 − pageSize, so value plus page never exceeds 100. Signals are blocked so
// that setting the bar does not move the origin through the change handlers.
void TPrintForm::SetScroll(QScrollBar* bar, int pageSize, int position) {
  const QSignalBlocker quiet(bar);
  bar->setPageStep(pageSize);
  bar->setRange(0, std::max(0, 100 - pageSize));
  bar->setValue(position);
}

// Scales the preview and shrinks the visible share of the grid to match. Example: factor 2 from
// 100 gives 50. The horizontal bar keeps its position. The vertical bar goes to its maximum, 100 −
// 50, which the vertical handler maps to HomeY, the grid's bottom. A share above 100 resets a bar
// to full. The two handlers then recompute the origin from the bars.
void TPrintForm::ZoomBy(double factor) {
  PreviewGraphics->View().Scale *= factor;
  Repaint();
  VisibleH /= factor;
  VisibleV /= factor;
  if (VisibleH > kFullRange)
    SetScroll(HorzScroll, 100, 0);
  else
    SetScroll(HorzScroll, static_cast<int>(VisibleH), HorzScroll->value());
  if (VisibleV > kFullRange)
    SetScroll(VertScroll, 100, 0);
  else
    SetScroll(VertScroll, static_cast<int>(VisibleV), static_cast<int>(kFullRange - VisibleV));
  HorzScrollChange();
  VertScrollChange();
  Repaint();
}

// Maps the bar to an origin: HomeX + grid width × value / (100 − visible). Example: with visible
// 50 and value 25, the origin moves half the grid width right of HomeX. With the whole grid
// visible, the origin stays at HomeX and the bar returns to 0.
void TPrintForm::HorzScrollChange() {
  const double x = kFullRange - VisibleH;
  GraphicsTabData& view = PreviewGraphics->View();
  if (x <= 0.0) {
    view.OriginX = HomeX;
    const QSignalBlocker quiet(HorzScroll);
    HorzScroll->setValue(0);
  } else {
    view.OriginX = HomeX + (GridRight - GridLeft) * HorzScroll->value() / x;
  }
  Repaint();
}

void TPrintForm::VertScrollChange() {
  const double x = kFullRange - VisibleV;
  GraphicsTabData& view = PreviewGraphics->View();
  if (x <= 0.0) {
    view.OriginY = HomeY;
    const QSignalBlocker quiet(VertScroll);
    VertScroll->setValue(0);
  } else {
    // Position 0 is the top of the range.
    view.OriginY = HomeY + (GridTop - GridBottom) * (x - VertScroll->value()) / x;
  }
  Repaint();
}

// === Scale =====================================================================================

void TPrintForm::CheckOnly(QRadioButton* chosen) {
  for (QRadioButton* radio : {Radio100, Radio50, Radio25, RadioFit, RadioScale})
    radio->setChecked(radio == chosen);
}

// Applies a fixed print scale, re-tiles the pages and fits the new grid in the preview.
void TPrintForm::FixedScale(QRadioButton* chosen, PrintScaleChoice choice, double printScale) {
  CheckOnly(chosen);
  Scale->setEnabled(false);
  Choice = choice;
  PreviewGraphics->PrintScale = printScale;
  ComputePageGrid();
  ZoomAllClick();
  Repaint();
}

// Chooses the print scale at which the region fits on one page. The usable page size is read with
// PrintScale at 1. Example: a region 30 wide and 10 high on a usable page 10 by 8 gives rx 3 and
// ry 1.25, so PrintScale is 3 × 1.1 = 3.3. An empty region gives s 1, and so 1.1.
void TPrintForm::RadioFitClick() {
  CheckOnly(RadioFit);
  Scale->setEnabled(false);
  Choice = PrintScaleChoice::Fit;
  PreviewGraphics->PrintScale = 1.0;
  const double w1 = UsablePageWidth(*PreviewGraphics);
  const double h1 = UsablePageHeight(*PreviewGraphics);
  const double rx = w1 > 0.0 ? (ExtentRight - ExtentLeft) / w1 : 0.0;
  const double ry = h1 > 0.0 ? (ExtentTop - ExtentBottom) / h1 : 0.0;
  double s = rx > ry ? rx : ry;
  if (NearlyEqual(s, 0.0, 0)) s = 1.0;
  // The region fills at most 1 / 1.1 of the page in its tighter direction.
  PreviewGraphics->PrintScale = s * 1.1;
  ComputePageGrid();
  ZoomAllClick();
  Repaint();
}

// The fit comes first, and ScaleExit then applies the percentage already in the box.
void TPrintForm::RadioScaleClick() {
  CheckOnly(RadioScale);
  Scale->setEnabled(true);
  Choice = PrintScaleChoice::Typed;
  ZoomAllClick();
  ScaleExit();
}

// Turns the typed percentage into a print scale of 100 / percent. Example: "50" gives x = 0.5 and
// PrintScale 2, and "200" gives 0.5. Text that is unreadable or out of range leaves the scale as
// it was.
void TPrintForm::ScaleExit() {
  double v = 0.0;
  if (!ReadTypedNumber(FromQt(Scale->text()), v)) return;
  const double x = v * 0.01;
  // 0 would divide by zero, and a negative scale turns the pages inside out.
  if (!(x > 0.0) || x > kMaxTypedScale) return;
  PreviewGraphics->PrintScale = 1.0 / x;
  ComputePageGrid();
  ZoomAllClick();
  Repaint();
}

// === Pages =====================================================================================

void TPrintForm::PaintBoxMouseMove(int x, int y) {
  MouseX = x;
  MouseY = y;
}

// Finds the page under the last pointer position. The first column whose right edge c × w lies
// past the point is taken, then the first such row within it. The indices passed are relative to
// ColStart. Example: ColStart 0, w 10 and wx 15 skip c = 0 and c = 1 and stop at c = 2, giving
// column 1. A point left of or below the grid, or past its last column or row, toggles nothing.
void TPrintForm::PaintBoxClick() {
  double wx = 0.0;
  double wy = 0.0;
  PreviewGraphics->DeviceToWorld(MouseX, MouseY, wx, wy);
  if (wx < GridLeft || wy < GridBottom) return;
  const double w = UsablePageWidth(*PreviewGraphics);
  const double h = UsablePageHeight(*PreviewGraphics);
  for (double c = std::trunc(ColStart); c <= ColEnd; c += 1.0) {
    if (!(c * w > wx)) continue;
    for (double r = std::trunc(RowStart); r <= RowEnd; r += 1.0) {
      if (!(r * h > wy)) continue;
      TogglePage(static_cast<int>(c - ColStart - 1), static_cast<int>(r - RowStart - 1));
      Repaint();
      return;
    }
    return;
  }
}

// Clears every page pick and swaps in the Select All button.
void TPrintForm::SelectNoneButtonClick() {
  SelectAll(false);
  SelectNoneButton->hide();
  SelectAllButton->show();
  Repaint();
}

void TPrintForm::SelectAllButtonClick() {
  SelectAll(true);
  SelectAllButton->hide();
  SelectNoneButton->show();
  Repaint();
}

// === Offsets ===================================================================================

double TPrintForm::ReadOffset(const QLineEdit* edit) const {
  double value = 0.0;
  if (!ReadTypedNumber(FromQt(edit->text()), value)) return 0.0;
  return SystemObject ? SystemObject->ToInternalUnits(value, false) : value;
}

// Steps the offset by the Increment text. Example: "1" with "0.25" stepping up gives "1.25". If
// either text is unreadable, the offset is left as it is. The new text fires textChanged, which
// re-tiles the pages.
void TPrintForm::Step(QLineEdit* edit, bool up) {
  double value = 0.0;
  double increment = 0.0;
  if (!ReadTypedNumber(FromQt(edit->text()), value) ||
      !ReadTypedNumber(FromQt(Increment->text()), increment))
    return;
  edit->setText(ToQt(GeneralNumberText(up ? value + increment : value - increment)));
}

void TPrintForm::HorzOffsetChange() {
  if (Mode == 3) return;
  ComputePageGrid();
  ZoomAllClick();
  Repaint();
}

// Screens typed characters in the offset and increment edits and keeps the preview device sized
// with PaintBox.
bool TPrintForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      (watched == HorzOffset || watched == VertOffset || watched == Increment)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Backspace and the keys that type nothing (arrows, shortcuts) pass.
    if (key->key() == Qt::Key_Backspace || typed.isEmpty() || typed.at(0).isNull() ||
        typed.at(0).unicode() < 0x20 || typed.at(0).unicode() == 0x7f)
      return QDialog::eventFilter(watched, event);
    // The key is tried at the end of the text, wherever the cursor or selection lies. Example: "1"
    // plus "." reads as 1 and passes, while "1." plus "." fails and is dropped.
    const QString after = static_cast<QLineEdit*>(watched)->text() + typed;
    double value = 0.0;
    // Returning true consumes the key, so the edit never sees it.
    if (!ReadTypedNumber(FromQt(after), value)) return true;  // dropped
  } else if (event->type() == QEvent::Resize && watched == PaintBox && PreviewGraphics) {
    // The scale stays; the device height follows the box.
    PreviewGraphics->DeviceHeight = PaintBox->height();
    PreviewGraphics->DeviceWidth = PaintBox->width();
  } else if (event->type() == QEvent::Resize && watched == HorzScrollPanel) {
    // The bar stops short of the vertical bar's width plus one pixel, so the two do not overlap.
    HorzScroll->setGeometry(0, 0, std::max(0, HorzScrollPanel->width() - VertScroll->width() - 1),
                            HorzScrollPanel->height());
  }
  return QDialog::eventFilter(watched, event);
}

void TPrintForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The preview's final size is known only now.
  if (!shown_ && Mode != 3) {
    shown_ = true;
    PreviewGraphics->DeviceHeight = PaintBox->height();
    PreviewGraphics->DeviceWidth = PaintBox->width();
    ZoomAllClick();
  }
}

// === Printing ==================================================================================

void TPrintForm::RunPrint(bool byLayer) {
  // No page picked is nothing to print: no job is started, not even a blank sheet.
  if (SheetCount() == 0) {
    if (DialogService) DialogService->Inform(kNothingToPrint, "Vestrel");
    return;
  }
  QPrinter& printer = PrinterObject();
  // With nothing this drawing may print on (no printer, no file chosen for it, or a
  // file an earlier print wrote) the set-up comes first; a new paper tiles the
  // region anew, and the new pages are shown before they print.
  if (!PrinterReady(printer)) {
    bool gridChanged = false;
    if (!SetUpPrinter(&gridChanged) || gridChanged) return;
  }
  // A file that came under the PDF's name since the set-up (say while a failed print
  // was mended) is replaced only when the user agrees, as the set-up would ask.
  if (!MayReplacePdfFile(this, printer)) return;
  // The controls are read again, so the job prints what they show now.
  ReadControls();
  // The job, and a PDF's title, name the drawing printed.
  printer.setDocName(PrintDocumentName());
  try {
    // The job lives only inside the try block, so it is destroyed before PrintJobRun is called.
    PrinterJob job(&printer);
    if (byLayer)
      PrintByLayer(job);
    else
      Print(job);
  } catch (const std::exception& error) {
    // The form stays open; the drawing is as it was, and so is a PDF file (a print
    // to a file takes its name only when whole): it stays chosen for the print.
    ShowExceptionBox(error.what());
    return;
  }
  PrintJobRun(printer);
  done(mrOk);
}

void TPrintForm::PrintButtonClick() { RunPrint(false); }

void TPrintForm::PrintLayersButtonClick() { RunPrint(true); }

void TPrintForm::PrinterSetupButtonClick() { SetUpPrinter(nullptr); }

// Returns false when the set-up dialog is cancelled; at least 1 is passed as the sheet count. The
// page picks are put back only when all eight grid values match those from before the set-up.
// gridChanged may be null, as it is from the Printer Setup button.
bool TPrintForm::SetUpPrinter(bool* gridChanged) {
  if (!RunPrinterSetup(this, std::max(1, SheetCount()))) return false;
  // The new paper; the zoom stays. The pages picked stay too while the paper tiles
  // the region as before.
  const auto grid = [this] {
    return std::array<double, 8>{ColStart, ColEnd, RowStart, RowEnd,
                                 GridLeft, GridRight, GridBottom, GridTop};
  };
  const std::array<double, 8> before = grid();
  // The picks are copied before ComputePageGrid, so they can be restored when the tiling is
  // unchanged.
  const std::vector<unsigned char> picked = PageSelected;
  ComputePageGrid();
  const bool same = before == grid();
  if (same) PageSelected = picked;
  if (gridChanged) *gridChanged = !same;
  Repaint();
  return true;
}

void TPrintForm::done(int result) {
  // Every way out takes the centring shift back.
  RestoreDrawing();
  QDialog::done(result);
}
