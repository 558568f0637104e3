/*
 * Tests the layer dialog TLayerForms against the current drawing's layers. NextCutRatio is checked
 * on its own. The other tests build the form directly, or drive it as a modal through Answer, and
 * then read the drawing. Each row shows layer TopLayer plus its row number, so the scroll bar
 * decides which layer a row's clicks change.
 */
#include "ui/layer_forms.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "core/dialog_abs.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "ui/color_form.h"
#include "ui/painted_box.h"

namespace {

using testsupport::Answer;

// 9 up wraps to 1, and 1 down wraps to 9. An out-of-range 0 gives 1 going up and 8 going down, the
// same as 9.
TEST(CutRatio, CyclesOneToNineBothWays) {
  const struct {
    int ratio;
    bool up;
    int next;
  } cases[] = {{9, true, 1}, {1, false, 9}, {0, true, 1}, {0, false, 8},
               {4, true, 5}, {4, false, 3}, {1, true, 2}, {9, false, 8}};
  for (const auto& c : cases)
    EXPECT_EQ(NextCutRatio(c.ratio, c.up), c.next) << c.ratio << (c.up ? " up" : " down");
}

class LayerForm : public ::testing::Test {
 protected:
  DrawingData& Drawing() { return *CurrentDrawing(); }
  testsupport::UiSession session_;
};

TEST_F(LayerForm, RowsFollowTheScrollBarAndActOnTheirOwnLayer) {
  TLayerForms form;
  // From here, row r shows layer 10 + r, so row 2 is layer 12 and row 3 is layer 13.
  form.ScrollBar1->setValue(10);
  EXPECT_EQ(form.TopLayer, 10);
  form.CurrentClick(2);
  EXPECT_EQ(Drawing().CurrentLayer, 12);
  EXPECT_EQ(form.CurrentText(2), " * ");
  EXPECT_EQ(form.CurrentText(0), "   ");

  Drawing().Layer(13).cutratio = 9;
  QTest::mouseClick(form.UpDowns[3][0], Qt::LeftButton);
  EXPECT_EQ(Drawing().Layer(13).cutratio, 1);
  EXPECT_EQ(form.RatioText(3), " 1 ");
  form.OnClick(4);
  EXPECT_FALSE(Drawing().IsLayerOn(14));
  EXPECT_EQ(form.OnText(4), "Off");
  form.LockClick(0);
  EXPECT_TRUE(Drawing().Layer(10).locked);
  EXPECT_EQ(form.LockText(0), " * ");

  form.ScrollBar1->setValue(form.ScrollBar1->maximum());
  // A maximum of 15 with a last row of 8 means nine rows over 24 layers: 15 + 8 = 23.
  EXPECT_EQ(form.ScrollBar1->maximum(), 15);
  EXPECT_EQ(form.LayerOfRow(8), 23) << "the last row shows the last layer";

  form.AllOffButtonClick();
  for (int i = 0; i < 24; ++i) EXPECT_FALSE(Drawing().IsLayerOn(i)) << i;
  form.AllOnButtonClick();
  for (int i = 0; i < 24; ++i) EXPECT_TRUE(Drawing().IsLayerOn(i)) << i;
}

// The name typed in row 0 before scrolling, for layer 0, survives Cancel. The name typed for layer
// 12, which is still in view, is dropped.
TEST_F(LayerForm, CancelDropsOnlyTheNamesOfTheVisibleRows) {
  Drawing().Layer(0).name = "Layer0";
  Drawing().Layer(12).name = "Layer12";
  Answer<TLayerForms>([](TLayerForms& form) {
    form.Names[0]->setText("Front");
    form.ScrollBar1->setValue(10);  // row 1 now shows layer 10
    form.Names[2]->setText("Back");  // layer 12, still in view
    QTest::mouseClick(form.CancelButton, Qt::LeftButton);
  });
  DialogService->ShowLayers();
  EXPECT_EQ(Drawing().Layer(0).name, "Front");
  EXPECT_EQ(Drawing().Layer(12).name, "Layer12");

  Answer<TLayerForms>([](TLayerForms& form) {
    form.Names[2]->setText("Sleeve");
    QTest::mouseClick(form.OkButton, Qt::LeftButton);
  });
  DialogService->ShowLayers();
  EXPECT_EQ(Drawing().Layer(2).name, "Sleeve");
}

TEST_F(LayerForm, AChosenColourIsStoredWithoutTheLayerFlag) {
  TLayerForms form;
  // The colour form answers the use-layer colour: -(r + 256 g) packed.
  Answer<TColorForm>([](TColorForm& colors) {
    EXPECT_FALSE(colors.DefaultLayerButton->isEnabled());
    colors.done(4);
  });
  // The stored colour has UseLayer cleared, and its value is the one the existing comment above
  // describes.
  form.ColorClick(1);
  const DrawColor stored = Drawing().Layer(1).color;
  EXPECT_FALSE(stored.UseLayer);
  EXPECT_EQ(stored, ColorFromInt(1)) << "the use-layer colour's packed -1 stored as 1";

  Answer<TColorForm>([](TColorForm& colors) {
    colors.PanelClick(2, 1);
    colors.done(QDialog::Accepted);
  });
  form.ColorClick(1);
  EXPECT_EQ(Drawing().Layer(1).color, ColorFromIndex(1));
}

TEST_F(LayerForm, ResetAsksFirst) {
  Drawing().Layer(3).name = "Mine";
  Drawing().CurrentLayer = 3;
  TLayerForms form;
  // A No answer leaves the current layer at 3 and the name "Mine". A Yes answer resets both.
  for (bool yes : {false, true}) {
    Answer<QMessageBox>([yes](QMessageBox& box) {
      EXPECT_EQ(box.text(), "Reset layers to defaults?");
      box.done(yes ? QMessageBox::Yes : QMessageBox::No);
    });
    form.ResetClick();
    EXPECT_EQ(Drawing().CurrentLayer, yes ? 0 : 3);
    EXPECT_EQ(form.Names[3]->text() == "Mine", !yes);
  }
}

TEST_F(LayerForm, Pictures) {
  Drawing().Layer(0).color = ColorFromName("WHITE");
  Drawing().Layer(1).color = ColorFromName("BLACK");
  Drawing().Layer(2).locked = true;
  Drawing().Layer(3).layerOn = 0;
  Drawing().Layer(4).cutratio = 2;
  AbstractGraphics* screen = GetScreenGraphics();
  ASSERT_NE(screen, nullptr);
  // Saves one picture of the varied layer states per background colour, then sets the background
  // back to white.
  for (bool white : {true, false}) {
    screen->SetBackgroundWhite(white);
    TLayerForms form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    testsupport::SavePicture(form, white ? "layer_form_white.png" : "layer_form_black.png");
  }
  screen->SetBackgroundWhite(true);
}

}  // namespace
