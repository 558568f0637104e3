/*
 * Checks how the about box fills its version, build and date labels from a version block. An empty
 * block, or one whose translation pair names no file version, leaves the designed texts. The build
 * format takes only its first placeholder.
 */
#include "ui/about_box.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "tests/ui/ui_test_app.h"
#include "ui/version_block.h"

namespace {

TEST(AboutBox, ShowsMajorVersionAndBuildOfTheFileVersion) {
  TestApplication();
  TABOUT about;
  about.FillLabels(ProgramVersionBlock());
  EXPECT_EQ(about.VersionLabel->text(), "7");
  EXPECT_EQ(about.BuildLabel->text(), "Build 5.2.3");
  EXPECT_EQ(about.DateLabel->text(), "Created Mar 10 2018");
  EXPECT_EQ(about.width(), 258);
  EXPECT_EQ(about.height(), 356);
}

TEST(AboutBox, WithoutAVersionBlockKeepsTheDesignTexts) {
  TestApplication();
  TABOUT about;
  about.FillLabels(VersionBlock({}, {}));
  EXPECT_EQ(about.VersionLabel->text(), "Version");
  EXPECT_EQ(about.BuildLabel->text(), "Build");
  // A block whose pair names no file version does the same.
  TABOUT other;
  other.FillLabels(VersionBlock({{0x0407, 0x04E4}}, {{"\\StringFileInfo\\040904e4\\FileVersion", "7.5.2.3"}}));
  EXPECT_EQ(other.VersionLabel->text(), "Version");
}

TEST(AboutBox, TranslatedBuildFormatTakesOnlyItsFirstPlaceholder) {
  EXPECT_EQ(FillTextFormat("Version %s", "5.2.3"), "Version 5.2.3");
  // Only the first %s receives the text; every later placeholder stays as written.
  EXPECT_EQ(FillTextFormat("%s %s %d", "5.2.3"), "5.2.3 %s %d");
  EXPECT_EQ(FillTextFormat("Build", "5.2.3"), "Build");
}

}  // namespace
