/*
 * Tests for the main window's status bar boxes, its inspector panel and its drawing area, each
 * built in its own UiSession and driven through SystemObject, GetScreenGraphics and the widgets
 * themselves. Results are read back as widget text, settings values and pixel colours, and several
 * tests save a screenshot under TestOutputPath. The layout tests work across two sessions: the
 * first saves its window layout and reads the Panel_*Width settings, and the second, opened with
 * Profile::Chosen, writes those values back from its setup callback before checking the rebuilt
 * status row.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextBlock>
#include <string>
#include <utility>
#include <vector>

#include "core/snap_type.h"
#include "core/system_abstract.h"
#include "foundation/settings_store.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "tests/support/model_builders.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/components.h"
#include "ui/draw_area.h"
#include "ui/graphics_imp.h"
#include "ui/inspector_panel.h"
#include "ui/main_window.h"
#include "ui/owner_draw_combo.h"
#include "ui/system_imp.h"

namespace {

using testsupport::AddOutline;

// Finds the label by object name anywhere below the form and returns its current text.
QString Text(const TForm1& form, const char* label) {
  return form.findChild<QLabel*>(label)->text();
}

// The prompt pane's last text block holds the newest message, so this is what the latest call put
// there.
std::string LastPromptLine(const TForm1& form) {
  return form.PromptPaneTop->document()->lastBlock().text().toStdString();
}

// A piece with a curve, notches, named points and a grading arrow, a text and a
// dimension: a bit of everything the drawing area shows.
void DrawSamplePattern(DrawingData& drawing) {
  ObjectClass* piece =
      AddOutline(drawing, "LLXCLL", {{0, 0}, {12, 0}, {12, 8}, {12, 14}, {6, 14}, {0, 14}});
  piece->SetName("Front");
  // Two of the outline's points get notches of different kinds and another gets a grading arrow,
  // so each kind of marker appears in the screenshots.
  piece->SetPointNotch(piece->Points().At(1), 1);
  piece->SetPointNotch(piece->Points().At(5), 2);
  piece->Points().At(4)->NewArrow(0.5, 0.75, "A1");
  piece->pattern = PatternType("LINE");
  // A solid light-blue piece spanning x 16..26 and y 0..12; the grid test below probes points
  // inside it.
  ObjectClass* back = AddOutline(drawing, "LLLL", {{16, 0}, {26, 0}, {26, 12}, {16, 12}});
  back->pattern = PatternType("SOLID");
  back->color = ColorFromName("LIGHTBLUE");
  ObjectClass* text = drawing.AddObject('T');
  text->AddPoint(1, 16, 'L');
  text->SetText("FRONT  CUT 2");
  text->size = 1.0;
  text->width = 1.0;
  ObjectClass* dimension = AddOutline(drawing, "LLL", {{0, -1}, {12, -1}, {6, -3}}, 'D');
  dimension->DimType = 'H';
  drawing.PointNamesOn = true;
  drawing.VerticesOn = true;
}

// Forces a redraw and waits 50 ms so the repaint lands before the whole form is grabbed; a failed
// save counts as a test failure.
void Photograph(TForm1& form, const std::string& name) {
  SystemObject->InvalidateDrawing();
  QTest::qWait(50);
  EXPECT_TRUE(form.grab().toImage().save(QString::fromStdString(TestOutputPath(name))));
}

TEST(StatusBar, YardageIsTheMarkersLengthInYardsOrMeters) {
  struct Case {
    int units;
    bool pieces;
    const char* expected;
  };
  // Units 4 gives the same 108 inches (3 × 36) in metres: 108 × 2.54 = 274.32 cm, shown as 2.74 to
  // two places.
  for (const Case c : {Case{1, true, "3.00 yards"}, Case{4, true, "2.74 meters"},
                       Case{1, false, "0.00 yards"}}) {
    // Each case builds its own session inside the loop, so pieces added for one case are absent
    // from the next and the last case expects 0.00.
    testsupport::UiSession session;
    SystemObject->Units = c.units;
    DrawingData* drawing = SystemAbstract::CurrentDrawing();
    if (c.pieces) {
      // Two pieces 72 inches long, 36 high: three units of 36 inches.
      AddOutline(*drawing, "LLLL", {{0, 0}, {30, 0}, {30, 36}, {0, 36}});
      AddOutline(*drawing, "LLLL", {{40, 0}, {72, 0}, {72, 30}, {40, 30}});
    }
    SystemObject->ShowYardage();
    EXPECT_EQ(session.Form().YardText->text().toStdString(), c.expected) << c.units;
  }
}

// The yardage box is wide enough for a long marker's value in either unit.
TEST(StatusBar, YardageBoxShowsItsLongestValueWhole) {
  testsupport::UiSession session;
  QLabel* box = session.Form().YardText;
  for (const char* text : {"281.57 yards", "1234.56 meters"}) {
    box->setText(text);
    // The short wait lets the label relayout after setText before its contents rect is measured.
    QTest::qWait(20);
    // The contents rect leaves out the label's frame and margins, so this checks the room actually
    // left for the text.
    EXPECT_GE(box->contentsRect().width(), box->fontMetrics().horizontalAdvance(text)) << text;
  }
}

// Room for text inside a box: a combo box's edit field, a label's contents.
int TextRoom(QWidget* box) {
  if (auto* combo = qobject_cast<QComboBox*>(box)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // Only the edit field counts for a combo box, not the drop-down arrow or the frame, which is
    // why a style option is filled from the widget.
    return combo->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
        .width();
  }
  return box->contentsRect().width();
}

QString BoxText(QWidget* box) {
  if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
  // Any box that is not a combo box is taken to be a QLabel.
  return static_cast<QLabel*>(box)->text();
}

// A window once made very small stores the widths its panels were squeezed to; at
// the next start in a wide window every box still shows its whole text, the
// coordinates box its longest value.
TEST(StatusBar, PanelsKeepTheirWidthAfterTheSettingsOfASmallWindow) {
  std::vector<std::pair<std::string, std::string>> stored;
  {
    testsupport::UiSession small;
    TForm1& form = small.Form();
    form.showNormal();
    form.resize(414, 200);
    QTest::qWait(50);
    // The row is cut off at the right; the window stays as small as it was made.
    EXPECT_EQ(form.width(), 414);
    // Even when the row is cut off at the right, the mode box still fits its "Draw" text.
    EXPECT_GE(TextRoom(form.ModeCombo), form.ModeCombo->fontMetrics().horizontalAdvance("Draw"));
    SystemObject->SaveWindowLayout();
    // findChildren searches the whole tree below the panel row; only widgets of type Panel have a
    // stored width.
    for (const QWidget* panel : form.StatusPanel->findChildren<QWidget*>()) {
      if (!dynamic_cast<const Panel*>(panel)) continue;
      const std::string key = "Panel_" + panel->objectName().toStdString() + "Width";
      stored.emplace_back(key, ProgramSettings->ReadString(key, ""));
    }
  }
  testsupport::UiSession session(testsupport::UiSession::Profile::Chosen, [&stored] {
    for (const auto& [key, value] : stored)
      if (!value.empty()) ProgramSettings->WriteString(key, value);
  });
  TForm1& form = session.Form();
  // The window comes up at the size it was left at, and is then made wide.
  form.showNormal();
  // The small size is shown first, then the wide one, so the panels have to grow back from
  // whatever widths were restored.
  form.resize(414, 200);
  QTest::qWait(50);
  form.resize(1600, 900);
  SystemObject->Units = 4;  // centimetres: the longer unit name
  // -39370 inches is 39370 × 2.54 = 99999.8 cm, which gives the longest coordinate text the box
  // must fit, checked exactly below.
  SystemObject->SetCoordinateText(SystemObject->FormatCursorPosition(-39370.0, -39370.0));
  SystemObject->ShowYardage();
  QTest::qWait(50);
  for (QWidget* box : std::initializer_list<QWidget*>{
           form.ModeCombo, form.WidthCombo, form.MouseText, form.SnapCombo, form.YardText,
           form.FontCombo}) {
    const QString text = BoxText(box);
    EXPECT_GE(TextRoom(box), box->fontMetrics().horizontalAdvance(text))
        << box->objectName().toStdString() << " \"" << text.toStdString() << "\"";
  }
  EXPECT_EQ(form.MouseText->text().toStdString(), " -99999.80, -99999.80 cm ");
  EXPECT_TRUE(form.StatusPanel->grab().save(
      QString::fromStdString(TestOutputPath("status_bar_after_small_window.png"))));
}

// The user may narrow a panel with its splitter down to the panel's least width
// (the mode box to 40 pixels); that width is stored and comes back at the next
// start, and a stored width below the least comes back at the least.
TEST(StatusBar, APanelNarrowedByTheUserKeepsItsWidthDownToItsLeast) {
  const auto modeWidth = [](TForm1& form) { return form.findChild<Panel*>("ModePanel")->width(); };
  // Where a drag of the splitter beside the mode panel by dx leaves the row.
  const auto dragModeSplitter = [](TForm1& form, int dx) {
    // The splitter's sizes are changed in pairs: whatever the mode panel gains or loses, its
    // neighbour loses or gains, so the row's total width does not change.
    auto* row = form.findChild<QSplitter*>("StatusSplit");
    QList<int> sizes = row->sizes();
    sizes[0] += dx;
    sizes[1] -= dx;
    row->setSizes(sizes);
    QTest::qWait(20);
  };
  const struct {
    int dx;
    int width;   // after the drag
    const char* stored;  // what is stored for the next start
    int restored;
  } cases[] = {
      {-20, 50, "50", 50},
      {-60, 40, "40", 40},
      {0, 70, "5", 40},  // an older layout's squeezed width
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    std::string stored;
    {
      testsupport::UiSession session;
      TForm1& form = session.Form();
      form.showNormal();
      form.resize(1200, 400);
      QTest::qWait(50);
      // 70 is the mode panel's starting width in a 1200-pixel window.
      ASSERT_EQ(modeWidth(form), 70);
      if (c.dx) dragModeSplitter(form, c.dx);
      EXPECT_EQ(modeWidth(form), c.width);
      // A narrow window cuts the row off; it squeezes no panel.
      form.resize(300, 400);
      QTest::qWait(50);
      EXPECT_EQ(modeWidth(form), c.width);
      SystemObject->SaveWindowLayout();
      // With no drag, the case's own text is used as the stored value rather than reading it back
      // from the settings.
      stored = c.dx ? ProgramSettings->ReadString("Panel_ModePanelWidth", "") : c.stored;
    }
    EXPECT_EQ(stored, c.stored);
    testsupport::UiSession next(testsupport::UiSession::Profile::Chosen, [&stored] {
      ProgramSettings->WriteString("Panel_ModePanelWidth", stored);
    });
    next.Form().showNormal();
    next.Form().resize(1200, 400);
    QTest::qWait(50);
    EXPECT_EQ(modeWidth(next.Form()), c.restored);
  }
}

TEST(StatusBar, BoxesSetTheDrawingsCurrentStyleAndGiveTheFocusBack) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  struct Case {
    QComboBox* box;
    int index;
  };
  for (const Case c : {Case{form.FillCombo, 7}, Case{form.LineCombo, 3}, Case{form.WidthCombo, 4},
                       Case{form.LayerCombo, 5}}) {
    c.box->setFocus();
    c.box->setCurrentIndex(c.index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // test emits it to run the box's handler.
    emit c.box->activated(c.index);
    // After each choice the focus has left the box.
    EXPECT_FALSE(c.box->hasFocus()) << c.box->objectName().toStdString();
  }
  EXPECT_EQ(drawing->FillPattern.Name(), "HATCH");
  EXPECT_EQ(drawing->LineStyle, 3);
  // Width index 4 becomes LineWidth 5, while the line and layer indexes match their values.
  EXPECT_EQ(drawing->LineWidth, 5);
  EXPECT_EQ(drawing->CurrentLayer, 5);
  // The refresh shows what the drawing holds.
  drawing->LineStyle = 1;
  drawing->SetFillPattern(PatternType("SOLID"));
  // Going the other way, RefreshToolbar(true) reads the drawing's style back into the boxes: line
  // style 1 and the SOLID fill both land on index 1.
  SystemObject->RefreshToolbar(true);
  EXPECT_EQ(form.LineCombo->currentIndex(), 1);
  EXPECT_EQ(form.FillCombo->currentIndex(), 1);
  EXPECT_EQ(form.LayerCombo->currentIndex(), 5);
}

TEST(StatusBar, KeysTypedIntoTheLayerBoxGoToTheCommandLine) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  form.LayerCombo->setFocus();
  QTest::keyClicks(form.LayerCombo, "testcmd");
  // Typing into the focused layer box, followed by Return, starts the command once and leaves the
  // current layer at 0.
  QTest::keyClick(form.LayerCombo, Qt::Key_Return);
  EXPECT_EQ(session.TestCommandStarts, 1);
  EXPECT_EQ(SystemAbstract::CurrentDrawing()->CurrentLayer, 0);
}

TEST(StatusBar, SnapBoxMakesTheModeAndSaysSo) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  form.SnapCombo->setCurrentIndex(1);
  emit form.SnapCombo->activated(1);
  ASSERT_TRUE(SystemObject->Snap);
  // Choosing entry 1 sets a snap mode whose Id is 2 and reports its name in the prompt pane, while
  // the box stays on entry 1.
  EXPECT_EQ(SystemObject->Snap->Id(), 2);
  EXPECT_NE(LastPromptLine(form).find("*Snap to Grid* -"), std::string::npos)
      << LastPromptLine(form);
  EXPECT_EQ(form.SnapCombo->currentIndex(), 1);
}

TEST(StatusBar, RendererMessagesGoToThePromptPane) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  GetScreenGraphics()->ReportMaterialUse(87.26);
  // 87.26 is rounded to one place and padded with a blank on each side.
  EXPECT_EQ(LastPromptLine(form), " 87.3% of material is used ");
  form.PromptList.Prompts = {"Piece partially out of marker area"};
  form.PromptList.PromptLang = {"Teil ausserhalb"};
  // A message found in Prompts is shown as the entry at the same position in PromptLang.
  GetScreenGraphics()->ShowMessage("Piece partially out of marker area");
  EXPECT_EQ(LastPromptLine(form), " Teil ausserhalb ");
}

TEST(StatusBar, OwnerDrawnItemsShowWhiteAndBlackInTheForeground) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  drawing->Layer(3).color = ColorFromName("WHITE");
  drawing->Layer(4).color = ColorFromName("RED");
  drawing->Color = ColorFromName("WHITE");
  // The colour at a point of an item painted on an image of the box's height.
  auto paint = [&](auto drawItem, QComboBox* box, int index, QPoint at) {
    QImage image(200, box->height(), QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter canvas(&image);
    (form.*drawItem)(box, canvas, index, QStyle::State_None, image.rect());
    canvas.end();
    return image.pixel(at.x() < 0 ? image.width() + at.x() : at.x(), at.y()) & 0xFFFFFF;
  };
  const int h = form.LayerCombo->height();
  // The layer colour swatch is probed half the box height in from the right edge, at mid-height.
  const QPoint swatch(-h / 2, h / 2);
  const QPoint middle(100, form.FillCombo->height() / 2);
  // On the default white background a WHITE layer is painted black; after the switch to a black
  // background the same layer shows white.
  EXPECT_EQ(paint(&TForm1::LayerComboDrawItem, form.LayerCombo, 3, swatch), 0x000000u);
  EXPECT_EQ(paint(&TForm1::LayerComboDrawItem, form.LayerCombo, 4, swatch), 0xC00000u);
  EXPECT_EQ(paint(&TForm1::FillComboDrawItem, form.FillCombo, 1, middle), 0x000000u);
  const QPoint lineMiddle(100, (form.LineCombo->height() - 1) / 2);
  EXPECT_EQ(paint(&TForm1::LineComboDrawItem, form.LineCombo, 0, lineMiddle), 0x000000u);
  EXPECT_EQ(paint(&TForm1::FillComboDrawItem, form.FillCombo, 0, middle), 0xFFFFFFu);
  GetScreenGraphics()->SetBackgroundWhite(false);
  EXPECT_EQ(paint(&TForm1::LayerComboDrawItem, form.LayerCombo, 3, swatch), 0xFFFFFFu);
}

TEST(StatusBar, BlackBackgroundTurnsBlackCurrentColourAndLayersWhite) {
  testsupport::UiSession session;
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  drawing->Color = ColorFromName("BLACK");
  drawing->Layer(2).color = ColorFromName("BLACK");
  drawing->Layer(5).color = ColorFromName("RED");
  GetScreenGraphics()->SetBackgroundWhite(false);
  // Switching to black turns a black current colour and black layers white, and leaves other
  // colours unchanged.
  EXPECT_EQ(drawing->Color, ColorFromName("WHITE"));
  EXPECT_EQ(drawing->Layer(2).color, ColorFromName("WHITE"));
  EXPECT_EQ(drawing->Layer(5).color, ColorFromName("RED"));
  EXPECT_EQ(session.Form().DrawFrame->Background, QColor(Qt::black));

  // A use-layer colour stays one.
  drawing->Color = ColorFromIndex(0);
  GetScreenGraphics()->SetBackgroundWhite(true);
  EXPECT_TRUE(drawing->Color.UseLayer);
  EXPECT_EQ(drawing->Layer(2).color, ColorFromName("BLACK"));
}

TEST(StatusBar, NumberSettingsInDisplayUnitsAreReadAsInches) {
  testsupport::UiSession session;
  SystemObject->Units = 4;  // centimetres
  ProgramSettings->WriteFloat("StoredCm", 2.54);
  // With centimetres shown and the inches flag set, the 1.0 default is treated as centimetres: 1 /
  // 2.54 ≈ 0.3937 inches.
  EXPECT_DOUBLE_EQ(SystemObject->ReadNumberSetting("NoSuchKey", 1.0, true), 0.39370078740157477);
  // The stored 2.54 cm is read as 1 inch; without the flag the raw 2.54 is returned.
  EXPECT_NEAR(SystemObject->ReadNumberSetting("StoredCm", 1.0, true), 1.0, 1e-15);
  EXPECT_DOUBLE_EQ(SystemObject->ReadNumberSetting("StoredCm", 1.0, false), 2.54);

  // A settings file that did not exist at start gives the defaults all run long.
  SystemObject->WriteTextSetting("Written", "stored");
  const bool wasNew = SettingsFileIsNew;
  // SettingsFileIsNew is set by hand and then restored, so the later tests see the real value
  // again.
  SettingsFileIsNew = true;
  EXPECT_EQ(SystemObject->ReadTextSetting("Written", "default"), "default");
  SettingsFileIsNew = wasNew;
  EXPECT_EQ(SystemObject->ReadTextSetting("Written", "default"), "stored");
}

TEST(StatusBar, WithoutATabletTogglingTheDigitizerChangesNothing) {
  testsupport::UiSession session;
  EXPECT_FALSE(SystemObject->DigitizerPresent());
  // Without a digitizer the toggle leaves relative mode, the tablet cursor and the digitizer box's
  // index as they were.
  SystemObject->ToggleDigitizerMode();
  EXPECT_FALSE(SystemObject->DigitizerRelative());
  EXPECT_FALSE(SystemObject->TabletCursorShown);
  EXPECT_EQ(session.Form().DigitCombo->currentIndex(), 0);
  // The calibration is kept all the same.
  SystemObject->SetDigitizerOriginX(2.5);
  SystemObject->SetDigitizerRotation(90.0);
  EXPECT_EQ(SystemObject->DigitizerOriginX(), 2.5);
  EXPECT_EQ(SystemObject->DigitizerRotation(), 90.0);
}

TEST(Inspector, DescribesPiecesTextsAndPoints) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  SystemObject->ShowIdPanel(true);
  ObjectClass* piece = AddOutline(*drawing, "LLXCL", {{0, 0}, {4, 0}, {4, 2}, {4, 4}, {0, 4}});
  piece->SetName("Back");
  piece->SetLineWidth(3);
  ObjectClass* text = drawing->AddObject('T');
  text->AddPoint(1, 1, 'L');
  text->SetText("CUT 2");
  text->size = 1.5;
  text->SetAngle(3.141592653589793 / 2);

  // Point At(2) is the third of five, so the inspector counts points from 1 and reports the point
  // at (4, 2).
  SystemObject->ShowObjectInfo(piece, piece->Points().At(2));
  ASSERT_EQ(drawing->ObjectCount(), 2);
  EXPECT_EQ(Text(form, "InspectorObjPointsLabel"), "Object 1 of 2");
  EXPECT_EQ(Text(form, "ObjectName"), "Back");
  EXPECT_EQ(Text(form, "LineWidthEdit"), "3");
  EXPECT_EQ(Text(form, "ObjectLayer"), "Layer0");
  // A piece shows its fill style sample, while its text and size fields stay blank.
  EXPECT_TRUE(form.findChild<StyleSample*>("ObjectIdFillStyleCanvas")->isVisibleTo(&form));
  EXPECT_EQ(Text(form, "TextEdit"), "");
  EXPECT_EQ(Text(form, "SizeEdit"), "");
  EXPECT_EQ(Text(form, "InspectorPntPositionLabel"), "Point 3 of 5");
  EXPECT_EQ(Text(form, "PointTypeEdit"), "Arc Start");
  EXPECT_EQ(Text(form, "PointX"), "4.00");
  EXPECT_EQ(Text(form, "PointY"), "2.00");
  // Page 0 of the ID panel is brought up so the screenshot shows it.
  form.IDPanel->setCurrentIndex(0);
  Photograph(form, "inspector_piece.png");

  SystemObject->ShowObjectInfo(text, nullptr);
  EXPECT_EQ(Text(form, "InspectorObjPointsLabel"), "Object 2 of 2");
  EXPECT_FALSE(form.findChild<StyleSample*>("ObjectIdFillStyleCanvas")->isVisibleTo(&form));
  EXPECT_FALSE(form.findChild<StyleSample*>("ObjectIdLineStyleCanvas")->isVisibleTo(&form));
  EXPECT_EQ(Text(form, "LineWidthEdit"), "");
  EXPECT_EQ(Text(form, "TextEdit"), "CUT 2");
  EXPECT_EQ(Text(form, "FontEdit"), "Vestrel");
  EXPECT_EQ(Text(form, "SizeEdit"), "1.5");
  // The angle set in radians, π/2, is shown in degrees.
  EXPECT_EQ(Text(form, "AngleEdit"), "90");
  EXPECT_EQ(Text(form, "PointEdit"), "");

  // With no object and no point every field is cleared, including the position labels.
  SystemObject->ShowObjectInfo(nullptr, nullptr);
  for (const char* field : {"InspectorObjPointsLabel", "TextEdit", "ObjectLayer", "PointX"})
    EXPECT_EQ(Text(form, field), "") << field;
}

TEST(DrawingArea, PaintsPiecesOnBothBackgroundsWithTheGridOnTop) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  DrawSamplePattern(*drawing);
  drawing->GridOn = true;
  drawing->GridSpacing = 1.0;
  SystemObject->ZoomAll();
  SystemObject->RefreshToolbar(true);
  SystemObject->ShowYardage();
  Photograph(form, "drawing_area_white.png");

  // A grid dot inside the solid piece shows over it.
  AbstractGraphics* screen = GetScreenGraphics();
  int x = 0;
  int y = 0;
  // World (20, 6) is a whole-number grid point inside the solid back piece, so its dot must cover
  // the fill; (20.5, 6.5) lies between dots and shows the LIGHTBLUE fill.
  screen->WorldToDevice(20.0, 6.0, x, y);
  const QImage& image = form.DrawFrame->Image();
  EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, 0x000000u);
  screen->WorldToDevice(20.5, 6.5, x, y);
  EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, ToQColor(ColorFromName("LIGHTBLUE")).rgb() & 0xFFFFFF);

  screen->SetBackgroundWhite(false);
  Photograph(form, "drawing_area_black.png");
  screen->WorldToDevice(20.0, 6.0, x, y);
  // On the black background the same grid dot turns white.
  EXPECT_EQ(form.DrawFrame->Image().pixel(x, y) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(DrawingArea, XorDrawnBetweenPaintsShowsAndGoesAgain) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  QTest::qWait(20);
  const QImage clean = form.DrawFrame->grab().toImage();
  AbstractGraphics* screen = GetScreenGraphics();
  double x = 0.0;
  double y = 0.0;
  screen->DeviceToWorld(100, 100, x, y);
  screen->PenColor = ColorFromName("RED");
  // In XOR mode, drawing the same mark a second time undoes the first; the test grabs the widget
  // rather than its image, so the mark is drawn outside a full repaint.
  screen->SetXorMode(1);
  screen->DrawXMark(x, y, 8);
  QTest::qWait(20);
  const QImage marked = form.DrawFrame->grab().toImage();
  EXPECT_NE(marked, clean);
  // The centre is crossed twice, so it shows a diagonal pixel.
  EXPECT_NE(marked.pixel(97, 97), clean.pixel(97, 97));
  screen->DrawXMark(x, y, 8);
  QTest::qWait(20);
  EXPECT_EQ(form.DrawFrame->grab().toImage(), clean);
  // XOR mode is switched off again so later drawing in this session paints normally.
  screen->SetXorMode(0);
}

TEST(DrawingArea, KeepsWhatItShowedWhileAMacroComputes) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  QTest::qWait(20);
  const QImage before = form.DrawFrame->Image().copy();
  AddOutline(*SystemAbstract::CurrentDrawing(), "LLL", {{-100, -100}, {100, -100}, {0, 100}});
  // While MacroRunning is set, an invalidate leaves the frame's image exactly as before even
  // though a large triangle was added; clearing the flag and invalidating again repaints it.
  SystemObject->MacroRunning = true;
  SystemObject->InvalidateDrawing();
  QTest::qWait(20);
  EXPECT_EQ(form.DrawFrame->Image(), before);
  SystemObject->MacroRunning = false;
  SystemObject->InvalidateDrawing();
  QTest::qWait(20);
  EXPECT_NE(form.DrawFrame->Image(), before);
}

}  // namespace
