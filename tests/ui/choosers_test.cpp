// The dialog service's choosers, each driven through its form as a user would.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "core/system_abstract.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "tests/support/test_env.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "ui/choice_dialogs.h"
#include "ui/color_form.h"
#include "ui/dialog_imp.h"
#include "ui/line_forms.h"
#include "ui/painted_box.h"
#include "ui/seam_allowance_form.h"

namespace {

using testsupport::Answer;
using testsupport::SavePicture;

// Each test runs inside a UI session and talks to the dialog service through Dialogs(). Answer
// installs the handler that acts on the next form of the given type once it is shown modally.
class Choosers : public ::testing::Test {
 protected:
  DialogAbs& Dialogs() { return *DialogService; }
  static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
  // The single click comes first, the sequence a user's double click produces, so the item is
  // chosen before the double click acts on it.
  static void DoubleClick(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::mouseDClick(widget, Qt::LeftButton);
  }
  // Runs `show` once on a white and once on a black screen background, with the
  // name's ending for each.
  static void OnBothBackgrounds(const std::function<void(const std::string&)>& show) {
    AbstractGraphics* screen = GetScreenGraphics();
    ASSERT_NE(screen, nullptr);
    const bool white = screen->BackgroundWhite;
    for (bool on : {true, false}) {
      screen->SetBackgroundWhite(on);
      show(on ? "_white.png" : "_black.png");
    }
    // The original background is put back so later tests see the screen as they found it.
    screen->SetBackgroundWhite(white);
  }

  testsupport::UiSession session_;
};

// ListSetIndex is 0-based, but ListHighlight and ListRun count from 1, with 0 for none.
// Preselecting index 2 (Sleeve) highlights 3 before the form shows. A click on row 1 (Back) then
// highlights 2, and OK returns 2.
TEST_F(Choosers, TheListHighlightsThePreselectedEntryFirstAndOkOnNothingAsksForOne) {
  std::vector<int> highlighted;
  Dialogs().ListBegin("Which object");
  for (const char* item : {"Front", "Back", "Sleeve", "Collar"}) Dialogs().ListAdd(item);
  Dialogs().ListHighlight = [&](int n) { highlighted.push_back(n); };
  Dialogs().ListSetIndex(2);
  std::vector<int> beforeShown;
  Answer<TListDialog>([&](TListDialog& form) {
    beforeShown = highlighted;
    SavePicture(form, "list_dialog.png");
    EXPECT_EQ(form.windowTitle(), "Which object");
    // A click on an entry highlights it too.
    const QRect back = form.ListBox->visualItemRect(form.ListBox->item(1));
    QTest::mouseClick(form.ListBox->viewport(), Qt::LeftButton, {}, back.center());
    Click(form.OkButton);
  });
  EXPECT_EQ(Dialogs().ListRun(), 2);
  EXPECT_EQ(beforeShown, std::vector<int>{3});
  EXPECT_EQ(highlighted, (std::vector<int>{3, 2}));
  EXPECT_TRUE(Dialogs().ListHighlight) << "kept after a choice";

  // Nothing preselected: no entry looks chosen, also once the list has the focus,
  // and OK asks for one instead of answering none.
  Dialogs().ListBegin("Which object");
  Dialogs().ListAdd("Front");
  Dialogs().ListAdd("Back");
  Dialogs().ListSetIndex(-1);
  std::string asked;
  Answer<TListDialog>([&](TListDialog& form) {
    form.ListBox->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(form.ListBox->currentRow(), -1);
    EXPECT_EQ(form.SelectedIndex(), -1);
    Answer<QMessageBox>([&](QMessageBox& box) {
      asked = box.windowTitle().toStdString() + ": " + box.text().toStdString();
      box.accept();
    });
    QTest::keyClick(form.ListBox, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible()) << "OK on nothing closed the list";
    QTest::keyClick(form.ListBox, Qt::Key_Down);
    EXPECT_EQ(form.SelectedIndex(), 0) << "the arrow keys start from the first entry";
    Click(form.CancelButton);
  });
  // Cancel answers 0, clears the highlight callback and drops the global list form.
  EXPECT_EQ(Dialogs().ListRun(), 0);
  EXPECT_EQ(asked, "Which object: Choose one entry of the list.");
  EXPECT_FALSE(Dialogs().ListHighlight);
  EXPECT_EQ(ListDialog, nullptr);

  // An empty list has nothing to ask for: OK answers none.
  Dialogs().ListBegin("Which object");
  Answer<TListDialog>([&](TListDialog& form) { Click(form.OkButton); });
  EXPECT_EQ(Dialogs().ListRun(), 0);
}

// useLayer (ColorFromInt(-1)) stands for the current layer's colour. The form opens showing the
// layer's RED for it, so OK on an untouched use-layer colour answers RED, not useLayer. Cancel
// answers the colour given, and the layer button answers useLayer.
TEST_F(Choosers, TheColourFormChoosesBySwatchLayerColourOrNotAtAll) {
  DrawingData& drawing = *CurrentDrawing();
  drawing.CurrentLayer = 5;
  drawing.Layer(5).color = ColorFromName("RED");
  const DrawColor useLayer = ColorFromInt(-1);
  const DrawColor green = ColorFromName("GREEN");
  const struct {
    const char* name;
    DrawColor given;
    std::function<void(TColorForm&)> act;
    DrawColor answer;
  } cases[] = {
      {"swatch and OK", useLayer,
       [](TColorForm& f) {
         Click(f.Panels[1][2]);  // column 2, row 3
         Click(f.OkButton);
       },
       ColorFromIndex(9)},
      {"double click on WHITE", green, [](TColorForm& f) { DoubleClick(f.Panels[3][3]); },
       ColorFromName("WHITE")},
      {"layer colour", green,
       [](TColorForm& f) {
         Click(f.Panels[0][0]);
         Click(f.DefaultLayerButton);
       },
       useLayer},
      {"cancel", useLayer,
       [](TColorForm& f) {
         Click(f.Panels[2][2]);
         QTest::keyClick(&f, Qt::Key_Escape);
       },
       useLayer},
      {"OK as opened on a use-layer colour", useLayer, [](TColorForm& f) { Click(f.OkButton); },
       ColorFromName("RED")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawColor opened;
    Answer<TColorForm>([&](TColorForm& form) {
      opened = form.ChosenColor;
      c.act(form);
    });
    EXPECT_EQ(Dialogs().AskColor(c.given, true), c.answer);
    EXPECT_EQ(opened, c.given == useLayer ? ColorFromName("RED") : c.given);
    EXPECT_EQ(ColorForm, nullptr);
  }
  // The swatch's answer is a fixed colour, so the first case cannot match useLayer by accident.
  EXPECT_FALSE(ColorFromIndex(9).UseLayer);

  bool layerButtonEnabled = true;
  Answer<TColorForm>([&](TColorForm& form) {
    layerButtonEnabled = form.DefaultLayerButton->isEnabled();
    form.PanelClick(2, 3);
    SavePicture(form, "color_form.png");
    form.reject();
  });
  // With false as the second argument, the layer button is disabled.
  Dialogs().AskColor(green, false);
  EXPECT_FALSE(layerButtonEnabled);
}

// Distances are held in inches and shown in the display unit: with centimetres, 1 is shown as
// 2.54. The mode is 1 to continue, 2 for done and closed, 3 for done and open, and 0 for cancel.
// On OK the shown 2.54 converts back to 1 within 1e-12. On cancel the typed "5" is not taken.
TEST_F(Choosers, TheSeamAllowanceIsShownInDisplayUnitsAndTellsWhatComesNext) {
  SystemObject->Units = duCentimeters;
  const struct {
    const char* name;
    std::function<void(TSeamAllowance&)> act;
    int mode;
  } cases[] = {
      {"continue", [](TSeamAllowance& f) { Click(f.OkButton); }, 1},
      {"done open",
       [](TSeamAllowance& f) {
         Click(f.RadioOpen);
         Click(f.OkButton);
       },
       3},
      {"done closed",
       [](TSeamAllowance& f) {
         Click(f.RadioDoneClose);
         Click(f.OkButton);
       },
       2},
      {"double click on done open", [](TSeamAllowance& f) { QTest::mouseDClick(f.RadioOpen, Qt::LeftButton); },
       3},
      {"cancel",
       [](TSeamAllowance& f) {
         f.Distance->setText("5");
         Click(f.CancelButton);
       },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double distance = 1;
    QString shown;
    Answer<TSeamAllowance>([&](TSeamAllowance& form) {
      shown = form.Distance->text();
      c.act(form);
    });
    EXPECT_EQ(Dialogs().AskSeamAllowance(distance, true), c.mode);
    EXPECT_EQ(shown, "2.54");
    EXPECT_NEAR(distance, 1, 1e-12);
  }
}

// Exactly one picture is visible at a time, matching the chosen radio. DoneImage shows on a new
// form, and the done-closed choice reports mode 2.
TEST_F(Choosers, OneSeamPictureShowsTheChosenOption) {
  TSeamAllowance form;
  auto visible = [&] {
    std::string shown;
    for (QLabel* p : {form.DoneImage, form.OpenImage, form.ClosedImage})
      if (p->isVisibleTo(&form)) shown += p->objectName().toStdString();
    return shown;
  };
  EXPECT_TRUE(form.OkButton->isEnabled());
  EXPECT_EQ(visible(), "DoneImage");
  form.RadioOpen->click();
  EXPECT_EQ(visible(), "OpenImage");
  SavePicture(form, "seam_allowance_form.png");
  form.RadioDoneClose->click();
  EXPECT_EQ(visible(), "ClosedImage");
  EXPECT_EQ(form.ChosenMode(), 2);
}

// A double click on PaintBoxes[6] answers LTBKSLASH at once. A form opened on SOLID or PICTURE
// starts with brush style 0, while LTBKSLASH opens with the horizontal brush. OK without a click
// keeps the given pattern, and so does cancel after a click.
TEST_F(Choosers, FillPatternsAreChosenBySwatch) {
  const DrawColor white = ColorFromName("WHITE");
  int openedStyle = -1;
  Answer<TPatternForm>([&](TPatternForm& form) {
    openedStyle = form.BrushStyle;
    DoubleClick(form.PaintBoxes[6]);  // PaintBox7
  });
  EXPECT_EQ(Dialogs().AskFillPattern(white, PatternType("SOLID")).Name(), "LTBKSLASH");
  EXPECT_EQ(openedStyle, 0);

  Answer<TPatternForm>([&](TPatternForm& form) {
    openedStyle = form.BrushStyle;
    // White shows as black on the white screen background.
    EXPECT_EQ(form.PatternColor, 0);
    Click(form.OkButton);
  });
  EXPECT_EQ(Dialogs().AskFillPattern(white, PatternType("LTBKSLASH")).Name(), "LTBKSLASH")
      << "OK without a click keeps the pattern";
  EXPECT_EQ(BrushStyleOf(openedStyle), Qt::HorPattern);

  Answer<TPatternForm>([&](TPatternForm& form) {
    openedStyle = form.BrushStyle;
    Click(form.PaintBoxes[0]);
    Click(form.CancelButton);
  });
  EXPECT_EQ(Dialogs().AskFillPattern(white, PatternType("PICTURE")).Name(), "PICTURE");
  EXPECT_EQ(openedStyle, 0);

  OnBothBackgrounds([this](const std::string& ending) {
    Answer<TPatternForm>([&](TPatternForm& form) {
      SavePicture(form, "pattern_form" + ending);
      form.reject();
    });
    Dialogs().AskFillPattern(ColorFromName("WHITE"), PatternType("HATCH"));
  });
}

// The answer is the index of the clicked sample. Closing the window answers the style given, 1,
// and a double click on Lines[3] answers 3 without OK.
TEST_F(Choosers, LineStylesAreChosenBySample) {
  Answer<TLineForms>([](TLineForms& form) {
    Click(form.Lines[2]);
    Click(form.OkButton);
  });
  EXPECT_EQ(Dialogs().AskLineStyle(ColorFromName("BLUE"), 0), 2);
  Answer<TLineForms>([](TLineForms& form) {
    Click(form.Lines[4]);
    form.close();
  });
  EXPECT_EQ(Dialogs().AskLineStyle(ColorFromName("BLUE"), 1), 1);
  Answer<TLineForms>([](TLineForms& form) { DoubleClick(form.Lines[3]); });
  EXPECT_EQ(Dialogs().AskLineStyle(ColorFromName("BLUE"), 1), 3);

  OnBothBackgrounds([this](const std::string& ending) {
    Answer<TLineForms>([&](TLineForms& form) {
      SavePicture(form, "line_form" + ending);
      form.reject();
    });
    Dialogs().AskLineStyle(ColorFromName("BLACK"), 3);
  });
}

// Up is disabled on the first row and Down on the last, where a click changes nothing. The
// selection follows the moved entry. Down twice from M,S,L gives S,M,L and then S,L,M.
TEST_F(Choosers, TheOrderListMovesEntriesByArrowsAndByDragging) {
  TOrderListBoxForm form;
  for (const char* item : {"S", "M", "L"}) form.AddItem(item);
  form.SelectFirst();
  EXPECT_FALSE(form.UpButton->isEnabled());
  EXPECT_TRUE(form.DownButton->isEnabled());
  form.ListBox->setCurrentRow(1);
  form.UpButtonClick();
  EXPECT_EQ(form.Items(), (std::vector<AnsiString>{"M", "S", "L"}));
  EXPECT_EQ(form.ListBox->currentRow(), 0);
  EXPECT_FALSE(form.UpButton->isEnabled());
  form.DownButtonClick();
  form.DownButtonClick();
  EXPECT_EQ(form.Items(), (std::vector<AnsiString>{"S", "L", "M"}));
  EXPECT_FALSE(form.DownButton->isEnabled());
  form.DownButtonClick();  // nowhere to go
  EXPECT_EQ(form.Items(), (std::vector<AnsiString>{"S", "L", "M"}));

  // The resize and layout give the rows real positions before the form is shown, so visualItemRect
  // can find their centres.
  form.resize(form.size());
  form.ListBox->doItemsLayout();
  auto centre = [&](int row) { return form.ListBox->visualItemRect(form.ListBox->item(row)).center(); };
  // Dragging row 2 (M) onto row 0 moves M to the top. A press below every entry, or a drop there,
  // leaves the order alone. Drag-over accepts only the form's own list box.
  form.ListBoxMouseDown(centre(2));
  form.ListBoxDragDrop(centre(0));
  EXPECT_EQ(form.Items(), (std::vector<AnsiString>{"M", "S", "L"}));
  form.ListBoxMouseDown(QPoint(5, 200));  // below every entry
  form.ListBoxDragDrop(centre(0));
  form.ListBoxMouseDown(centre(0));
  form.ListBoxDragDrop(QPoint(5, 200));
  EXPECT_EQ(form.Items(), (std::vector<AnsiString>{"M", "S", "L"}));
  EXPECT_FALSE(form.ListBoxDragOver(nullptr));
  EXPECT_TRUE(form.ListBoxDragOver(form.ListBox));
  SavePicture(form, "order_list_form.png");
}

// The first entry starts selected, and Down swaps it with the second. Only OK writes the new order
// back into sizes and returns true; cancel leaves sizes as given.
TEST_F(Choosers, OrderRunGivesTheNewOrderOnOkOnly) {
  std::vector<AnsiString> sizes = {"S", "M", "L"};
  for (bool ok : {false, true}) {
    Dialogs().OrderBegin("Grading order");
    for (const AnsiString& s : sizes) Dialogs().OrderAdd(s);
    Answer<TOrderListBoxForm>([ok](TOrderListBoxForm& form) {
      EXPECT_EQ(form.ListBox->currentRow(), 0) << "the first entry is selected";
      form.DownButtonClick();
      Click(ok ? form.OkButton : form.CancelButton);
    });
    EXPECT_EQ(Dialogs().OrderRun(sizes), ok);
    EXPECT_EQ(sizes, ok ? (std::vector<AnsiString>{"M", "S", "L"})
                        : (std::vector<AnsiString>{"S", "M", "L"}));
  }
}

// A depth that is not a number brings up a message and keeps the form open. Cancel then answers
// false and leaves depth at 1.25, while a valid 2.5 with OK is stored.
TEST_F(Choosers, APleatDepthThatIsNoNumberIsRefusedAndTheFormStaysOpen) {
  double depth = 1.25;
  QString shown;
  std::string message;
  Answer<TPleatForm>([&](TPleatForm& form) {
    shown = form.DepthEdit->text();
    SavePicture(form, "pleat_form.png");
    form.DepthEdit->setText("deep");
    Answer<QMessageBox>([&](QMessageBox& box) {
      message = box.text().toStdString();
      box.accept();
    });
    Click(form.OkButton);
    EXPECT_TRUE(form.isVisible()) << "still open after the refusal";
    Click(form.CancelButton);
  });
  EXPECT_FALSE(Dialogs().AskPleat(depth));
  EXPECT_EQ(shown, "1.25");
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(depth, 1.25);

  Answer<TPleatForm>([&](TPleatForm& form) {
    form.DepthEdit->setText("2.5");
    Click(form.OkButton);
  });
  EXPECT_TRUE(Dialogs().AskPleat(depth));
  EXPECT_EQ(depth, 2.5);
}

// Pictures are looked up in PictureFolder, which needs the trailing slash, and the BMP extension
// in capitals still loads. A missing file or a text file hides the image.
TEST_F(Choosers, TheStyleFormShowsTheChosenItemsPictureAndFitsTheLargest) {
  testsupport::ScopedTempDir dir;
  QImage wide(300, 120, QImage::Format_RGB32);
  wide.fill(Qt::darkCyan);
  QImage tall(140, 260, QImage::Format_RGB32);
  tall.fill(Qt::darkYellow);
  ASSERT_TRUE(wide.save(QString::fromStdString((dir.path() / "wide.jpg").string()), "JPG"));
  ASSERT_TRUE(tall.save(QString::fromStdString((dir.path() / "tall.BMP").string()), "BMP"));

  TStyleForm form;
  form.PictureFolder = dir.str() + "/";
  form.SetItems({"Wide", "Tall", "Missing", "Text"});
  form.Pictures = {"wide.jpg", "tall.BMP", "gone.jpg", "notes.txt"};
  form.RadioClick();
  EXPECT_TRUE(form.Image1->isVisibleTo(&form));
  EXPECT_TRUE(form.Image1->pixmap().isNull()) << "no item chosen: no picture";
  // Fitting to the widest and tallest picture gives a width of the larger of Button3's right edge
  // and 300 + Image1's x, plus half a button height. The height is the larger of 260 and the
  // radio's height, plus Image1's y and two button heights. Button1 then sits one and a half
  // button heights above the bottom.
  FitStyleFormToPictures(form);
  const int buttonHeight = form.Button3->height();
  EXPECT_EQ(form.width(), std::max(form.Button3->x() + form.Button3->width(), 300 + form.Image1->x()) +
                              buttonHeight / 2);
  EXPECT_EQ(form.height(), std::max(260, form.Radio->height()) + form.Image1->y() + 2 * buttonHeight);
  EXPECT_EQ(form.Button1->y(), form.height() - 2 * buttonHeight + buttonHeight / 2);

  const struct {
    int item;
    bool shown;
    QSize size;
  } cases[] = {{0, true, {300, 120}}, {1, true, {140, 260}}, {2, false, {}}, {3, false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    form.Radio->SetItemIndex(c.item);
    EXPECT_EQ(form.Image1->isVisibleTo(&form), c.shown);
    if (c.shown) {
      EXPECT_EQ(form.Image1->size(), c.size);
    }
  }
  form.Radio->SetItemIndex(0);
  // Button2 leaves its choice in Tag, here 1.
  form.Button2Click();
  EXPECT_EQ(form.Tag, 1);
  SavePicture(form, "style_form.png");
}

}  // namespace
