// The bitmap printing component on a PDF printer: a picture drawn scaled into a
// rectangle of the page, and the answers before a target exists and for a painter
// that cannot draw.
#include "ui/bitmap_print.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QThreadPool>
#include <filesystem>

#include "tests/ui/ui_test_app.h"

namespace {

TEST(TPrintDIB, DrawsOnAPdfPrinterAndTellsWhichStepFailed) {
  TestApplication();
  TPrintDIB dib;
  EXPECT_FALSE(dib.GetBltCapable()) << "no target yet";
  EXPECT_EQ(dib.LastError, 0);

  const std::string path = TestOutputPath("bitmap_print_test.pdf");
  std::filesystem::remove(path);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QImage untouched = picture;
  QPainter painter(&printer);
  EXPECT_TRUE(dib.StretchDrawDIB(&painter, 100, 100, 2400, 1200, picture));
  EXPECT_EQ(dib.LastError, 0);
  EXPECT_TRUE(dib.GetBltCapable());
  EXPECT_EQ(picture, untouched);

  EXPECT_FALSE(dib.StretchDrawDIB(&painter, 0, 0, 10, 10, QImage()));
  EXPECT_EQ(dib.LastError, -5) << "nothing to draw";
  painter.end();
  EXPECT_GT(std::filesystem::file_size(path), 0u);

  EXPECT_FALSE(dib.StretchDrawDIB(&painter, 0, 0, 10, 10, picture)) << "a painter no longer open";
  EXPECT_EQ(dib.LastError, 0);
  EXPECT_FALSE(dib.GetBltCapable());
  // Scaling a picture this large runs on Qt's pool threads; they are ended here, not
  // while the leak check stops the process's threads at exit.
  QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
