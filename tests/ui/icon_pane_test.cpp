// The icon pane: the page layout, the buttons' stored settings, user buttons.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "core/command_palette.h"
#include "core/system_abstract.h"
#include "foundation/text_helpers.h"
#include "foundation/settings_store.h"
#include "tests/support/fake_icon.h"
#include "tests/support/test_env.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/components.h"
#include "ui/icon_imp.h"
#include "ui/main_window.h"
#include "ui/system_imp.h"
#include "ui/ves_button_widget.h"

namespace {

using testsupport::FakeIcon;

// The raw pointer is returned so that the test can read the layout fields that LayoutIcons sets on
// the icon.
FakeIcon* AddIcon(IconListType& page, const char* name, int order, int width, int height) {
  auto* icon = new FakeIcon(name, order);
  icon->width = width;
  icon->height = height;
  page.Add(icon);
  return icon;
}

TEST(IconLayout, RowsFollowTheSortOrderAndBreakAtThePanesEdge) {
  IconListType page;
  FakeIcon* a = AddIcon(page, "A", 5, 25, 20);
  FakeIcon* b = AddIcon(page, "B", 5, 25, 30);  // added after A: laid out before it
  FakeIcon* c = AddIcon(page, "C", 3, 25, 25);
  FakeIcon* hidden = AddIcon(page, "H", 1, 25, 25);
  hidden->hidden = true;
  FakeIcon* disabled = AddIcon(page, "D", 1, 25, 25);
  disabled->enabled = false;
  FakeIcon* wide = AddIcon(page, "W", 9, 80, 10);
  FakeIcon* last = AddIcon(page, "L", 10, 25, 25);

  // Layout at width 60 goes like this. Sorted by order, H and D take no place. C sits at 0 and B
  // at 25; A would end at 75, beyond 60, so it starts a new row at y 30, the height of that row's
  // tallest icon. W is 80 wide and fills its own row at y 50, and L follows at y 60.
  LayoutIcons(page, 60);
  const struct {
    FakeIcon* icon;
    int left, top;
  } expected[] = {{c, 0, 0}, {b, 25, 0}, {a, 0, 30}, {wide, 0, 50}, {last, 0, 60}};
  for (const auto& e : expected) {
    EXPECT_TRUE(e.icon->visible) << e.icon->CommandName();
    EXPECT_EQ(e.icon->left, e.left) << e.icon->CommandName();
    EXPECT_EQ(e.icon->top, e.top) << e.icon->CommandName();
  }
  EXPECT_FALSE(hidden->visible);
  EXPECT_FALSE(disabled->visible);
}

// Stores a setting that RebuildIconPages reads when it creates the icon lists.
void Store(const AnsiString& key, const AnsiString& text) { ProgramSettings->WriteString(key, text); }

// Builds the icon pages again from the settings, as a start-up does.
void RebuildIconPages() {
  // The lists are freed and then created again from the stored settings. Only after that are the
  // controls updated and page 7 shown.
  SystemObject->FreeIconLists();
  SystemObject->CreateIconLists();
  SystemObject->UpdateCommandControls();
  SystemObject->SetIconPage(7);
}

TEST(ToolButtons, StoredValuesAndUserButtonsTakeEffectAtStartUp) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  testsupport::ScopedTempDir dir;
  const AnsiString picture = (dir.path() / "line.png").string();
  QImage red(24, 24, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(picture)));

  Store("Buttons_ButtonLineButtonCommand", "TESTCMD");
  // As the expectations below show, a stored Vis of "0" leaves the Line button shown and "1" hides
  // the Open button.
  Store("Buttons_ButtonLineButtonVis", "0");
  Store("Buttons_ButtonLineButtonSortOrder", "1");
  Store("Buttons_ButtonLineButtonImage", picture);
  Store("Buttons_ButtonOpenButtonVis", "1");
  Store("Buttons_ButtonOpenButtonCommand", "Empty");
  Store("Button_TestButton0", "TestButton0");
  Store("Button_TestButton0Command", "TESTCMD");
  Store("Button_TestButton2", "TestButton2");  // after a gap: not read
  RebuildIconPages();

  auto* line = AsVesButton(form.ToolButton("LineButton"));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isVisible());
  // The stored picture path becomes the button's GlyphFile.
  EXPECT_EQ(line->GlyphFile, picture);
  auto* open = AsVesButton(form.ToolButton("OpenButton"));
  EXPECT_FALSE(open->isVisible());
  EXPECT_EQ(open->Command, "Open");  // "Empty" keeps the design's command
  auto* user = AsVesButton(form.ToolButton("TestButton0"));
  ASSERT_NE(user, nullptr);
  // The user button TestButton0 is found on the main icon list fMainIcon.
  EXPECT_TRUE(user->List.Contains(fMainIcon));
  // User buttons are read from number 0 upward. The missing TestButton1 stops the reading, so
  // TestButton2 is never created.
  EXPECT_EQ(form.ToolButton("TestButton2"), nullptr);
  // A user button's own order is 0: it leads the page, the Line button follows.
  EXPECT_EQ(user->pos(), QPoint(0, 0));
  EXPECT_EQ(line->pos(), QPoint(user->width(), 0));
  // The two buttons of the same width share one row, so the pane is two button widths wide.
  EXPECT_EQ(form.IconPane->PanelWidth(), 2 * line->width());

  // Both the Line button and the user button were given TESTCMD, so each click starts it once
  // more.
  QTest::mouseClick(line, Qt::LeftButton);
  EXPECT_EQ(session.TestCommandStarts, 1);
  QTest::mouseClick(user, Qt::LeftButton);
  EXPECT_EQ(session.TestCommandStarts, 2);
}

// A settings file edited by hand may hold any number: an order beyond the range
// of int is held to it.
TEST(ToolButtons, AStoredOrderBeyondTheRangeOfIntIsHeldToIt) {
  testsupport::UiSession session;
  // "1e20" goes past INT_MAX and "-1e20" below INT_MIN. Each is held to the nearest bound.
  Store("Buttons_ButtonLineButtonSortOrder", "1e20");
  Store("Buttons_ButtonOpenButtonSortOrder", "-1e20");
  RebuildIconPages();
  auto* line = AsVesButton(session.Form().ToolButton("LineButton"));
  auto* open = AsVesButton(session.Form().ToolButton("OpenButton"));
  ASSERT_NE(line, nullptr);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(line->SortOrder, INT_MAX);
  EXPECT_EQ(open->SortOrder, INT_MIN);
}

TEST(ToolButtons, UserButtonsAreStoredWithConsecutiveNumbersAndStaleOnesRemoved) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  for (const char* n : {"0", "1", "2"}) {
    Store(AnsiString("Button_TestButton") + n, AnsiString("TestButton") + n);
    Store(AnsiString("Button_TestButton") + n + "Command", AnsiString("Command") + n);
  }
  RebuildIconPages();
  ASSERT_NE(form.ToolButton("TestButton2"), nullptr);
  // The configuration deletes the middle one.
  SystemObject->FreeIconLists();
  delete form.ToolButton("TestButton1");

  auto read = [](const AnsiString& key) { return ProgramSettings->ReadString(key, ""); };
  // The remaining buttons are renumbered from 0. The former TestButton2, with Command2, is stored
  // as TestButton1, the count becomes 2, and the entries numbered 2 are cleared.
  SystemObject->WriteUserButtons();
  EXPECT_EQ(read("Button_ButtonCount"), "2");
  EXPECT_EQ(read("Button_TestButton1"), "TestButton1");
  EXPECT_EQ(read("Button_TestButton1Command"), "Command2");
  EXPECT_EQ(read("Button_TestButton2"), "");
  EXPECT_EQ(read("Button_TestButton2Command"), "");

  // "Defaults": nothing of the layout is kept.
  SystemObject->CustomButtonLayout = false;
  SystemObject->SaveWindowLayout();
  for (const char* key : {"Button_ButtonCount", "Button_TestButton0", "Button_TestButton1Command",
                          "Buttons_ButtonLineButtonVis", "Buttons_ButtonNewButtonSortOrder"})
    EXPECT_EQ(read(key), "") << key;
  SystemObject->CustomButtonLayout = true;
  // With the layout kept, each design button's visibility, picture, command and order is written
  // again, with the values checked below.
  SystemObject->SaveWindowLayout();
  EXPECT_EQ(read("Buttons_ButtonLineButtonVis"), "0");
  EXPECT_EQ(read("Buttons_ButtonMergeButtonVis"), "1");
  EXPECT_EQ(read("Buttons_ButtonLineButtonImage"), "0");
  EXPECT_EQ(read("Buttons_ButtonHelpButtonCommand"), "Empty");
  EXPECT_EQ(read("Buttons_ButtonNewButtonSortOrder"), "2");
}

TEST(StatusPanels, VisibilityAndWidthAreStoredAndRestoredWithTheSplitterOfTheirStem) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  auto* color = form.findChild<Panel*>("ColorPanel");
  ASSERT_NE(color, nullptr);
  auto* split = new QSplitter(&form);
  // The splitter's name is the panel's name with "Split" in place of "Panel". Restoring hides it
  // together with ColorPanel.
  split->setObjectName("ColorSplit");
  Store("Panel_ColorPanelVis", "0");
  Store("Panel_ColorPanelWidth", "77");
  static_cast<SystemImp*>(SystemObject)->RestoreStatusPanels();
  EXPECT_TRUE(color->isHidden());
  EXPECT_TRUE(split->isHidden());
  EXPECT_EQ(color->PanelWidth(), 77);

  Store("Panel_ColorPanelVis", "-1");  // nothing stored: visibility stays
  color->setVisible(true);
  static_cast<SystemImp*>(SystemObject)->RestoreStatusPanels();
  EXPECT_FALSE(color->isHidden());
  // A shown panel is saved with Vis "1" and its current width. No entry is written for
  // CommandPanel.
  SystemObject->SaveWindowLayout();
  EXPECT_EQ(ProgramSettings->ReadString("Panel_ColorPanelVis", ""), "1");
  EXPECT_EQ(ProgramSettings->ReadString("Panel_ColorPanelWidth", ""),
            std::to_string(color->PanelWidth()));
  EXPECT_EQ(ProgramSettings->ReadString("Panel_CommandPanelVis", ""), "");
}

TEST(ToolButtons, IconHideAndShowSetTheButtonsFlag) {
  testsupport::UiSession session;
  auto* button = AsVesButton(session.Form().ToolButton("NewButton"));
  // IconImp wraps the button, and its Hide and Show set and clear the button's Hide flag.
  IconImp icon(button);
  icon.Hide();
  EXPECT_TRUE(button->Hide);
  EXPECT_TRUE(icon.IsHidden());
  icon.Show();
  EXPECT_FALSE(button->Hide);
}

// Buttons stay enabled while a command runs, so a page laid out then (its page
// tab chosen, the pane resized) keeps every button where it was, on every page.
TEST(ToolButtons, EveryPageKeepsItsButtonsInPlaceWhileACommandRuns) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  // Each button's command that is not yet known is registered as a basic function, so that every
  // button has a command to show.
  for (QToolButton* widget : form.IconPane->findChildren<QToolButton*>()) {
    const AnsiString name = UpperCaseText(AsVesButton(widget)->Command);
    if (!name.empty() && !SystemObject->FindCommand(name)) BasicFunctions.Add({.name = name});
  }
  // WAITING uses the fMove flow, so after RunCommand it remains the current command until Esc.
  BasicFunctions.Add({.name = "WAITING", .flow = fMove});
  SystemObject->SetUpCommands();
  SystemObject->UpdateCommandControls();
  // Each shown button's place, by name, on the page after laying it out.
  auto places = [&](int page) {
    SystemObject->SetIconPage(page);
    QTest::qWait(10);
    std::map<std::string, QPoint> shown;
    for (QToolButton* widget : form.IconPane->findChildren<QToolButton*>())
      if (widget->isVisible()) shown[widget->objectName().toStdString()] = widget->pos();
    return shown;
  };
  std::vector<std::map<std::string, QPoint>> idle;
  for (int page = 0; page < kIconPageCount; ++page) idle.push_back(places(page));
  constexpr int kMainPage = 7;
  // The main page must show more than four buttons, so the comparison of places is not made on a
  // nearly empty page.
  ASSERT_GT(idle[kMainPage].size(), 4u);
  // The main page is laid out again so that the grab shows it and not the last page visited.
  places(kMainPage);
  const QImage before = form.IconPane->grab().toImage();

  SystemObject->RunCommand("WAITING", false);
  ASSERT_NE(SystemObject->CurrentCommand(), nullptr);
  for (int page = 0; page < kIconPageCount; ++page)
    EXPECT_EQ(places(page), idle[static_cast<std::size_t>(page)]) << "page " << page;
  places(kMainPage);
  const QImage during = form.IconPane->grab().toImage();

  // The main page: idle on the left, while WAITING runs on the right.
  QImage sheet(before.width() + during.width() + 8, std::max(before.height(), during.height()),
               QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.drawImage(0, 0, before);
  painter.drawImage(before.width() + 8, 0, during);
  painter.end();
  EXPECT_TRUE(sheet.save(QString::fromStdString(TestOutputPath("icon_pane_while_a_command_runs.png"))));
  SystemObject->QuickMenu = false;  // Esc cancels instead of opening the command menu
  // With QuickMenu off, Esc cancels WAITING, leaving no current command.
  SystemObject->OnEscape();
  EXPECT_EQ(SystemObject->CurrentCommand(), nullptr);
}

TEST(ToolButtons, TheMainWindowWithItsMenusIsPhotographed) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  // Every button's command, so that the page shows what a full program shows.
  for (QToolButton* widget : form.IconPane->findChildren<QToolButton*>()) {
    const VesButton* button = AsVesButton(widget);
    const AnsiString name = UpperCaseText(button->Command);
    if (!name.empty() && !SystemObject->FindCommand(name)) BasicFunctions.Add({.name = name});
  }
  SystemObject->SetUpCommands();
  // After the commands are set up, page 7 is shown and given 50 ms to lay out before the grab.
  SystemObject->SetIconPage(7);
  QTest::qWait(50);
  const QImage window = form.grab().toImage();
  EXPECT_TRUE(window.save(QString::fromStdString(TestOutputPath("main_window_icon_page_7.png"))));

  // Every menu of the bar beside the next, under the window's top.
  std::vector<QImage> menus;
  int width = 0;
  int height = 0;
  // Each visible menu of the bar is popped up at the window's top-left, grabbed, and hidden again
  // before the next one. Their widths add up with an 8-pixel gap each.
  for (QAction* action : form.menuBar()->actions()) {
    QMenu* menu = action->menu();
    if (!menu || !action->isVisible()) continue;
    menu->popup(form.mapToGlobal(QPoint(0, 0)));
    QTest::qWait(20);
    menus.push_back(menu->grab().toImage());
    menu->hide();
    width += menus.back().width() + 8;
    height = std::max(height, menus.back().height());
  }
  // At least 1 pixel wide, so there is still an image when no menu exists. The extra 40 rows hold
  // the menu bar's grab, with the menus drawn below it.
  QImage sheet(std::max(width, 1), height + 40, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.drawImage(0, 0, form.menuBar()->grab().toImage());
  int x = 0;
  for (const QImage& menu : menus) {
    painter.drawImage(x, 40, menu);
    x += menu.width() + 8;
  }
  painter.end();
  EXPECT_TRUE(sheet.save(QString::fromStdString(TestOutputPath("command_menus.png"))));
}

}  // namespace
