#pragma once
// A print job for the printing tests whose sheets are images.
#include <QImage>
#include <vector>

#include "ui/canvas.h"
#include "ui/print_pages.h"

namespace testsupport {

// A printer whose sheets are images at the given pixels per inch; it can be told to
// refuse its n-th NewPage (1 = the first).
class ImageJob : public PrintJob {
 public:
  explicit ImageJob(int dotsPerInch = 20) : dpi_(dotsPerInch) {}
  int FailAtNewPage = 0;
  bool GraySheets = false;  // what Grayscale answers
  int NewPages = 0;
  bool Begun = false, Ended = false, Aborted = false;
  std::vector<QImage> Sheets;

  void BeginDoc() override {
    Begun = true;
    Start();
  }
  void NewPage() override {
    if (++NewPages == FailAtNewPage) throw PrintFailure("out of paper");
    Finish();
    Start();
  }
  void EndDoc() override {
    Finish();
    Ended = true;
  }
  void Abort() noexcept override {
    canvas_.End();
    Aborted = true;
  }
  TCanvas& Canvas() override { return canvas_; }
  bool Grayscale() const override { return GraySheets; }
  int PageWidthPixels() const override { return 8 * dpi_; }
  int PageHeightPixels() const override { return 21 * dpi_ / 2; }
  int PixelsPerInchX() const override { return dpi_; }
  int PixelsPerInchY() const override { return dpi_; }

 private:
  const int dpi_;
  void Start() {
    image_ = QImage(PageWidthPixels(), PageHeightPixels(), QImage::Format_RGB32);
    image_.fill(Qt::white);
    canvas_.Begin(&image_);
  }
  void Finish() {
    canvas_.End();
    Sheets.push_back(image_);
  }
  QImage image_;
  TCanvas canvas_;
};

}  // namespace testsupport
