#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include "tests/ui/ui_test_app.h"
#include "ui/draw_area.h"

namespace {

TEST(MainWindow, MaximisedScreenshot) {
  TestApplication();
  TForm1 form;
  form.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(50);
  const QImage shot = form.grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(TestOutputPath("main_window.png"))));
}

}  // namespace
