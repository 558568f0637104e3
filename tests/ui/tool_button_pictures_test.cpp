// The tool buttons' built-in pictures: every designed button has one, the user's
// own picture replaces it, and a sheet of every icon page for a person to look at.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <set>
#include <vector>

#include "core/command_enums.h"
#include "core/command_palette.h"
#include "core/system_abstract.h"
#include "foundation/text_helpers.h"
#include "tests/support/test_env.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/main_window.h"
#include "ui/tool_button_design.h"
#include "ui/tool_button_pictures.h"
#include "ui/ves_button_widget.h"

namespace {

// Each case gives the stem PictureStem must return for a button name. The name's capitalised words
// are lowered and joined with underscores, and a final "Button" is dropped, so "RotateCCWButton"
// gives "rotate_ccw" with the capital run kept as one word. Names such as "TestButton12" and
// "UserButton3", which end in digits, share the stem "user". "TestButtonX" keeps all its words,
// and a bare "Button" stays "button".
TEST(ToolButtonPictures, StemsFollowTheWordsOfTheName) {
  const struct {
    const char* name;
    const char* stem;
  } cases[] = {{"ZoomAllButton", "zoom_all"},     {"QuickPackDown", "quick_pack_down"},
               {"RotateCCWButton", "rotate_ccw"}, {"SnapOrthoButton", "snap_ortho"},
               {"AlignXButton", "align_x"},       {"TestButton12", "user"},
               {"UserButton3", "user"},           {"TestButtonX", "test_button_x"},
               {"Button", "button"}};
  for (const auto& c : cases) EXPECT_EQ(PictureStem(c.name), c.stem) << c.name;
}

// Every design's 24-pixel picture must exist and have more than 20 mostly opaque pixels. The
// distinct stems of all designs must number exactly as many as the built-in pictures, and an
// unknown name must give a null picture.
TEST(ToolButtonPictures, EveryDesignedButtonHasAPictureAndEveryPictureABitOfUse) {
  TestApplication();
  std::set<AnsiString> used;
  for (const ToolButtonDesign& design : ToolButtonDesigns()) {
    const QImage picture = BuiltInButtonPicture(design.Name, 24).toImage();
    ASSERT_FALSE(picture.isNull()) << design.Name;
    // Something is drawn, not an empty square.
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) inked += qAlpha(picture.pixel(x, y)) > 128;
    EXPECT_GT(inked, 20) << design.Name;
    used.insert(PictureStem(design.Name));
  }
  EXPECT_EQ(used.size(), BuiltInPictureCount());
  EXPECT_TRUE(BuiltInButtonPicture("NoSuchButton", 24).isNull());
}

// Only buttons that do not run a command are checked here.
TEST(ToolButtonPictures, ButtonsWithoutACommandHaveHintsOfTheirOwn) {
  std::set<std::string> hints;
  for (const ToolButtonDesign& design : ToolButtonDesigns()) {
    if (design.Action == ButtonAction::Runs) continue;
    const std::string hint = DesignedButtonHint(design);
    EXPECT_GT(hint.size(), 3u) << design.Name;
    // The second member of the insert result is false when the hint is already in the set, so two
    // designs sharing a hint fail here.
    EXPECT_TRUE(hints.insert(hint).second) << design.Name << " repeats " << hint;
  }
  // A design with an empty command gets its hint from the words of its name without "Button":
  // "ScaleFactorButton" becomes "Scale Factor".
  EXPECT_EQ(DesignedButtonHint({"ScaleFactorButton", "", 0, 0, 0, false, ButtonAction::Key}), "Scale Factor");
}

TEST(ToolButtonPictures, TheUsersPictureReplacesTheBuiltInOne) {
  testsupport::UiSession session;
  auto* line = AsVesButton(session.Form().ToolButton("LineButton"));
  ASSERT_NE(line, nullptr);
  // A fresh line button shows its built-in picture and already carries a tooltip.
  EXPECT_TRUE(line->ShowsBuiltInPicture());
  EXPECT_EQ(line->toolTip().isEmpty(), false);

  testsupport::ScopedTempDir dir;
  const AnsiString broken = (dir.path() / "broken.png").string();
  {
    // The file holds plain text, so it cannot be loaded as an image.
    std::FILE* file = std::fopen(broken.c_str(), "wb");
    std::fputs("not a picture", file);
    std::fclose(file);
  }
  line->SetGlyphFile(broken);
  // A glyph file that does not load keeps the built-in picture, and the stored file name is set to
  // "0".
  EXPECT_TRUE(line->ShowsBuiltInPicture());
  EXPECT_EQ(line->GlyphFile, "0");

  const AnsiString own = (dir.path() / "own.png").string();
  QImage red(24, 24, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(own)));
  line->SetGlyphFile(own);
  // A loadable 24 by 24 picture replaces the built-in one; its centre pixel must come out red.
  EXPECT_FALSE(line->ShowsBuiltInPicture());
  EXPECT_EQ(line->icon().pixmap(24, 24).toImage().pixelColor(12, 12), QColor(Qt::red));
}

// Every icon page as a column of rows of its buttons (the default-hidden ones too,
// drawn paler), the pages side by side; then every picture enlarged beside its hint.
TEST(ToolButtonPictures, EveryIconPageIsPhotographed) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  // Every button's command, so that the buttons are enabled as in the program.
  for (const ToolButtonDesign& design : ToolButtonDesigns()) {
    const AnsiString name = UpperCaseText(design.Command);
    // Command names are looked up in upper case. A missing command is added to the palette before
    // SetUpCommands, so every button is enabled as it would be in the program.
    if (!name.empty() && !SystemObject->FindCommand(name)) BasicFunctions.Add({.name = name});
  }
  SystemObject->SetUpCommands();
  // Titles are indexed by page number, the same number as the bit tested in each design's Pages
  // mask.
  const char* pageNames[kIconPageCount] = {"Run",       "Select object",    "Select point",
                                           "Resize",    "Zoom",             "Marker move",
                                           "Last marker move", "Main",      "Arrange marker"};
  constexpr int kPerRow = 6;
  constexpr int kGap = 16;
  const int edge = kToolButtonSize;
  std::vector<QImage> columns;
  for (int page = 0; page < kIconPageCount; ++page) {
    std::vector<const ToolButtonDesign*> designs;
    for (const ToolButtonDesign& design : ToolButtonDesigns())
      if (design.Pages & (1u << page)) designs.push_back(&design);
    // The stable sort keeps the designs' own order among buttons with equal SortOrder.
    std::stable_sort(designs.begin(), designs.end(),
                     [](auto* a, auto* b) { return a->SortOrder < b->SortOrder; });
    // Rows are the ceiling of designs over kPerRow: 13 designs give (13 + 5) / 6 = 3 rows.
    const int rows = (static_cast<int>(designs.size()) + kPerRow - 1) / kPerRow;
    // The first 20 pixels of each column hold the page's title, and the buttons start below them.
    QImage column(kPerRow * edge, 20 + rows * edge, QImage::Format_RGB32);
    column.fill(QColor(212, 208, 200));
    QPainter painter(&column);
    painter.drawText(QRect(0, 0, column.width(), 18), Qt::AlignLeft | Qt::AlignVCenter, pageNames[page]);
    for (std::size_t i = 0; i < designs.size(); ++i) {
      QToolButton* button = form.ToolButton(designs[i]->Name);
      ASSERT_NE(button, nullptr) << designs[i]->Name;
      // Buttons hidden by default are drawn at 45 percent opacity so that they look paler.
      painter.setOpacity(designs[i]->DefaultHide ? 0.45 : 1.0);
      // Button i goes to cell (i mod 6, i / 6): with edge 24, button 7 lands at x 24, y 20 + 24 =
      // 44.
      painter.drawPixmap(static_cast<int>(i % kPerRow) * edge, 20 + static_cast<int>(i / kPerRow) * edge,
                         button->grab());
    }
    columns.push_back(column);
  }
  int width = 0;
  int height = 0;
  for (const QImage& column : columns) {
    // Each column, the last one too, adds its width plus kGap, and the sheet is as tall as the
    // tallest column.
    width += column.width() + kGap;
    height = std::max(height, column.height());
  }
  QImage sheet(width, height, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  int x = 0;
  for (const QImage& column : columns) {
    painter.drawImage(x, 0, column);
    x += column.width() + kGap;
  }
  painter.end();
  EXPECT_TRUE(sheet.save(QString::fromStdString(TestOutputPath("tool_button_pages.png"))));

  // Each picture three times its size with the button's hint, for checking the designs.
  constexpr int kBig = 72;
  constexpr int kCell = 150;
  constexpr int kColumns = 10;
  const auto designs = ToolButtonDesigns();
  const int rows = (static_cast<int>(designs.size()) + kColumns - 1) / kColumns;
  QImage large(kColumns * kCell, rows * (kBig + 30), QImage::Format_RGB32);
  large.fill(Qt::white);
  QPainter big(&large);
  QFont font("DejaVu Sans");
  font.setPixelSize(10);
  big.setFont(font);
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const int left = static_cast<int>(i % kColumns) * kCell;
    // Each cell is kBig + 30 pixels tall: the picture starts 2 pixels down and the hint sits in a
    // 24-pixel strip from kBig + 4.
    const int top = static_cast<int>(i / kColumns) * (kBig + 30);
    big.drawPixmap(left + (kCell - kBig) / 2, top + 2, BuiltInButtonPicture(designs[i].Name, kBig));
    QToolButton* button = form.ToolButton(designs[i].Name);
    big.drawText(QRect(left, top + kBig + 4, kCell, 24), Qt::AlignHCenter | Qt::AlignTop,
                 button ? button->toolTip() : QString(designs[i].Name));
  }
  big.end();
  EXPECT_TRUE(large.save(QString::fromStdString(TestOutputPath("tool_button_pictures_large.png"))));
}

}  // namespace
