// The main window's status bar: its panels and boxes, the owner-drawn items of the
// colour, fill, line and layer boxes, and the handlers through which the user sets
// the drawing's current colour, fill, line style, width and layer, the marker
// mode, the input device and the snap mode.
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <algorithm>
#include <functional>

#include "core/dialog_abs.h"
#include "core/snap_type.h"
#include "core/system_abstract.h"
#include "core/win_tab.h"
#include "foundation/text_helpers.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "ui/components.h"
#include "ui/graphics_imp.h"
#include "ui/main_window.h"
#include "ui/owner_draw_combo.h"
#include "ui/qt_text.h"
#include "ui/translated_format.h"

namespace {

// The status bar's fixed height in pixels. BuildStatusPanel applies it with setFixedHeight, so the
// row never grows or shrinks vertically.
constexpr int kStatusPanelHeight = 59;

// Calls its action for the mouse events of the objects it watches.
class MouseHook : public QObject {
 public:
  // The hook is parented to the form, not to the widget it watches, so it is deleted with the
  // form. An empty onMove is simply never called.
  MouseHook(QObject* parent, std::function<void()> onClick, std::function<void()> onMove = {})
      : QObject(parent), onClick_(std::move(onClick)), onMove_(std::move(onMove)) {}

 protected:
  // Any button's release counts as a click. Enter is handled like a move, so the hint is refreshed
  // as soon as the cursor arrives. The event is always passed on, so the watched widget still
  // handles it itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && onClick_) onClick_();
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) && onMove_)
      onMove_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onClick_;
  std::function<void()> onMove_;
};

// Keeps the status row at least as wide as its panels' present widths (the last
// panel, which takes the rest, at its least), however narrow its parent lays it
// out. A narrow window then cuts the row off at the right instead of squeezing
// its panels, so a panel is only ever as narrow as the user or the stored layout
// made it, and that is the width the layout stores.
class KeepPanelWidths : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Visible panels add their present width (at least their minimum), the last adds only its
  // minimum, and each panel after the first adds one handle. Example: panels 70 and 77, a last
  // minimum of 160 and handles of 3 give 70+80+163 = 313. A 300-wide resize is swallowed and the
  // row is resized to 313; that second resize passes, since 313 is not below least.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Resize) return false;
    auto* row = static_cast<QSplitter*>(watched);
    int least = 0;
    for (int i = 0; i < row->count(); ++i) {
      const QWidget* panel = row->widget(i);
      if (panel->isHidden()) continue;
      const bool last = i + 1 == row->count();
      least += last ? panel->minimumWidth() : std::max(panel->width(), panel->minimumWidth());
      if (i > 0) least += row->handleWidth();
    }
    if (row->width() >= least) return false;
    row->resize(least, row->height());
    return true;
  }
};

// Wraps the global system object, which may be null. Every handler below checks it before use.
SystemAbstract* System() { return SystemObject; }

// With no screen graphics yet, the background counts as white.
bool WhiteBackground() {
  const AbstractGraphics* screen = GetScreenGraphics();
  return !screen || screen->BackgroundWhite;
}

// What a colour shows as on the screen: white as black on a white background,
// black as white on a black one.
DrawColor Visible(const DrawColor& color) {
  // With no screen graphics, the colour is drawn as it is.
  if (const AbstractGraphics* screen = GetScreenGraphics()) return screen->VisibleColor(color);
  return color;
}

// Only the three channels are compared; other members of DrawColor, such as UseLayer, play no
// part.
bool SameRgb(const DrawColor& a, const DrawColor& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

// The drawing's current colour, the current layer's for a use-layer colour.
DrawColor CurrentColor() {
  // With no drawing open, the swatches are drawn in black.
  const DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (!drawing) return ColorFromName("BLACK");
  return drawing->Color.UseLayer ? drawing->Layer(drawing->CurrentLayer).color : drawing->Color;
}

// The outline colour: black on a white background, white on a black one. WindowColor is its
// opposite and is used to fill the item.
QColor ContrastColor() { return WhiteBackground() ? Qt::black : Qt::white; }

QColor WindowColor() { return WhiteBackground() ? Qt::white : Qt::black; }

// The handlers are connected without a sender, so a null sender falls back to the form's own box.
int ItemIndex(QComboBox* sender, QComboBox* own) { return (sender ? sender : own)->currentIndex(); }

// A panel of the status row at its designed width; the user may narrow it to its
// least width with the splitter beside it.
Panel* NewStatusPanel(QSplitter* row, const char* name, const char* caption, int width,
                      int least, QWidget* control) {
  // The least width is set before the designed width. The control is reparented into the panel
  // with zero margins so that it fills it; a null control, as for the colour panel, leaves the
  // panel bare.
  auto* panel = new Panel(row);
  panel->setObjectName(name);
  panel->setAccessibleName(caption);
  panel->setMinimumWidth(least);
  panel->SetPanelWidth(width);
  if (control) {
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    control->setParent(panel);
    layout->addWidget(control);
  }
  row->addWidget(panel);
  return panel;
}

// The box has no parent until NewStatusPanel puts it into its panel.
OwnerDrawCombo* NewOwnerDrawCombo(const char* name, const QStringList& items, int shown) {
  auto* combo = new OwnerDrawCombo;
  combo->setObjectName(name);
  combo->addItems(items);
  combo->setMaxVisibleItems(shown);
  return combo;
}

QComboBox* NewPlainCombo(const char* name, const QStringList& items, int shown = 10) {
  auto* combo = new QComboBox;
  combo->setObjectName(name);
  combo->addItems(items);
  combo->setMaxVisibleItems(shown);
  return combo;
}

QLabel* NewStatusLabel(const char* name, const char* hint) {
  auto* label = new QLabel;
  label->setObjectName(name);
  if (hint) label->setToolTip(hint);
  return label;
}

}  // namespace

// The boxes and labels are made first because each panel takes its control when it is made.
// Handles can be named only after all panels are added, since a splitter has one handle per
// widget.
void TForm1::BuildStatusPanel() {
  StatusPanel = new Panel(this);
  StatusPanel->setObjectName("StatusPanel");
  StatusPanel->setFixedHeight(kStatusPanelHeight);
  // The panels keep their widths, so in a narrow window the row is cut off at the
  // right rather than setting the window's least width.
  StatusPanel->setMinimumWidth(1);
  // Fills the bar with a fixed light grey rather than the style's window colour.
  StatusPanel->setAutoFillBackground(true);
  StatusPanel->setPalette(QPalette(QColor(212, 208, 200)));
  auto* outer = new QHBoxLayout(StatusPanel);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* row = new QSplitter(Qt::Horizontal, StatusPanel);
  row->setObjectName("StatusSplit");
  // Dragging a splitter stops at a panel's minimum width instead of collapsing the panel to
  // nothing.
  row->setChildrenCollapsible(false);
  row->setHandleWidth(3);
  // The filter is parented to the row, so it lives exactly as long as the splitter it watches.
  row->installEventFilter(new KeepPanelWidths(row));
  outer->addWidget(row);

  ModeCombo = NewPlainCombo("ModeCombo", {"Draw", "Marker"});
  DigitCombo = NewPlainCombo("DigitCombo", {"Mouse", "Digitizer"});
  FillCombo = NewOwnerDrawCombo("FillCombo",
                                {"EMPTY_FILL", "SOLID_FILL", "LINE_FILL", "LTSLASH_FILL",
                                 "SLASH_FILL", "BKSLASH_FILL", "LTBKSLASH_FILL", "HATCH_FILL",
                                 "PICTURE"},
                                9);
  LineCombo = NewOwnerDrawCombo("LineCombo", {"1", "2", "3", "4", "5"}, 5);
  WidthCombo = NewPlainCombo("WidthCombo", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 10);
  LayerCombo = NewOwnerDrawCombo("LayerCombo", {}, 24);
  SnapCombo = NewPlainCombo("SnapCombo",
                            {"SNAP OFF", "GRID", "END-POINT", "NEAREST", "ORTHO", "MID-POINT",
                             "INTERSECTION", "OFFSET", "MEASURED DISTANCE"},
                            9);
  FontCombo = NewPlainCombo("FontCombo", {"Vestrel"});
  FontCombo->model()->sort(0);
  MouseText = NewStatusLabel("MouseText", "Mouse Coordinates");
  YardText = NewStatusLabel("YardText", "Estimated Yardage");
  // The command label gets no fixed hint; CommandEditMouseMove writes one each time the cursor
  // moves over it.
  CommandEdit = NewStatusLabel("CommandEdit", nullptr);

  NewStatusPanel(row, "ModePanel", "Mode", 70, 40, ModeCombo);
  NewStatusPanel(row, "DigitPanel", "Digitizer", 77, 20, DigitCombo);
  ColorPanel = NewStatusPanel(row, "ColorPanel", "Color", 40, 20, nullptr);
  ColorPanel->setFrameShape(QFrame::Panel);
  ColorPanel->setFrameShadow(QFrame::Sunken);
  ColorPanel->setAutoFillBackground(true);
  NewStatusPanel(row, "FillPanel", "Fill Style", 50, 30, FillCombo);
  NewStatusPanel(row, "LinePanel", "Line Style", 50, 30, LineCombo);
  NewStatusPanel(row, "LineWidthPanel", "Line Width", 49, 20, WidthCombo);
  NewStatusPanel(row, "LayerPanel", "Layer", 160, 40, LayerCombo);
  // The coordinate and yardage boxes fit their longest likely values whole, in
  // either unit: a position a kilometre off either way, a marker of 9999 yards.
  const QFontMetrics metrics(MouseText->font());
  // Example: if the wider of the two texts measures 150 pixels, the panel is 158 wide; the box is
  // never narrower than 108.
  const int mouseWidth = std::max({100, metrics.horizontalAdvance(" -99999.99, -99999.99 in "),
                                   metrics.horizontalAdvance(" -99999.99, -99999.99 cm ")}) + 8;
  NewStatusPanel(row, "MousePanel", "Mouse", mouseWidth, 20, MouseText);
  NewStatusPanel(row, "SnapPanel", "Snap Mode", 130, 30, SnapCombo);
  const int yardWidth = std::max(metrics.horizontalAdvance("9999.99 yards"),
                                 metrics.horizontalAdvance("9999.99 meters")) + 8;
  NewStatusPanel(row, "YardPanel", "Yardage", yardWidth, 20, YardText);
  NewStatusPanel(row, "FontPanel", "Font", 100, 30, FontCombo);
  // A least width equal to the designed width means the user cannot narrow the command panel; it
  // only grows.
  Panel* commandPanel = NewStatusPanel(row, "CommandPanel", "", 160, 160, CommandEdit);
  commandPanel->setFrameShape(QFrame::Panel);
  commandPanel->setFrameShadow(QFrame::Sunken);
  commandPanel->layout()->setContentsMargins(4, 0, 4, 0);
  // Each panel is followed by its splitter; the command panel takes the rest.
  static const char* const kSplits[] = {"ModeSplit",  "DigitSplit",     "ColorSplit",
                                        "FillSplit",  "LineSplit",      "LineWidthSplit",
                                        "LayerSplit", "MouseSplit",     "SnapSplit",
                                        "YardSplit",  "FontSplit"};
  // Handle 0, before the first panel, is never shown, so the names start at handle 1. The eleven
  // names cover the gaps between the twelve panels, each name belonging to the panel on its left.
  for (int i = 0; i < static_cast<int>(std::size(kSplits)); ++i)
    row->handle(i + 1)->setObjectName(kSplits[i]);
  // Only the last panel stretches, so extra window width all goes to the command panel and the
  // others keep their widths.
  for (int i = 0; i + 1 < row->count(); ++i) row->setStretchFactor(i, 0);
  row->setStretchFactor(row->count() - 1, 1);

  for (QComboBox* combo : {static_cast<QComboBox*>(FillCombo), static_cast<QComboBox*>(LineCombo),
                           static_cast<QComboBox*>(LayerCombo), WidthCombo, SnapCombo, ModeCombo,
                           DigitCombo, FontCombo}) {
    // Click focus keeps Tab from landing in a box while the user types commands.
    combo->setFocusPolicy(Qt::ClickFocus);
    // Keys typed into a box belong to the command line.
    combo->installEventFilter(this);
  }
  using State = QStyle::State;
  FillCombo->OnDrawItem = [this](QComboBox* c, QPainter& p, int i, State s, const QRect& r) {
    FillComboDrawItem(c, p, i, s, r);
  };
  LineCombo->OnDrawItem = [this](QComboBox* c, QPainter& p, int i, State s, const QRect& r) {
    LineComboDrawItem(c, p, i, s, r);
  };
  LayerCombo->OnDrawItem = [this](QComboBox* c, QPainter& p, int i, State s, const QRect& r) {
    LayerComboDrawItem(c, p, i, s, r);
  };

  // activated fires only when the user picks an item, not when code sets the index, so the toolbar
  // refreshes these handlers trigger do not call them again.
  connect(ModeCombo, &QComboBox::activated, this, [this] { ModeComboChange(); });
  connect(DigitCombo, &QComboBox::activated, this, [this] { DigitComboChange(); });
  connect(FillCombo, &QComboBox::activated, this, [this] { FillComboChange(); });
  connect(LineCombo, &QComboBox::activated, this, [this] { LineComboChange(); });
  connect(WidthCombo, &QComboBox::activated, this, [this] { WidthComboChange(); });
  connect(LayerCombo, &QComboBox::activated, this, [this] { LayerComboChange(); });
  connect(SnapCombo, &QComboBox::activated, this, [this] { SnapComboChange(); });
  connect(FontCombo, &QComboBox::activated, this, [this] { FontComboChange(); });
  ColorPanel->installEventFilter(new MouseHook(this, [this] { ColorPanelClick(); }));
  MouseText->installEventFilter(new MouseHook(this, [this] { MouseEditClick(); }));
  YardText->installEventFilter(new MouseHook(this, [this] { YardTextClick(); }));
  // Without mouse tracking, moves with no button held would never reach the hook, and the hint
  // would update only on Enter.
  CommandEdit->setMouseTracking(true);
  CommandEdit->installEventFilter(
      new MouseHook(this, [this] { CommandEditChange(); }, [this] { CommandEditMouseMove(); }));
}

// === Owner-drawn items =======================================================================

void TForm1::ColorComboDrawItem(QComboBox*, QPainter& canvas, int index, QStyle::State,
                                const QRect& rect) {
  // Item 0 stands for the use-layer colour and shows the current layer's colour; with no drawing
  // open it shows black.
  DrawColor color = ColorFromIndex(index);
  if (index == 0) {
    const DrawingData* drawing = SystemAbstract::CurrentDrawing();
    color = drawing ? drawing->Layer(drawing->CurrentLayer).color : ColorFromName("BLACK");
  }
  canvas.setBrush(ToQColor(Visible(color)));
  canvas.setPen(ContrastColor());
  // Shrinking by one pixel keeps the outline's right and bottom edges inside the item's rectangle.
  canvas.drawRect(rect.adjusted(0, 0, -1, -1));
}

void TForm1::FillComboDrawItem(QComboBox*, QPainter& canvas, int index, QStyle::State,
                               const QRect& rect) {
  // The item is first filled with the window colour, so a hatch drawn over it shows its gaps in
  // that colour rather than in whatever was painted before.
  canvas.setPen(ContrastColor());
  canvas.setBrush(WindowColor());
  canvas.drawRect(rect.adjusted(0, 0, -1, -1));
  // The box's own patterns: 0 clear, 1 solid, then the hatches in the order of
  // its items (8, the picture, shows solid).
  static const Qt::BrushStyle kStyles[] = {Qt::NoBrush,      Qt::SolidPattern, Qt::BDiagPattern,
                                           Qt::CrossPattern, Qt::DiagCrossPattern,
                                           Qt::FDiagPattern, Qt::HorPattern, Qt::VerPattern,
                                           Qt::SolidPattern};
  // Example: item 2 is drawn with BDiagPattern and item 8 with a solid fill. An index of -1 or 9
  // gets NoBrush, so only the outline and background show.
  const Qt::BrushStyle style = index >= 0 && index < 9 ? kStyles[index] : Qt::NoBrush;
  canvas.setBrush(QBrush(ToQColor(Visible(CurrentColor())), style));
  canvas.drawRect(rect.adjusted(0, 0, -1, -1));
}

void TForm1::LineComboDrawItem(QComboBox*, QPainter& canvas, int index, QStyle::State,
                               const QRect& rect) {
  canvas.setBrush(WindowColor());
  canvas.setPen(ContrastColor());
  canvas.drawRect(rect.adjusted(0, 0, -1, -1));
  // The line's pen takes its dash pattern from the item index and its colour from the current
  // colour as it shows on screen.
  QPen pen(ToQColor(Visible(CurrentColor())));
  pen.setStyle(LinePenStyle(index));
  canvas.setPen(pen);
  // Example: a rectangle from top 10 to bottom 25 puts the line at y = 17.
  const int y = (rect.top() + rect.bottom()) / 2;
  canvas.drawLine(rect.right(), y, rect.left(), y);
}

void TForm1::LayerComboDrawItem(QComboBox* combo, QPainter& canvas, int index, QStyle::State,
                                const QRect& rect) {
  // The background is filled first, so with no drawing or an index outside the layers the item is
  // left blank.
  canvas.fillRect(rect, combo->palette().color(QPalette::Base));
  const DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (!drawing || index < 0 || index >= kLayerCount) return;
  const int h = combo->height();
  // Example: a combo 24 pixels high gives d = 3, a square about 18 pixels wide inset 3 pixels from
  // the item's right, top and bottom edges.
  const int d = h / 8;
  const QRect swatch(QPoint(rect.right() - h + d, rect.top() + d),
                     QPoint(rect.right() - d, rect.bottom() - d));
  DrawColor color = drawing->Layer(index).color;
  // Pure white and pure black layers are both drawn in the screen's foreground colour, or in black
  // when there are no screen graphics.
  if (SameRgb(color, ColorFromName("WHITE")) || SameRgb(color, ColorFromName("BLACK"))) {
    const AbstractGraphics* screen = GetScreenGraphics();
    color = screen ? screen->ForegroundColor() : ColorFromName("BLACK");
  }
  canvas.setBrush(ToQColor(color));
  canvas.setPen(Qt::black);
  canvas.drawRect(swatch);
  canvas.setPen(Qt::black);
  canvas.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                  ToQt(drawing->Layer(index).name));
}

// === Changes =================================================================================

void TForm1::ModeComboChange(QComboBox* sender) {
  if (System()) {
    // Any item other than the first ("Draw") turns marker mode on. The drawing is repainted
    // because the mode changes what it shows.
    System()->SetMarkerMode(ItemIndex(sender, ModeCombo) != 0, false);
    System()->RefreshToolbar(true);
    System()->InvalidateDrawing();
  }
  // Most handlers end by giving focus back to the form, so keys typed next go to the command line
  // and not to the box.
  setFocus();
}

void TForm1::DigitComboChange(QComboBox* sender) {
  if (System()) {
    const bool relative = WinTab && WinTab->RelativeMode();
    // Item 1 means relative (digitizer) mode. The mode is toggled only when the choice differs
    // from the tablet's present mode; with no tablet the present mode counts as mouse, so choosing
    // "Digitizer" toggles.
    if (ItemIndex(sender, DigitCombo) != (relative ? 1 : 0)) System()->ToggleDigitizerMode();
    System()->RefreshToolbar(false);
  }
  setFocus();
}

void TForm1::ColorPanelClick() {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (System() && DialogService && drawing) {
    // The colour returned by the dialog replaces the drawing's current colour.
    drawing->Color = DialogService->AskColor(drawing->Color, true);
    System()->RefreshToolbar(true);
  }
  setFocus();
}

void TForm1::FillComboChange(QComboBox* sender) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (System() && drawing) {
    // The item index is cast directly to a fill pattern, so the box's item order must match the
    // pattern values.
    drawing->SetFillPattern(PatternType(ItemIndex(sender, FillCombo)));
    System()->RefreshToolbar(true);
  }
  setFocus();
}

void TForm1::LineComboChange(QComboBox* sender) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (System() && drawing) {
    // The line style is the item index, 0 to 4.
    drawing->LineStyle = ItemIndex(sender, LineCombo);
    System()->RefreshToolbar(true);
  }
  setFocus();
}

void TForm1::WidthComboChange(QComboBox* sender) {
  if (DrawingData* drawing = SystemAbstract::CurrentDrawing())
    drawing->LineWidth = ItemIndex(sender, WidthCombo) + 1;
  setFocus();
}

void TForm1::LayerComboChange(QComboBox* sender) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  const int index = ItemIndex(sender, LayerCombo);
  // The layer box can be empty, which gives index -1; this and any index beyond the layers leave
  // the current layer unchanged.
  if (System() && drawing && index >= 0 && index < kLayerCount) {
    drawing->CurrentLayer = index;
    System()->RefreshToolbar(true);
    System()->InvalidateDrawing();
  }
  setFocus();
}

void TForm1::SnapComboChange(QComboBox* sender) {
  if (SystemAbstract* s = System()) {
    // The old mode's destructor takes its marker off the screen first.
    s->Snap.reset();
    // Snap kinds are numbered from 1, one above the item index: "SNAP OFF" (index 0) asks for kind
    // 1 and "GRID" for kind 2. A null result leaves no snap mode and prints no status.
    s->Snap = s->CreateSnap(ItemIndex(sender, SnapCombo) + 1, true);
    if (s->Snap) {
      // The leading blank is trimmed away, so the status reads "*Snap to <name>* -".
      const AnsiString text = TrimText(" *Snap to " + s->Snap->Name() + "* -");
      s->PrintStatus("%s", text.c_str());
    }
    s->RefreshToolbar(false);
  }
  setFocus();
}

void TForm1::FontComboChange(QComboBox*) {
  // The choice is not applied; the user is only told that just the one font is shown.
  if (DialogService)
    DialogService->Inform("Only the Vestrel font is displayed at this time", "Font");
}

void TForm1::MouseEditClick() {
  // Clicking the coordinates asks for the units, and clicking the yardage asks for the fabric
  // width.
  if (System()) System()->AskUnits();
}

void TForm1::YardTextClick() {
  if (System()) System()->AskFabricWidth();
}

void TForm1::CommandEditChange() {
  // A click reruns the command whose text the label shows, but only when no command is running.
  if (System() && !System()->CurrentCommand())
    System()->RunCommand(FromQt(CommandEdit->text()), false);
}

// The hint names the running command, or invites a repeat of the last one by its localised name
// when it has one. With no last command it reads "Command". When the last command's name is no
// longer found, the previous hint is kept.
void TForm1::CommandEditMouseMove() {
  SystemAbstract* s = System();
  if (!s) return;
  AnsiString hint;
  if (s->CurrentCommand()) {
    hint = FormatTranslated("Currently running command %s", FromQt(CommandEdit->text()).c_str());
  } else if (s->LastCommandName.empty()) {
    hint = s->Translate("Command");
  } else if (TFunction* command = s->FindCommand(s->LastCommandName)) {
    const AnsiString& name = command->NameLang.empty() ? command->Name : command->NameLang;
    hint = FormatTranslated("Click to repeat last command (%s)", name.c_str());
  } else {
    return;  // the hint stays as it was
  }
  CommandEdit->setToolTip(ToQt(hint));
}
