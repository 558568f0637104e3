// The grading arrow editor as the user drives it: typed values, "B", up-down,
// Layer and list clicks, OK and Cancel; and pictures of it in each mode.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <numbers>

#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "model/arrow_point.h"
#include "model/drawing.h"
#include "model/point.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/edit_arrow_form.h"
#include "ui/painted_box.h"

namespace {

using testsupport::Answer;

class EditArrowFormTest : public ::testing::Test {
 protected:
  EditArrowFormTest() {
    SystemObject->ArrowValueMode = 1;
    SystemObject->ArrowValueUnit = 0;
    SystemObject->TestMode = false;
    SystemObject->Units = duInches;
    DrawingData* drawing = SystemAbstract::CurrentDrawing();
    drawing->ArrowAboutLayer = 0;
    ObjectClass* piece = drawing->AddObject('P');
    point = piece->AddPoint(2, 2, 'L');
    point->NewArrow(1.5, -0.75, "Hem");
    arrow = point->Arrow();
  }
  // A form on the arrow, shown and active, so that boxes take and lose the focus.
  std::unique_ptr<TEditArrowForm> Open() {
    auto form = std::make_unique<TEditArrowForm>(nullptr, arrow);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
  }
  // Types into the box and leaves it, as the user does with Tab.
  static void Type(QLineEdit* box, const char* text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
  }
  static std::vector<std::string> Column(const std::array<QLineEdit*, kArrowEditRows>& boxes) {
    std::vector<std::string> texts;
    for (QLineEdit* box : boxes) texts.push_back(box->text().toStdString());
    return texts;
  }
  static std::vector<std::string> Marks(const TEditArrowForm& form) {
    std::vector<std::string> marks;
    for (QLabel* mark : form.Break) marks.push_back(mark->text().toStdString());
    return marks;
  }
  static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
  static void Picture(TEditArrowForm& form, const std::string& name) {
    EXPECT_TRUE(form.grab().toImage().save(QString::fromStdString(TestOutputPath(name))));
  }

  testsupport::UiSession session;
  PointClass* point = nullptr;
  ArrowPointClass* arrow = nullptr;
};

const std::vector<std::string> kBlankX(kArrowEditRows, "");
const std::vector<std::string> kBlankY(kArrowEditRows, " ");

TEST_F(EditArrowFormTest, ANewArrowShowsItsBaseOffsetAndATypedValueMakesABreakPoint) {
  auto form = Open();
  EXPECT_EQ(form->windowTitle(), "Edit Grading Arrows");
  EXPECT_EQ(form->Name->text(), "Hem");
  EXPECT_EQ(form->XEdit[0]->text(), "1.50");
  EXPECT_EQ(form->YEdit[0]->text(), "-0.75");
  for (int i = 1; i < kArrowEditRows; ++i) {
    EXPECT_EQ(form->XEdit[i]->text(), "") << i;
    EXPECT_EQ(form->YEdit[i]->text(), " ") << i;
  }
  form->ScrollBar->setValue(15);  // sizes 15-23
  EXPECT_EQ(form->RowSizes[8], 23);
  EXPECT_EQ(Column(form->XEdit), kBlankX);
  EXPECT_EQ(Column(form->YEdit), kBlankY);
  form->ScrollBar->setValue(0);

  Type(form->XEdit[3], "0.25");
  EXPECT_TRUE(arrow->HasBreakPoint(3));
  EXPECT_EQ(form->Break[3]->text(), "B");
  EXPECT_EQ(form->XEdit[3]->text(), "0.25");
  for (int s = 0; s < kGradingSizes; ++s) {
    EXPECT_EQ(arrow->GetDx(s), s < 3 ? 1.5 : 0.25) << s;
    EXPECT_EQ(arrow->GetDy(s), -0.75) << s;
  }
  Picture(*form, "edit_arrow_xy.png");

  // "B" on the break point takes it away: the sizes from there show the base again.
  Click(form->Break[3]);
  EXPECT_FALSE(arrow->HasBreakPoint(3));
  EXPECT_EQ(form->XEdit[3]->text(), "");
  EXPECT_EQ(arrow->GetDx(20), 1.5);
  // "B" on size 0 takes the size-0 entry away: the value reads 0, the mark stays.
  Click(form->Break[0]);
  EXPECT_TRUE(arrow->BreakPoints().empty());
  EXPECT_EQ(form->XEdit[0]->text(), "0.00");
  EXPECT_EQ(form->Break[0]->text(), "B");
  // "B" where there is none adds one with the values in force, changing no value.
  Click(form->Break[5]);
  EXPECT_TRUE(arrow->HasBreakPoint(5));
  EXPECT_EQ(arrow->GetDx(5), 0.0);
}

TEST_F(EditArrowFormTest, ScaledUpClickChangesTheStepOfThatSizeOnly) {
  SystemObject->ArrowValueMode = 2;
  auto form = Open();
  EXPECT_EQ(form->XEdit[0]->palette().color(QPalette::Base), QColor(0, 255, 255));
  EXPECT_NE(form->XEdit[1]->palette().color(QPalette::Base), QColor(0, 255, 255));
  EXPECT_EQ(form->XEdit[0]->text(), "0.00");
  Picture(*form, "edit_arrow_scaled.png");
  Click(form->XUpDown[5]->Up);
  EXPECT_EQ(form->XEdit[5]->text(), "2.00");
  // The step of every other size is the base offset still; size 6 now shows it,
  // since it differs from size 5's.
  for (int s = 1; s < kGradingSizes; ++s) {
    if (s == 5) continue;
    EXPECT_EQ(arrow->GetDx(s), 1.5) << s;
  }
  EXPECT_EQ(form->XEdit[6]->text(), "1.50");
  Click(form->XUpDown[5]->Down);
  EXPECT_EQ(arrow->GetDx(5), 1.5);
}

TEST_F(EditArrowFormTest, RelativeEditsChangeTheRelativeValueOfOneSizeOnly) {
  SystemObject->ArrowValueMode = 3;
  auto form = Open();
  EXPECT_EQ(form->XEdit[4]->text(), "6.00");  // four steps of 1.5 above the base
  std::vector<std::string> x = Column(form->XEdit);
  Type(form->XEdit[5], "10");
  x[5] = "10.00";
  EXPECT_EQ(Column(form->XEdit), x);
  form->ScrollBar->setValue(15);
  x = Column(form->XEdit);
  Type(form->XEdit[7], "40");  // size 22
  x[7] = "40.00";
  EXPECT_EQ(Column(form->XEdit), x);
  EXPECT_TRUE(arrow->HasBreakPoint(23));
  for (const ArrowBreakPoint& b : arrow->BreakPoints()) EXPECT_LT(b.size, kGradingSizes);
  Picture(*form, "edit_arrow_relative.png");
}

TEST_F(EditArrowFormTest, PolarShowsDistanceAndAngleAndTurnsByOneDegree) {
  SystemObject->ArrowValueMode = 0;
  arrow->SetBreakPoint(0, 3.0, 4.0);
  arrow->SetBreakPoint(2, 0.0, 0.0);
  auto form = Open();
  EXPECT_EQ(form->XLabel->text(), "Distance");
  EXPECT_EQ(form->YLabel->text(), "Angle");
  EXPECT_EQ(form->XEdit[0]->text(), "5.00");
  EXPECT_EQ(form->YEdit[0]->text(), "53");
  Picture(*form, "edit_arrow_polar.png");
  Click(form->YUpDown[0]->Up);
  EXPECT_EQ(form->YEdit[0]->text(), "54");
  EXPECT_NEAR(std::hypot(arrow->GetDx(0), arrow->GetDy(0)), 5.0, 1e-12);
  EXPECT_NEAR(std::atan2(arrow->GetDy(0), arrow->GetDx(0)),
              std::atan2(4.0, 3.0) + std::numbers::pi / 180, 1e-12);
  Click(form->YUpDown[2]->Down);
  EXPECT_EQ(arrow->GetDx(2), 0.0);
  EXPECT_EQ(arrow->GetDy(2), 0.0);
  // A typed angle turns the value and keeps its length.
  Type(form->YEdit[0], "90");
  EXPECT_NEAR(arrow->GetDx(0), 0.0, 1e-12);
  EXPECT_NEAR(arrow->GetDy(0), 5.0, 1e-12);
  form->ModeList->setCurrentIndex(1);
  EXPECT_EQ(form->XLabel->text(), "dX");
  EXPECT_EQ(form->YLabel->text(), "dY");
  EXPECT_EQ(SystemObject->ArrowValueMode, 1);
}

TEST_F(EditArrowFormTest, MillimetresAreShownTypedAndSteppedInMillimetres) {
  SystemObject->Units = duCentimeters;
  auto form = Open();
  ASSERT_EQ(form->UnitList->count(), 2);
  EXPECT_EQ(form->UnitList->currentText(), "mm");
  EXPECT_EQ(SystemObject->ArrowValueUnit, 6);
  EXPECT_EQ(form->XEdit[0]->text(), "38.10");  // 1.5 inches
  Type(form->XEdit[0], "25");
  EXPECT_NEAR(arrow->GetDx(0), 2.5 / 2.54, 1e-12);
  EXPECT_EQ(form->XEdit[0]->text(), "25.00");
  Click(form->XUpDown[0]->Up);
  EXPECT_EQ(form->XEdit[0]->text(), "26.00");
  Picture(*form, "edit_arrow_mm.png");
  form->UnitList->setCurrentIndex(1);
  EXPECT_EQ(SystemObject->ArrowValueUnit, 7);
  EXPECT_EQ(form->XEdit[0]->text(), "2.60");
}

TEST_F(EditArrowFormTest, ALayerClickMakesThatSizeTheBase) {
  SystemObject->ArrowValueMode = 2;
  auto form = Open();
  Click(form->Layer[4]);
  EXPECT_EQ(SystemAbstract::CurrentDrawing()->ArrowAboutLayer, 4);
  EXPECT_EQ(form->XEdit[4]->palette().color(QPalette::Base), QColor(0, 255, 255));
  EXPECT_NE(form->XEdit[0]->palette().color(QPalette::Base), QColor(0, 255, 255));
  EXPECT_EQ(form->XEdit[4]->text(), "0.00");
  // Below the base each size shows its step, blank where it equals the step of the
  // size next toward the base.
  EXPECT_EQ(form->XEdit[3]->text(), "1.50");
  EXPECT_EQ(form->XEdit[0]->text(), "");
}

TEST_F(EditArrowFormTest, CancelPutsTheModeAndUnitBackAndOkKeepsThemWithTheName) {
  SystemObject->ArrowValueUnit = 2;
  bool cancelled = false;
  Answer<TEditArrowForm>([](TEditArrowForm& form) {
    form.ModeList->setCurrentIndex(3);
    form.UnitList->setCurrentIndex(4);
    form.Name->setText("Changed");
    EXPECT_EQ(SystemObject->ArrowValueMode, 3);
    // A value still being typed at Cancel is not applied.
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    form.XEdit[2]->setFocus();
    form.XEdit[2]->selectAll();
    QTest::keyClicks(form.XEdit[2], "7");
    Click(form.CancelButton);
  });
  DialogService->EditGradingArrow(cancelled, point);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(SystemObject->ArrowValueMode, 1);
  EXPECT_EQ(SystemObject->ArrowValueUnit, 2);
  EXPECT_EQ(arrow->Name(), "Hem");
  EXPECT_FALSE(arrow->HasBreakPoint(2));

  cancelled = false;
  Answer<TEditArrowForm>([](TEditArrowForm& form) {
    form.ModeList->setCurrentIndex(3);
    form.UnitList->setCurrentIndex(4);
    form.Name->setText("Changed");
    // A value being typed is applied at OK.
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    form.XEdit[2]->setFocus();
    form.XEdit[2]->selectAll();
    QTest::keyClicks(form.XEdit[2], "7");
    Click(form.OkButton);
  });
  DialogService->EditGradingArrow(cancelled, point);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(SystemObject->ArrowValueMode, 3);
  EXPECT_EQ(SystemObject->ArrowValueUnit, 4);
  EXPECT_EQ(arrow->Name(), "Changed");
  EXPECT_TRUE(arrow->HasBreakPoint(2));
}

}  // namespace
