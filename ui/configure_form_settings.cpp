// The configuration form's settings pages: "Program Settings", "Marker" and
// "Digitizer". Each control shows one live value and writes it back at once (number
// edits when editing ends); the marker sizes and texts and the tablet calibration
// wait for the apply step. Lengths are shown in the display unit and kept in inches.
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/dialog_abs.h"
#include "core/win_tab.h"
#include "foundation/collation.h"
#include "foundation/file_helpers.h"
#include "foundation/folder_iteration.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/graphics.h"
#include "model/tolerance.h"
#include "model/undo_store.h"
#include "model/xarc.h"
#include "ui/components.h"
#include "ui/config_digitizer.h"
#include "ui/configure_form.h"
#include "ui/configure_form_parts.h"
#include "ui/main_window.h"
#include "ui/owner_draw_combo.h"
#include "ui/painted_box.h"
#include "ui/recent_files.h"

using namespace configure;

namespace {

// Every drawing lookup in this file goes through here. Callers check for null, so each action does
// nothing to the drawing when no drawing is open.
DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

// Converts an inch length for display. With no system object the inch value is shown unchanged, so
// the edits still fill before the system exists.
double ToDisplay(double inches) { return System() ? System()->ToDisplayUnits(inches, false) : inches; }
// The inverse of ToDisplay, applied to typed lengths before they are stored. With no system object
// the typed value is taken as inches.
double ToInches(double value) { return System() ? System()->ToInternalUnits(value, false) : value; }

// A typed whole number: the fraction dropped, held to the range of int.
int WholeNumber(const QLineEdit* edit) {
  // std::trunc drops the fraction toward zero, so "3.9" gives 3 and "-3.9" gives -3.
  const double value = std::trunc(EditNumber(edit));
  // A NaN would make the clamp and the int cast meaningless, so text that reads as NaN yields 0.
  if (std::isnan(value)) return 0;
  // Values beyond int are held at its ends before the cast, so "1e20" gives INT_MAX instead of an
  // out-of-range conversion.
  return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Only red, green and blue are compared; any other member of DrawColor plays no part in the match.
bool SameRgb(const DrawColor& a, const DrawColor& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

// The owner-drawn combos paint their items through the main window's draw callbacks, which are set
// at the end of BuildSettingsPage.
OwnerDrawCombo* NewOwnerDrawCombo(QWidget* parent, const char* name, const QStringList& items) {
  auto* combo = Named(new OwnerDrawCombo(parent), name);
  combo->addItems(items);
  // The popup is sized to show every item without scrolling, for example 8 rows for the fill
  // patterns. A combo created empty, such as the layer combo filled later by FormCreate, gets 24
  // rows.
  combo->setMaxVisibleItems(items.isEmpty() ? 24 : static_cast<int>(items.size()));
  return combo;
}

// The same as NewOwnerDrawCombo but with Qt's own painting and the default popup height;
// `advanced` tags it for the Advanced view.
QComboBox* NewCombo(QWidget* parent, const char* name, const QStringList& items, bool advanced = false) {
  auto* combo = Named(new QComboBox(parent), name, advanced);
  combo->addItems(items);
  return combo;
}

// The main window's font names in its order, with the entry at `selected`.
void CopyFonts(QComboBox* target, int selected) {
  // The target is cleared first so repeated calls do not stack duplicate names. Without a main
  // window it stays empty.
  target->clear();
  if (!Form1) return;
  for (int i = 0; i < Form1->FontCombo->count(); ++i) target->addItem(Form1->FontCombo->itemText(i));
  // A `selected` of -1 leaves no entry current.
  target->setCurrentIndex(selected);
}

int FontIndex(const AnsiString& name) {
  // Exact match only, so a name differing in case is not found. Returns -1 when not found or when
  // there is no main window.
  return Form1 ? Form1->FontCombo->findText(ToQt(name), Qt::MatchExactly) : -1;
}

}  // namespace

// === Building the pages ========================================================================

QWidget* TConfigureForm::BuildSettingsPage() {
  // The object names given here are how the form base and the text dump find each control, so
  // renaming one breaks those lookups.
  auto* page = Named(new QWidget, "DefaultsPage");
  auto* columns = new QHBoxLayout(page);

  // Left column: what new objects take, the grid, layer, snap, units and fabric width.
  auto* left = new QVBoxLayout;
  QGroupBox* draw = NewGroup(page, "DrawSettingsBox", "Draw Settings:");
  auto* drawForm = new QFormLayout(draw);
  // A painted swatch rather than a button: it shows the drawing's current color and opens the
  // color dialog on click.
  ColorPanel = Named(new PaintedBox(draw), "ColorPanel");
  ColorPanel->setMinimumSize(110, 22);
  ColorPanel->OnPaint = [this](QPainter& painter, const QRect& rect) {
    // SampleColor swaps a color that would vanish on the background, so the swatch stays visible.
    const DrawColor color = SampleColor();
    painter.fillRect(rect, QColor(color.Red, color.Green, color.Blue));
    // The caption is drawn in the inverted color for contrast. For example, red (255,0,0) gets
    // cyan (0,255,255) text.
    painter.setPen(QColor(255 - color.Red, 255 - color.Green, 255 - color.Blue));
    // The caption is read at paint time, so setting the accessible name after this lambda still
    // shows it.
    painter.drawText(rect, Qt::AlignCenter, ColorPanel->accessibleName());
    painter.setPen(Qt::darkGray);
    // The rectangle is shrunk by one pixel on the right and bottom so the border lies inside the
    // widget.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  };
  ColorPanel->setAccessibleName("Change Color");
  ColorPanel->OnClick = [this] { ColorPanelClick(); };
  // The item order is the PatternType order: ConnectSettings casts the chosen index straight to
  // PatternType.
  ConfigFillCombo = NewOwnerDrawCombo(draw, "ConfigFillCombo",
                                      {"EMPTY_FILL", "SOLID_FILL", "LINE_FILL", "LTSLASH_FILL", "SLASH_FILL",
                                       "BKSLASH_FILL", "LTBKSLASH_FILL", "HATCH_FILL"});
  FontCombo = NewCombo(draw, "FontCombo", {});
  // Index i means width i+1; FormCreate selects LineWidth - 1.
  ConfigWidthCombo = NewCombo(draw, "ConfigWidthCombo", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
  // The item index is the drawing's LineStyle, both when shown and when chosen.
  ConfigLineCombo = NewOwnerDrawCombo(draw, "ConfigLineCombo", {"1", "2", "3", "4", "5"});
  drawForm->addRow(NewLabel(draw, "LineColorLabel", "Line Color:"), ColorPanel);
  drawForm->addRow(NewLabel(draw, "FillPatternLabel", "Fill Pattern:"), ConfigFillCombo);
  drawForm->addRow(NewLabel(draw, "CurrentFontLabel", "Current Font:"), FontCombo);
  drawForm->addRow(NewLabel(draw, "LineWidthLabel", "Line Width:"), ConfigWidthCombo);
  drawForm->addRow(NewLabel(draw, "LineStyleLabel", "Line Style:"), ConfigLineCombo);
  left->addWidget(draw);

  QGroupBox* grid = NewGroup(page, "AlignmentGridBox", "Alignment Grid:");
  auto* gridRow = new QHBoxLayout(grid);
  Grid = NewCheck(grid, "Grid", "Grid On");
  GridSpacing = NewEdit(grid, "GridSpacing");
  gridRow->addWidget(Grid);
  gridRow->addWidget(GridSpacing);
  left->addWidget(grid);

  auto* other = new QFormLayout;
  ConfigLayerCombo = NewOwnerDrawCombo(page, "ConfigLayerCombo", {});
  // The index is the snap mode's Id() minus 1, as FormCreate selects it. The main window's
  // SnapComboChange reads the chosen index.
  ConfigSnapCombo = NewCombo(page, "ConfigSnapCombo",
                             {"Snap Off", "Grid", "EndPoint", "Nearest", "Ortho", "MidPoint", "Intersection",
                              "Offset", "Measured Distance"});
  // The index is stored as the system's Units; ConfigUnitComboChange writes it and refills every
  // length edit.
  ConfigUnitCombo = NewCombo(page, "ConfigUnitCombo",
                             {"Inches, no fractions", "Inches", "Feet & Inches", "Meters", "Centimeters"});
  // Fabric width, shown in display units and stored in inches as the drawing's YardageUnit.
  BoltEdit = NewEdit(page, "BoltEdit");
  other->addRow(NewLabel(page, "ActiveLayerLabel", "Active Layer:"), ConfigLayerCombo);
  other->addRow(NewLabel(page, "SnapModeLabel", "Snap Mode:"), ConfigSnapCombo);
  other->addRow(NewLabel(page, "UnitsLabel", "Dimension Units:"), ConfigUnitCombo);
  other->addRow(NewLabel(page, "FabricWidthLabel", "Fabric Width:"), BoltEdit);
  left->addLayout(other);
  left->addStretch(1);
  columns->addLayout(left);

  // Middle column: the display and dialog switches.
  auto* middle = new QVBoxLayout;
  PageGrid = NewCheck(page, "PageGrid", "Show Page Grid");
  ShowYardage = NewCheck(page, "ShowYardage", "Show Yardage Grid");
  ShowIdObject = NewCheck(page, "ShowIdObject", "Show Id Object Panel");
  ShowVertices = NewCheck(page, "ShowVertices", "Show Vertices");
  SelectFileOnStart = NewCheck(page, "SelectFileOnStart", "Show Start Form");
  QuickMenus = NewCheck(page, "QuickMenus", "Use Right Mouse Menu");
  // From here the third argument is true: these checks are tagged for the Advanced view only.
  GlobalFileTab = NewCheck(page, "GlobalFileTab", "Show Shared Files Tab", true);
  ShowFilePath = NewCheck(page, "ShowFilePath", "Show Explorer Tree", true);
  VRFileSystem = NewCheck(page, "VRFileSystem", "Use Windows Browser", true);
  OffsetLines = NewCheck(page, "OffsetLines", "Use Offset Lines for Offset", true);
  WhiteBackground = NewCheck(page, "WhiteBackground", "Use White Background", true);
  AddArrowForm = NewCheck(page, "AddArrowForm", "Show Edit Arrow Form", true);
  // The checks stack in this order in the middle column.
  for (QCheckBox* check : {PageGrid, ShowYardage, ShowIdObject, ShowVertices, SelectFileOnStart, QuickMenus,
                           GlobalFileTab, ShowFilePath, VRFileSystem, OffsetLines, WhiteBackground, AddArrowForm})
    middle->addWidget(check);
  middle->addStretch(1);
  columns->addLayout(middle);

  // Right column: counts, sizes, the start folders, dimensions and DXF units.
  auto* right = new QVBoxLayout;
  auto* counts = new QFormLayout;
  // The edits and folder combos below are tagged Advanced, except NotchEdit, which shows in both
  // views.
  UndoHistoryEdit = NewEdit(page, "UndoHistoryEdit", true);
  FileHistoryEdit = NewEdit(page, "FileHistoryEdit", true);
  DotWidthEdit = NewEdit(page, "DotWidthEdit", true);
  XarcPiecesEdit = NewEdit(page, "XarcPiecesEdit", true);
  NotchEdit = NewEdit(page, "NotchEdit");
  StartDesignerCombo = NewCombo(page, "StartDesignerCombo", {}, true);
  StartCollectionCombo = NewCombo(page, "StartCollectionCombo", {}, true);
  counts->addRow(NewLabel(page, "UndoHistoryLabel", "Undo History:", true), UndoHistoryEdit);
  counts->addRow(NewLabel(page, "FileHistoryLabel", "File History:", true), FileHistoryEdit);
  counts->addRow(NewLabel(page, "DotRadiusLabel", "Dot Radius:", true), DotWidthEdit);
  counts->addRow(NewLabel(page, "XarcPiecesLabel", "Xarc Pieces", true), XarcPiecesEdit);
  counts->addRow(NewLabel(page, "NotchScaleLabel", "Notch scale"), NotchEdit);
  counts->addRow(NewLabel(page, "StartDesignerLabel", "Start Designer Folder:", true), StartDesignerCombo);
  counts->addRow(NewLabel(page, "StartCollectionLabel", "Start Collection Folder:", true), StartCollectionCombo);
  right->addLayout(counts);

  // The whole group is tagged Advanced. Its size edits are not tagged themselves but sit inside
  // it.
  QGroupBox* dim = NewGroup(page, "DimSettingsBox", "Dim Settings:", true);
  auto* dimForm = new QFormLayout(dim);
  DimTextSizeEdit = NewEdit(dim, "DimTextSizeEdit");
  DimArrowSizeEdit = NewEdit(dim, "DimArrowSizeEdit");
  DimLineOffsetEdit = NewEdit(dim, "DimLineOffsetEdit");
  DimFontCombo = NewCombo(dim, "DimFontCombo", {}, true);
  dimForm->addRow(NewLabel(dim, "TextSizeLabel", "Text Size:"), DimTextSizeEdit);
  dimForm->addRow(NewLabel(dim, "ArrowSizeLabel", "Arrow Size:"), DimArrowSizeEdit);
  dimForm->addRow(NewLabel(dim, "LineOffsetLabel", "Line Offset:"), DimLineOffsetEdit);
  dimForm->addRow(NewLabel(dim, "DimFontLabel", "Dimension Font:", true), DimFontCombo);
  right->addWidget(dim);

  DxfUnitsBox = NewGroup(page, "DxfUnitsBox", "DXF Units", true);
  auto* dxf = new QGridLayout(DxfUnitsBox);
  // The four radio buttons share DxfUnitsBox as parent, so Qt's auto-exclusion lets only one be
  // checked at a time.
  DXFInches = Named(new QRadioButton("Inches", DxfUnitsBox), "DXFInches");
  DXFCM = Named(new QRadioButton("Cm", DxfUnitsBox), "DXFCM");
  DXFMM = Named(new QRadioButton("Mm", DxfUnitsBox), "DXFMM");
  DXFOther = Named(new QRadioButton("Other", DxfUnitsBox), "DXFOther");
  DXFEdit = NewEdit(DxfUnitsBox, "DXFEdit");
  // Despite its name, this check shows and sets the system's ShowDxfOnLoad flag.
  HideDxfFormOnLoad = NewCheck(DxfUnitsBox, "HideDxfFormOnLoad", "Show DXF units form");
  dxf->addWidget(DXFInches, 0, 0);
  dxf->addWidget(DXFCM, 0, 1);
  dxf->addWidget(DXFMM, 0, 2);
  dxf->addWidget(DXFOther, 1, 0);
  dxf->addWidget(DXFEdit, 1, 1, 1, 2);
  dxf->addWidget(HideDxfFormOnLoad, 2, 0, 1, 3);
  right->addWidget(DxfUnitsBox);
  right->addStretch(1);
  columns->addLayout(right);

  using State = QStyle::State;
  // Item painting is handed to the main window's toolbar drawing, so these combos look like the
  // toolbar ones. Without a main window the callback draws nothing.
  ConfigFillCombo->OnDrawItem = [](QComboBox* c, QPainter& p, int i, State s, const QRect& r) {
    if (Form1) Form1->FillComboDrawItem(c, p, i, s, r);
  };
  ConfigLineCombo->OnDrawItem = [](QComboBox* c, QPainter& p, int i, State s, const QRect& r) {
    if (Form1) Form1->LineComboDrawItem(c, p, i, s, r);
  };
  ConfigLayerCombo->OnDrawItem = [](QComboBox* c, QPainter& p, int i, State s, const QRect& r) {
    if (Form1) Form1->LayerComboDrawItem(c, p, i, s, r);
  };
  return page;
}

QWidget* TConfigureForm::BuildMarkerPage() {
  // The object name is the page's identity for the form base.
  auto* page = Named(new QWidget, "MarkerSheet");
  auto* columns = new QHBoxLayout(page);
  auto* sizes = new QFormLayout;
  // The index is passed to the main window's ModeComboChange; FormCreate copies the main window's
  // mode combo index here.
  ConfigModeCombo = NewCombo(page, "ConfigModeCombo", {"Draw", "Marker"});
  // The five size edits are shown by ShowValueEdits in display units. They are taken only in
  // ApplyMarker.
  MarkerWidthEdit = NewEdit(page, "MarkerWidthEdit");
  HorzStripeEdit = NewEdit(page, "HorzStripeEdit", true);
  VertStripeEdit = NewEdit(page, "VertStripeEdit", true);
  HorzBaseEdit = NewEdit(page, "HorzBaseEdit", true);
  VertBaseEdit = NewEdit(page, "VertBaseEdit", true);
  sizes->addRow(NewLabel(page, "ModeLabel", "Mode"), ConfigModeCombo);
  sizes->addRow(NewLabel(page, "MarkerWidthLabel", "Width"), MarkerWidthEdit);
  sizes->addRow(NewLabel(page, "HorzStripeLabel", "Horz. Stripe", true), HorzStripeEdit);
  sizes->addRow(NewLabel(page, "VertStripeLabel", "Vert. Stripe", true), VertStripeEdit);
  sizes->addRow(NewLabel(page, "HorzBaseLabel", "Horz. Base", true), HorzBaseEdit);
  sizes->addRow(NewLabel(page, "VertBaseLabel", "Vert. Base", true), VertBaseEdit);
  ShowMarkerArea = NewCheck(page, "ShowMarkerArea", "Show Marker Area");
  MarkerNestle = NewCheck(page, "MarkerNestle", "Nestle on arrange", true);
  DisplayPlaidPoint = NewCheck(page, "DisplayPlaidPoint", "Display Plaid Point");
  auto* left = new QVBoxLayout;
  left->addLayout(sizes);
  left->addWidget(ShowMarkerArea);
  left->addWidget(MarkerNestle);
  left->addWidget(DisplayPlaidPoint);
  left->addStretch(1);
  columns->addLayout(left);

  QGroupBox* texts = NewGroup(page, "MarkerTextsBox", "Settings", true);
  auto* textForm = new QFormLayout(texts);
  StyleEdit = NewEdit(texts, "StyleEdit");
  MaterialEdit = NewEdit(texts, "MaterialEdit");
  textForm->addRow(NewLabel(texts, "StyleLabel", "Style"), StyleEdit);
  textForm->addRow(NewLabel(texts, "FabricLabel", "Fabric"), MaterialEdit);
  // Three note edits, matching the three marker notes that FillMarkerEdits and ApplyMarker copy.
  const char* const noteNames[] = {"NotesEdit1", "NotesEdit2", "NotesEdit3"};
  for (int i = 0; i < 3; ++i) {
    NotesEdits[i] = NewEdit(texts, noteNames[i]);
    // Only the first note edit gets the "Notes" label. The other two get empty labels so all three
    // line up under it.
    if (i == 0)
      textForm->addRow(NewLabel(texts, "NotesLabel", "Notes"), NotesEdits[i]);
    else
      textForm->addRow(QString(), NotesEdits[i]);
  }
  columns->addWidget(texts, 1, Qt::AlignTop);
  return page;
}

QWidget* TConfigureForm::BuildDigitizerPage() {
  // FormCreate hides this page's tab unless the main window reports a tablet present.
  auto* page = Named(new QWidget, "DigitizerSheet");
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  ConfigDigitCombo = NewCombo(page, "ConfigDigitCombo", {"Mouse", "Digitizer"});
  form->addRow(NewLabel(page, "DigitModeLabel", "Mode:"), ConfigDigitCombo);
  layout->addLayout(form);
  QGroupBox* origin = NewGroup(page, "OriginBox", "Origin");
  auto* originForm = new QFormLayout(origin);
  // The origin, scale and rotation are shown by ShowTabletValues. ApplyDigitizer takes them back
  // without unit conversion.
  OrigX = NewEdit(origin, "OrigX");
  OrigY = NewEdit(origin, "OrigY");
  originForm->addRow(NewLabel(origin, "OrigXLabel", "X"), OrigX);
  originForm->addRow(NewLabel(origin, "OrigYLabel", "Y"), OrigY);
  layout->addWidget(origin);
  auto* tablet = new QFormLayout;
  Scale = NewEdit(page, "Scale");
  Rotation = NewEdit(page, "Rotation");
  tablet->addRow(NewLabel(page, "ScaleLabel", "Scale:"), Scale);
  tablet->addRow(NewLabel(page, "RotationLabel", "Rotation:"), Rotation);
  layout->addLayout(tablet);
  ConfigureButtons = Named(new QPushButton("Configure Buttons...", page), "ConfigureButtons");
  layout->addWidget(ConfigureButtons, 0, Qt::AlignLeft);
  layout->addStretch(1);
  return page;
}

// === Wiring ======================================================================================

void TConfigureForm::ConnectSettings() {
  // editingFinished fires on Enter or focus loss. The filling_ check keeps one arriving during
  // ShowValueEdits from writing a half-filled value back. Each action is copied into its
  // connection.
  auto edited = [this](QLineEdit* edit, auto&& action) {
    connect(edit, &QLineEdit::editingFinished, this, [this, action] {
      if (!filling_) action();
    });
  };
  // clicked is emitted on user clicks and not on setChecked, so filling the checks from live
  // values writes nothing back.
  auto clicked = [this](QCheckBox* check, auto&& action) {
    connect(check, &QCheckBox::clicked, this, [check, action] { action(check->isChecked()); });
  };
  // activated is emitted on a user choice and not on setCurrentIndex, so FormCreate's selections
  // do not trigger these actions.
  auto chosen = [this](QComboBox* combo, auto&& action) {
    connect(combo, &QComboBox::activated, this, [combo, action] { action(combo->currentIndex()); });
  };
  // After a change to fill or line style, the toolbar is redrawn so it shows the new value.
  auto refresh = [] {
    if (System()) System()->RefreshToolbar(true);
  };

  chosen(ConfigFillCombo, [refresh](int index) {
    if (DrawingData* d = Drawing()) d->SetFillPattern(PatternType(index));
    refresh();
  });
  chosen(FontCombo, [](int index) {
    if (!Form1) return;
    // Selects the same font on the main window and runs its change handler, so the font choice
    // lives in one place.
    Form1->FontCombo->setCurrentIndex(index);
    Form1->FontComboChange();
  });
  chosen(ConfigWidthCombo, [this](int) {
    if (Form1) Form1->WidthComboChange(ConfigWidthCombo);
  });
  chosen(ConfigLineCombo, [refresh](int index) {
    if (DrawingData* d = Drawing()) d->LineStyle = index;
    refresh();
  });
  clicked(Grid, [this](bool on) {
    if (DrawingData* d = Drawing()) {
      d->GridOn = on;
      if (DrawingNotifier) DrawingNotifier->GridChanged(on);
      // Reloads the spacing text from the drawing, dropping any typed but unfinished spacing.
      GridSpacing->setText(NumberText(d->GridSpacing));
    }
    // The spacing edit follows the check even when no drawing is open.
    GridSpacing->setEnabled(on);
  });
  edited(GridSpacing, [this] {
    // Stored as typed, with no unit conversion, unlike the other length edits.
    if (DrawingData* d = Drawing()) d->GridSpacing = EditNumber(GridSpacing);
  });
  chosen(ConfigLayerCombo, [this](int) {
    if (Form1) Form1->LayerComboChange(ConfigLayerCombo);
  });
  chosen(ConfigSnapCombo, [this](int) {
    if (Form1) Form1->SnapComboChange(ConfigSnapCombo);
  });
  chosen(ConfigUnitCombo, [this](int) { ConfigUnitComboChange(); });
  edited(BoltEdit, [this] {
    // Typed in display units; stored in inches.
    if (DrawingData* d = Drawing()) d->YardageUnit = ToInches(EditNumber(BoltEdit));
  });
  // The page grid flag goes to the drawing, the drawing notifier and the menu check, so all three
  // agree.
  clicked(PageGrid, [](bool on) {
    if (DrawingData* d = Drawing()) d->PageGridShown = on;
    if (DrawingNotifier) DrawingNotifier->PageGridChanged(on);
    if (System()) System()->CheckPageGridMenu(on);
  });
  clicked(ShowYardage, [](bool on) {
    if (DrawingData* d = Drawing()) d->YardageGridOn = on;
    if (DrawingNotifier) DrawingNotifier->YardageGridChanged(on);
  });
  clicked(ShowIdObject, [](bool on) {
    if (!System()) return;
    System()->DisplayIdObjectPanel = on;
    System()->ShowIdPanel(on);
  });
  clicked(ShowVertices, [](bool on) {
    if (DrawingData* d = Drawing()) d->VerticesOn = on;
    if (DrawingNotifier) DrawingNotifier->ShowVerticesChanged(on, false);
  });
  clicked(SelectFileOnStart, [](bool on) {
    if (System()) System()->ShowStartForm = on;
  });
  clicked(QuickMenus, [](bool on) {
    if (System()) System()->QuickMenu = on;
  });
  clicked(GlobalFileTab, [](bool on) {
    if (System()) System()->ShowFileGlobalTab = on;
  });
  clicked(ShowFilePath, [](bool on) {
    if (System()) System()->SetShowFilePath(on);
  });
  clicked(VRFileSystem, [](bool on) {
    if (System()) System()->UseWindowsBrowser = on;
  });
  clicked(OffsetLines, [](bool on) {
    if (DrawingData* d = Drawing()) d->OffsetLinesOn = on;
    if (DrawingNotifier) DrawingNotifier->OffsetLinesChanged(on);
  });
  clicked(WhiteBackground, [this](bool on) {
    // The background switch takes effect at once. The swatch and owner-drawn combos are then
    // repainted because their look depends on the background.
    if (AbstractGraphics* screen = GetScreenGraphics()) screen->SetBackgroundWhite(on);
    ShowCurrentColor();
    ConfigFillCombo->update();
    ConfigLineCombo->update();
  });
  clicked(AddArrowForm, [](bool on) {
    if (System()) System()->ShowAddArrowForm = on;
  });
  edited(UndoHistoryEdit, [this] {
    // At least the current state is kept: a count below 1 is 1.
    UndoStore.SetMaximum(std::max(1, WholeNumber(UndoHistoryEdit)) - 1);
    // Shows what the store actually kept, reading Maximum() back. For example, typing 0 gives
    // SetMaximum(0) and shows 1; typing 20 keeps 19 earlier states and shows 20.
    UndoHistoryEdit->setText(QString::number(UndoStore.Maximum() + 1));
  });
  edited(FileHistoryEdit, [this] {
    if (!System()) return;
    // A negative count becomes 0; the edit is then rewritten with the kept value.
    System()->MaxFileHistory = std::max(0, WholeNumber(FileHistoryEdit));
    FileHistoryEdit->setText(QString::number(System()->MaxFileHistory));
    // The recent-files list takes the new limit and rebuilds its menu, so the menu at once shows
    // at most that many files.
    if (Form1 && Form1->FileHistory) {
      Form1->FileHistory->MaxFiles = System()->MaxFileHistory;
      Form1->FileHistory->RebuildHistoryMenu();
    }
  });
  edited(DotWidthEdit, [this] {
    // The dot radius is kept in inches on the screen graphics.
    if (AbstractGraphics* screen = GetScreenGraphics()) screen->DotWidth = ToInches(EditNumber(DotWidthEdit));
  });
  edited(XarcPiecesEdit, [this] {
    // The curve table needs both ends of a curve: fewer than 2 pieces is 2.
    XarcPieces = std::clamp(WholeNumber(XarcPiecesEdit), kXarcPiecesMin, kXarcPiecesMax);
    // The edit is rewritten with the clamped count, so an out-of-range entry visibly snaps back.
    XarcPiecesEdit->setText(QString::number(static_cast<int>(XarcPieces)));
  });
  edited(NotchEdit, [this] {
    // The notch scale is a factor: stored as typed, with no unit conversion.
    if (DrawingData* d = Drawing()) d->NotchScale = EditNumber(NotchEdit);
  });
  chosen(StartDesignerCombo, [this](int) { StartDesignerComboChange(); });
  chosen(StartCollectionCombo, [this](int) { StartCollectionComboChange(); });
  edited(DimTextSizeEdit, [this] {
    // The three dimension sizes go to the screen graphics in inches.
    if (AbstractGraphics* s = GetScreenGraphics()) s->DimTextSize = ToInches(EditNumber(DimTextSizeEdit));
  });
  edited(DimArrowSizeEdit, [this] {
    if (AbstractGraphics* s = GetScreenGraphics()) s->DimArrowSize = ToInches(EditNumber(DimArrowSizeEdit));
  });
  edited(DimLineOffsetEdit, [this] {
    if (AbstractGraphics* s = GetScreenGraphics()) s->DimAway = ToInches(EditNumber(DimLineOffsetEdit));
  });
  chosen(DimFontCombo, [this](int) {
    // The font object is built from the chosen name. The drawing takes the whole font; the system
    // keeps only font.Name.
    const AnsiString name = FromQt(DimFontCombo->currentText());
    const FontTypeClass font(name);
    if (DrawingData* d = Drawing()) d->DimensionFont = font;
    if (System()) System()->DimFontName = font.Name;
  });
  // Every radio button goes through DXFClick, which reads which one is now checked.
  for (QRadioButton* choice : {DXFInches, DXFCM, DXFMM, DXFOther})
    connect(choice, &QRadioButton::clicked, this, [this] { DXFClick(); });
  // textEdited fires only on typing, so the setText calls in DXFClick and ShowDxfUnits do not loop
  // back into DXFEditChange.
  connect(DXFEdit, &QLineEdit::textEdited, this, [this] { DXFEditChange(); });
  clicked(HideDxfFormOnLoad, [](bool on) {
    if (System()) System()->ShowDxfOnLoad = on;
  });

  chosen(ConfigModeCombo, [this](int) {
    if (Form1) Form1->ModeComboChange(ConfigModeCombo);
  });
  clicked(ShowMarkerArea, [](bool on) {
    // The marker-area state goes to the menu check, the drawing and the notifier.
    if (System()) System()->CheckMarkerAreaMenu(on);
    if (DrawingData* d = Drawing()) d->MarkerAreaOn = on;
    if (DrawingNotifier) DrawingNotifier->MarkerAreaChanged(on);
  });
  clicked(MarkerNestle, [](bool on) {
    // The nestle flag is written straight into the drawing's marker area, with no notifier call.
    if (DrawingData* d = Drawing()) d->MarkerArea.nestle = on;
  });
  clicked(DisplayPlaidPoint, [](bool on) {
    if (DrawingData* d = Drawing()) d->PlaidPointsOn = on;
    if (DrawingNotifier) DrawingNotifier->PlaidPointsChanged(on);
  });
  chosen(ConfigDigitCombo, [this](int) {
    if (Form1) Form1->DigitComboChange(ConfigDigitCombo);
  });
  // The button opens the tablet button setup; ConfigureButtonsClick then reloads the scale and
  // rotation edits.
  connect(ConfigureButtons, &QPushButton::clicked, this, [this] { ConfigureButtonsClick(); });
}

// === Showing the live values =====================================================================

void TConfigureForm::ShowSystemChecks() {
  SystemAbstract* s = System();
  const DrawingData* d = Drawing();
  // Nothing is changed unless both the system and a drawing exist, so the checks keep their
  // previous state otherwise.
  if (!s || !d) return;
  ShowIdObject->setChecked(s->DisplayIdObjectPanel);
  SelectFileOnStart->setChecked(s->ShowStartForm);
  QuickMenus->setChecked(s->QuickMenu);
  GlobalFileTab->setChecked(s->ShowFileGlobalTab);
  ShowFilePath->setChecked(s->GetShowFilePath());
  VRFileSystem->setChecked(s->UseWindowsBrowser);
  AddArrowForm->setChecked(s->ShowAddArrowForm);
  // VerticesShown() is read here, while the ShowVertices action writes VerticesOn.
  ShowVertices->setChecked(d->VerticesShown());
  IconShow->setChecked(s->ShowIconPane);
  StatusShow->setChecked(s->ShowStatusPane);
  HideDxfFormOnLoad->setChecked(s->ShowDxfOnLoad);
}

// Copies only the marker texts and check states; ShowValueEdits fills the marker sizes in display
// units.
void TConfigureForm::FillMarkerEdits() {
  const DrawingData* d = Drawing();
  if (!d) return;
  const MarkerAreaClass& marker = d->MarkerArea;
  StyleEdit->setText(ToQt(marker.styleName));
  MaterialEdit->setText(ToQt(marker.fabricName));
  for (int i = 0; i < 3; ++i) NotesEdits[i]->setText(ToQt(marker.notes[i]));
  ShowMarkerArea->setChecked(d->MarkerAreaShown());
  MarkerNestle->setChecked(marker.nestle);
  DisplayPlaidPoint->setChecked(d->PlaidPointsShown());
}

void TConfigureForm::FillUndoHistoryEdits() {
  // The edit shows the number of states kept: Maximum() plus the current state.
  UndoHistoryEdit->setText(QString::number(UndoStore.Maximum() + 1));
  if (System()) FileHistoryEdit->setText(QString::number(System()->MaxFileHistory));
}

void TConfigureForm::ShowValueEdits() {
  // The previous flag is restored at the end rather than cleared, so a call made while an outer
  // fill is running leaves that fill's guard in place.
  const bool wasFilling = filling_;
  filling_ = true;
  if (System()) FillFolderCombo(StartDesignerCombo, System()->GarmentDialog.CollectionsRoot, System()->DefaultDesigner);
  // Rewrites DefaultDesigner from the entry the combo ended on, then refills the collection combo
  // for that designer.
  StartDesignerComboChange();
  if (const AbstractGraphics* screen = GetScreenGraphics()) {
    // Screen lengths are kept in inches and shown in the current display unit; switching units
    // refreshes them through ConfigUnitComboChange.
    DotWidthEdit->setText(NumberText(ToDisplay(screen->DotWidth)));
    DimTextSizeEdit->setText(NumberText(ToDisplay(screen->DimTextSize)));
    DimArrowSizeEdit->setText(NumberText(ToDisplay(screen->DimArrowSize)));
    DimLineOffsetEdit->setText(NumberText(ToDisplay(screen->DimAway)));
  }
  // A count, so no unit conversion.
  XarcPiecesEdit->setText(QString::number(static_cast<int>(XarcPieces)));
  if (const DrawingData* d = Drawing()) {
    const MarkerAreaClass& marker = d->MarkerArea;
    MarkerWidthEdit->setText(NumberText(ToDisplay(marker.width)));
    HorzStripeEdit->setText(NumberText(ToDisplay(marker.stepX)));
    VertStripeEdit->setText(NumberText(ToDisplay(marker.stepY)));
    HorzBaseEdit->setText(NumberText(ToDisplay(marker.baseX)));
    VertBaseEdit->setText(NumberText(ToDisplay(marker.baseY)));
    // Fabric width is shown with three decimals, while the other edits use the shortest number
    // text.
    BoltEdit->setText(ToQt(ThreeDecimalsText(ToDisplay(d->YardageUnit))));
  }
  filling_ = wasFilling;
}

void TConfigureForm::FillFolderCombo(QComboBox* combo, const AnsiString& folder, const AnsiString& current) {
  combo->clear();
  // The first entry stands for no choice. Its text is translated when the system exists, and it
  // stays current if `current` is not in the list.
  combo->addItem(ToQt(System() ? System()->Translate("Nothing Selected") : AnsiString("Nothing Selected")));
  combo->setCurrentIndex(0);
  // An empty or missing folder leaves just the first entry.
  if (!folder.empty() && FolderExists(folder)) {
    EachDirectory walk(folder);
    std::vector<AnsiString> names;
    while (walk.Step()) names.push_back(walk.Current());
    // The same order on every machine, whatever the file system lists first.
    std::sort(names.begin(), names.end(), CollateLess());
    for (const AnsiString& name : names) combo->addItem(ToQt(name));
  }
  // An exact match is needed; otherwise index 0 stays selected.
  const int index = combo->findText(ToQt(current), Qt::MatchExactly);
  if (index >= 0) combo->setCurrentIndex(index);
}

void TConfigureForm::StartDesignerComboChange() {
  if (!System()) return;
  // The designer is set before the collection combo is refilled, so the collection list always
  // comes from the designer just chosen.
  System()->DefaultDesigner = FileNameFromQt(StartDesignerCombo->currentText());
  // The collection folders are the subfolders of CollectionsRoot joined with the designer name.
  FillFolderCombo(StartCollectionCombo, JoinPath(System()->GarmentDialog.CollectionsRoot, System()->DefaultDesigner),
                  System()->DefaultCollection);
  StartCollectionComboChange();
}

void TConfigureForm::StartCollectionComboChange() {
  // The combo text becomes the collection, including the first entry when nothing else matched.
  if (System()) System()->DefaultCollection = FileNameFromQt(StartCollectionCombo->currentText());
}

void TConfigureForm::ConfigUnitComboChange() {
  if (!System()) return;
  // The combo index is the unit code. The stored inch values are untouched; only the shown texts
  // change.
  System()->Units = ConfigUnitCombo->currentIndex();
  ShowValueEdits();
}

DrawColor TConfigureForm::SampleColor() const {
  const DrawingData* d = Drawing();
  // With no drawing the swatch shows black.
  if (!d) return ColorFromName("BLACK");
  DrawColor color = d->Color;
  // A color whose integer form is negative stands for the current layer's color, so the layer's
  // color is shown instead.
  if (ColorToInt(color) < 0) color = d->Layer(d->CurrentLayer).color;
  const AbstractGraphics* screen = GetScreenGraphics();
  // With no screen graphics the background is taken as white.
  const bool white = !screen || screen->BackgroundWhite;
  // White on a white background shows as black, and black on a black background as white. Any
  // other color is shown as it is.
  if (white && SameRgb(color, ColorFromName("WHITE"))) return ColorFromName("BLACK");
  if (!white && SameRgb(color, ColorFromName("BLACK"))) return ColorFromName("WHITE");
  return color;
}

void TConfigureForm::ShowCurrentColor() { ColorPanel->update(); }

void TConfigureForm::ColorPanelClick() {
  DrawingData* d = Drawing();
  if (!d || !DialogService) return;
  // The dialog is seeded with the current color, and whatever it returns becomes the drawing's
  // color.
  d->Color = DialogService->AskColor(d->Color, true);
  ShowCurrentColor();
  // The toolbar is redrawn so its color display matches.
  if (System()) System()->RefreshToolbar(true);
}

// === DXF units ====================================================================================

void TConfigureForm::ShowDxfUnits() {
  for (QRadioButton* choice : {DXFInches, DXFCM, DXFMM, DXFOther}) {
    // An auto-exclusive radio button that is checked cannot be unchecked by setChecked(false).
    // Exclusion is switched off around the reset so all four end up unchecked.
    choice->setAutoExclusive(false);
    choice->setChecked(false);
    choice->setAutoExclusive(true);
  }
  DXFEdit->clear();
  DXFEdit->setEnabled(false);
  if (!System()) return;
  HideDxfFormOnLoad->setChecked(System()->ShowDxfOnLoad);
  // Mode 0 is inches, 1 cm, 2 mm and 3 other. Any other value leaves all four unchecked and the
  // edit empty and disabled.
  switch (System()->DxfMode) {
    case 0: DXFInches->setChecked(true); break;
    case 1: DXFCM->setChecked(true); break;
    case 2: DXFMM->setChecked(true); break;
    case 3:
      DXFOther->setChecked(true);
      DXFEdit->setText(NumberText(System()->DxfScale));
      DXFEdit->setEnabled(true);
      break;
    default: break;
  }
}

void TConfigureForm::DXFClick() {
  SystemAbstract* s = System();
  if (!s) return;
  if (DXFInches->isChecked()) {
    s->DxfMode = 0;
    // The scale is DXF units per inch: 1 for inches, 2.54 for cm, 25.4 for mm.
    s->DxfScale = 1.0;
  } else if (DXFCM->isChecked()) {
    s->DxfMode = 1;
    s->DxfScale = 2.54;
  } else if (DXFMM->isChecked()) {
    s->DxfMode = 2;
    s->DxfScale = 25.4;
  } else if (DXFOther->isChecked()) {
    // Other keeps the previous scale. Switching from Cm to Other shows 2.54 in the edit, ready to
    // change.
    s->DxfMode = 3;
  }
  DXFEdit->setEnabled(DXFOther->isChecked());
  if (DXFOther->isChecked())
    DXFEdit->setText(NumberText(s->DxfScale));
  else
    DXFEdit->clear();
}

void TConfigureForm::DXFEditChange() {
  SystemAbstract* s = System();
  if (!s) return;
  double value = 0.0;
  // Surrounding spaces are trimmed. Text that does not parse, or parses to infinity or NaN, leaves
  // the previous scale in place.
  if (ParseNumber(TrimmedView(FromQt(DXFEdit->text())), value) && std::isfinite(value)) s->DxfScale = value;
  // A scale of 0 would put every DXF point on the origin.
  if (NearlyEqual(s->DxfScale, 0.0, 0)) s->DxfScale = 1.0;
}

// === Combo boxes and the rest, once the form is built ================================================

void TConfigureForm::FormCreate() {
  SystemAbstract* s = System();
  DrawingData* d = Drawing();
  if (s && d) {
    // The fill combo is selected by the index of the drawing's fill pattern name, matching the
    // combo's PatternType order.
    ConfigFillCombo->setCurrentIndex(PatternIndexFromName(d->FillPattern));
    ConfigWidthCombo->setCurrentIndex(d->LineWidth - 1);
    ConfigLineCombo->setCurrentIndex(d->LineStyle);
    // With no snap object the combo shows the first entry.
    ConfigSnapCombo->setCurrentIndex(s->Snap ? s->Snap->Id() - 1 : 0);
    ConfigUnitCombo->setCurrentIndex(s->Units);
    // The check shows white when there is no screen graphics, matching SampleColor.
    WhiteBackground->setChecked(!GetScreenGraphics() || GetScreenGraphics()->BackgroundWhite);
    PageGrid->setChecked(d->PageGridShown);
    OffsetLines->setChecked(d->OffsetLines());
    ShowYardage->setChecked(d->YardageGridOn);
    NotchEdit->setText(NumberText(d->NotchScale));
    Grid->setChecked(d->GridShown());
    GridSpacing->setText(NumberText(d->GridSpacing));
    // The spacing edit is usable only while the grid is on, as in the Grid action.
    GridSpacing->setEnabled(d->GridShown());
    FillMarkerEdits();
  }
  ShowCurrentColor();
  // Shown even without a drawing; it does nothing when no tablet exists.
  ShowTabletValues();
  if (Form1) {
    ConfigModeCombo->setCurrentIndex(Form1->ModeCombo->currentIndex());
    ConfigDigitCombo->setCurrentIndex(Form1->DigitCombo->currentIndex());
    ConfigLayerCombo->clear();
    // The layer names are copied from the main window, so both combos index layers the same way.
    for (int i = 0; i < Form1->LayerCombo->count(); ++i) ConfigLayerCombo->addItem(Form1->LayerCombo->itemText(i));
    // With no drawing the first layer is selected.
    ConfigLayerCombo->setCurrentIndex(d ? d->CurrentLayer : 0);
    CopyFonts(FontCombo, s ? FontIndex(s->DefaultFontName) : -1);
    CopyFonts(DimFontCombo, s ? FontIndex(s->DimFontName) : -1);
  }
  // The marker tab is always made visible. The digitizer tab shows only when the main window has a
  // tablet and reports it present.
  Pages->setTabVisible(Pages->indexOf(MarkerSheet), true);
  Pages->setTabVisible(Pages->indexOf(DigitizerSheet), Form1 && Form1->WinTab && Form1->WinTab->Present());
}

// === Marker and tablet values, taken on apply ==========================================================

void TConfigureForm::ApplyMarker() {
  DrawingData* d = Drawing();
  if (!d) return;
  MarkerAreaClass& marker = d->MarkerArea;
  // Each edit is paired with the marker field it sets, so one loop converts and stores all five
  // sizes.
  const std::pair<QLineEdit*, double*> sizes[] = {{MarkerWidthEdit, &marker.width},
                                                  {HorzStripeEdit, &marker.stepX},
                                                  {VertStripeEdit, &marker.stepY},
                                                  {HorzBaseEdit, &marker.baseX},
                                                  {VertBaseEdit, &marker.baseY}};
  for (const auto& [edit, value] : sizes) {
    const double typed = ToInches(EditNumber(edit));
    // Only a positive typed size replaces the stored one. Zero, a negative value or NaN keeps the
    // old size.
    if (typed > 0.0) *value = typed;
  }
  // The texts are always taken, so an emptied edit clears its field.
  marker.styleName = FromQt(StyleEdit->text());
  marker.fabricName = FromQt(MaterialEdit->text());
  for (int i = 0; i < 3; ++i) marker.notes[i] = FromQt(NotesEdits[i]->text());
}

void TConfigureForm::ShowTabletValues() {
  TWinTab* tablet = Form1 ? Form1->WinTab.get() : nullptr;
  if (!tablet) return;
  // Tablet values are shown raw, with no display-unit conversion.
  OrigX->setText(NumberText(tablet->OriginX));
  OrigY->setText(NumberText(tablet->OriginY));
  Scale->setText(NumberText(tablet->Scale));
  Rotation->setText(NumberText(tablet->get_rot()));
}

void TConfigureForm::ApplyDigitizer() {
  TWinTab* tablet = Form1 ? Form1->WinTab.get() : nullptr;
  if (!tablet) return;
  // Values are taken back raw and without range checks; the rotation goes through set_rot.
  tablet->OriginX = EditNumber(OrigX);
  tablet->OriginY = EditNumber(OrigY);
  tablet->Scale = EditNumber(Scale);
  tablet->set_rot(EditNumber(Rotation));
}

void TConfigureForm::ConfigureButtonsClick() {
  // After the tablet button setup, only scale and rotation are reloaded from the tablet; the
  // origin edits keep what they show.
  RunConfigDigitizer(this, true);
  TWinTab* tablet = Form1 ? Form1->WinTab.get() : nullptr;
  if (!tablet) return;
  Scale->setText(NumberText(tablet->Scale));
  Rotation->setText(NumberText(tablet->get_rot()));
}
