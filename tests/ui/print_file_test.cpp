// A print to a PDF file through the printer's job: written whole or not at all. A
// file-size limit, a file nobody may write, the program told to end and a printer
// that fails part-way each leave the older PDF's bytes and no temporary file, and
// say why; a print that is written takes the PDF's name as a save does (the file's
// permissions, a link kept a link); the sheets keep the printer's pixels, and a
// grayscale choice reaches them.
#include "ui/print_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/closing_writes.h"
#include "model/drawing.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/test_env.h"
#include "tests/ui/image_print_job.h"
#include "tests/ui/ui_test_app.h"
#include "ui/print_pages.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;

int PdfPageCount(const std::string& bytes) {
  const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
}

bool WholePdf(const std::string& bytes) {
  return bytes.starts_with("%PDF-") && bytes.ends_with("%%EOF\n");
}

// The printer's job with a step of its own before each NewPage (the first is 1).
class SteppedJob : public PrintJob {
 public:
  SteppedJob(QPrinter& printer, std::function<void(int)> beforeNewPage,
             std::function<void()> beforeEnd = [] {})
      : job_(&printer), beforeNewPage_(std::move(beforeNewPage)), beforeEnd_(std::move(beforeEnd)) {}
  void BeginDoc() override { job_.BeginDoc(); }
  void NewPage() override {
    beforeNewPage_(++pages_);
    job_.NewPage();
  }
  void EndDoc() override {
    beforeEnd_();
    job_.EndDoc();
  }
  void Abort() noexcept override { job_.Abort(); }
  TCanvas& Canvas() override { return job_.Canvas(); }
  int PageWidthPixels() const override { return job_.PageWidthPixels(); }
  int PageHeightPixels() const override { return job_.PageHeightPixels(); }
  int PixelsPerInchX() const override { return job_.PixelsPerInchX(); }
  int PixelsPerInchY() const override { return job_.PixelsPerInchY(); }

 private:
  PrinterJob job_;
  std::function<void(int)> beforeNewPage_;
  std::function<void()> beforeEnd_;
  int pages_ = 0;
};

// A folder that is a small device of its own (a memory file system) while the scope
// lives; mounted() is false where none can be made (not the superuser).
class ScopedSmallDevice {
 public:
  ScopedSmallDevice(const fs::path& folder, const std::string& size) : folder_(folder) {
    fs::create_directory(folder_);
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~ScopedSmallDevice() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  ScopedSmallDevice(const ScopedSmallDevice&) = delete;
  ScopedSmallDevice& operator=(const ScopedSmallDevice&) = delete;
  bool mounted() const { return mounted_; }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

class PrintFileTest : public ::testing::Test {
 protected:
  PrintFileTest() : pdf_(dir_.path() / "coat.pdf") {
    services_.system.FileName = "/home/me/patterns/COAT.VES";
    grid_.Preview = &preview_;  // 8 x 10.5 inch pages
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(QString::fromStdString(pdf_.string()));
    printer_.setPageSize(QPageSize(QPageSize::Letter));
    printer_.setPageOrientation(QPageLayout::Portrait);
    printer_.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
  }

  // One piece over a 2 x 2 grid of pages.
  void SmallDrawing() {
    testsupport::AddOutline(*drawing_, "LLLL", {{1, 1}, {15, 1}, {15, 20}, {1, 20}});
    Layout();
  }
  // Outlines of scattered points over the same grid: a PDF of several hundred KB.
  void LargeDrawing() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(1.0, 15.0), y(1.0, 20.0);
    for (int piece = 0; piece < 40; ++piece) {
      ObjectClass* object = drawing_->AddObject('P');
      for (int i = 0; i < 500; ++i) object->AddPoint(x(random), y(random), 'L');
    }
    Layout();
  }
  void ClearDrawing() {
    std::vector<ObjectClass*> objects;
    for (ObjectClass* object : drawing_->Objects()) objects.push_back(object);
    for (ObjectClass* object : objects) drawing_->DeleteObject(object);
  }
  void Layout() {
    grid_.SetRegion(1, 15, 20, 1, false);
    grid_.ComputePageGrid();
  }
  // "" when the print went through, else what it failed with.
  std::string Print(PrintJob& job) {
    try {
      grid_.Print(job);
      return "";
    } catch (const PrintFailure& failure) {
      return failure.what();
    }
  }
  std::string Print() {
    PrinterJob job(&printer_);
    return Print(job);
  }
  std::vector<std::string> Files() const { return Names(dir_.path()); }
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A small drawing printed (the older PDF, whose bytes it answers), and a large one
  // in its place.
  std::string OlderPdfThenLargeDrawing() {
    SmallDrawing();
    EXPECT_EQ(Print(), "");
    std::string older = ReadFileBytes(pdf_);
    EXPECT_TRUE(WholePdf(older));
    ClearDrawing();
    LargeDrawing();
    return older;
  }

  struct Application {
    Application() { TestApplication(); }
  } application_;  // before the printer
  testsupport::ScopedTempDir dir_;
  fs::path pdf_;
  testsupport::CoreServices services_;
  testsupport::ScopedCurrentDrawing drawing_;
  testsupport::RecordingGraphics preview_;
  PageGrid grid_;
  QPrinter printer_{QPrinter::HighResolution};
};

TEST_F(PrintFileTest, APrintThatCannotBeWrittenWholeKeepsTheOlderPdfAndSaysWhy) {
  const std::string older = OlderPdfThenLargeDrawing();
  const std::string cannot = "Can not write to file " + pdf_.string();
  const struct {
    const char* road;
    std::function<std::string()> print;
    std::string message;
  } roads[] = {
      {"past a file-size limit",
       [&] {
         // The print stops at the sheet after the one the file refused, not at its end.
         int newPages = 0;
         SteppedJob job(printer_, [&newPages](int) { ++newPages; });
         const testsupport::ScopedFileSizeLimit limit(64 * 1024);
         const std::string message = Print(job);
         EXPECT_LT(newPages, 3) << "of a full print's three new sheets";
         return message;
       },
       cannot + " (File too large)"},
      {"over a file nobody may write",
       [&] {
         fs::permissions(pdf_, fs::perms::owner_read | fs::perms::group_read);
         const std::string message = Print();
         fs::permissions(pdf_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         return message;
       },
       cannot + " (Permission denied)"},
      {"the program told to end during the job",
       [&] {
         SteppedJob job(printer_, [](int) { StopUserWrites(); });
         const std::string message = Print(job);
         ResumeUserWrites();
         return message;
       },
       kClosingWriteRefused},
      {"the program told to end as the job ends",
       [&] {
         SteppedJob job(printer_, [](int) {}, [] { StopUserWrites(); });
         const std::string message = Print(job);
         ResumeUserWrites();
         return message;
       },
       "Can not write to file " + pdf_.string() + ": the program is closing, nothing was written"},
      {"a printer failing part-way",
       [&] {
         SteppedJob job(printer_, [](int page) {
           if (page == 2) throw PrintFailure("out of paper");
         });
         return Print(job);
       },
       "out of paper"},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    EXPECT_EQ(road.print(), road.message);
    EXPECT_TRUE(ReadFileBytes(pdf_) == older) << "the older PDF is kept";
    EXPECT_EQ(Files(), std::vector<std::string>{"coat.pdf"}) << "no temporary file is left";
  }

  // The same print with room for it replaces the PDF.
  EXPECT_EQ(Print(), "");
  const std::string bytes = ReadFileBytes(pdf_);
  EXPECT_TRUE(WholePdf(bytes));
  EXPECT_GT(bytes.size(), 64u * 1024) << "the drawing is large enough to pass the limit";
  EXPECT_EQ(PdfPageCount(bytes), 4);
}

// The write calls the process has made so far (the system's count), or -1 where the
// system does not tell.
long WriteCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "syscw:") return value;
  return -1;
}

// The PDF writer hands its document over in many small pieces, dozens a sheet; they
// reach the file in a few large writes. The count is the whole process's (the
// sanitizers' own checks make a few writes too), so the bound leaves room.
TEST_F(PrintFileTest, AHundredSheetsReachTheFileInAFewLargeWrites) {
  if (WriteCalls() < 0) GTEST_SKIP() << "the system does not count write calls here";
  testsupport::AddOutline(*drawing_, "LLLL", {{1, 1}, {79, 1}, {79, 104}, {1, 104}});
  grid_.SetRegion(0, 80, 105, 0, false);
  grid_.ComputePageGrid();
  ASSERT_EQ(grid_.SheetCount(), 100);
  const long before = WriteCalls();
  ASSERT_EQ(Print(), "");
  const long writes = WriteCalls() - before;
  const std::string bytes = ReadFileBytes(pdf_);
  EXPECT_TRUE(WholePdf(bytes));
  EXPECT_EQ(PdfPageCount(bytes), 100);
  EXPECT_LT(writes, 50) << "for " << bytes.size() << " bytes";
}

TEST_F(PrintFileTest, OnAFullDeviceTheOlderPdfIsKept) {
  const fs::path small = dir_.path() / "small";
  const ScopedSmallDevice device(small, "64k");
  if (!device.mounted()) GTEST_SKIP() << "no device of its own can be made here";
  pdf_ = small / "coat.pdf";
  printer_.setOutputFileName(QString::fromStdString(pdf_.string()));
  const std::string older = OlderPdfThenLargeDrawing();
  EXPECT_EQ(Print(), "Can not write to file " + pdf_.string() + " (No space left on device)");
  EXPECT_TRUE(ReadFileBytes(pdf_) == older) << "the older PDF is kept";
  EXPECT_EQ(Names(small), std::vector<std::string>{"coat.pdf"}) << "no temporary file is left";
}

TEST_F(PrintFileTest, AWrittenPrintTakesThePdfsNameAsASaveDoes) {
  SmallDrawing();
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const fs::path elsewhere = dir_.path() / "kept";
  fs::create_directory(elsewhere);
  const struct {
    const char* target;
    std::function<void()> before;
    fs::path written;    // where the PDF's bytes land
    mode_t mode;         // their permissions
  } targets[] = {
      {"a new file", [] {}, pdf_, static_cast<mode_t>(0666 & ~mask)},
      {"an older file",
       [&] {
         testsupport::WriteFileBytes(pdf_, "older");
         fs::permissions(pdf_, fs::perms(0640));
       },
       pdf_, 0640},
      {"a link to a file in another folder",
       [&] {
         testsupport::WriteFileBytes(elsewhere / "coat.pdf", "older");
         fs::permissions(elsewhere / "coat.pdf", fs::perms(0604));
         fs::create_symlink(elsewhere / "coat.pdf", pdf_);
       },
       elsewhere / "coat.pdf", 0604},
  };
  for (const auto& target : targets) {
    SCOPED_TRACE(target.target);
    fs::remove(pdf_);
    fs::remove(elsewhere / "coat.pdf");
    target.before();
    ASSERT_EQ(Print(), "");
    const std::string bytes = ReadFileBytes(target.written);
    EXPECT_TRUE(WholePdf(bytes));
    EXPECT_EQ(PdfPageCount(bytes), 4);
    EXPECT_EQ(static_cast<mode_t>(fs::status(target.written).permissions()), target.mode);
    EXPECT_EQ(fs::is_symlink(pdf_), target.written != pdf_) << "a link stays a link";
    EXPECT_EQ(Files(), (std::vector<std::string>{"coat.pdf", "kept"}));
    EXPECT_EQ(Names(elsewhere), fs::exists(elsewhere / "coat.pdf") ? std::vector<std::string>{"coat.pdf"}
                                                                   : std::vector<std::string>{});
  }
}

// The sheets are the printer's: the same pixels and resolution while the job writes
// its file, whatever the paper, its orientation and margins.
TEST_F(PrintFileTest, TheSheetsOfAFileHaveThePrintersPixels) {
  const struct {
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    double margin;  // inches
    bool fullPage;
  } papers[] = {
      {QPageSize::Letter, QPageLayout::Portrait, 0.25, false},
      {QPageSize::A4, QPageLayout::Landscape, 0.4, false},
      {QPageSize::Legal, QPageLayout::Portrait, 0.0, true},
  };
  for (const auto& paper : papers) {
    SCOPED_TRACE(QPageSize::name(paper.paper).toStdString());
    printer_.setFullPage(paper.fullPage);
    printer_.setPageSize(QPageSize(paper.paper));
    printer_.setPageOrientation(paper.orientation);
    if (!paper.fullPage) printer_.setPageMargins(QMarginsF(paper.margin, paper.margin, paper.margin, paper.margin), QPageLayout::Inch);
    PrinterJob job(&printer_);
    const std::vector<int> printer = {printer_.width(), printer_.height(), printer_.logicalDpiX(), printer_.logicalDpiY()};
    job.BeginDoc();
    EXPECT_EQ(std::vector<int>({job.PageWidthPixels(), job.PageHeightPixels(), job.PixelsPerInchX(), job.PixelsPerInchY()}),
              printer);
    job.EndDoc();
  }
}

TEST_F(PrintFileTest, AGrayscaleChoiceGivesGreySheets) {
  EXPECT_FALSE(PrinterJob(&printer_).Grayscale()) << "colour, as the printer starts";
  printer_.setColorMode(QPrinter::GrayScale);
  EXPECT_TRUE(PrinterJob(&printer_).Grayscale());

  ObjectClass* piece = testsupport::AddOutline(*drawing_, "LLLL", {{1, 1}, {7, 1}, {7, 9}, {1, 9}});
  piece->color = ColorFromName("LIGHTRED");
  piece->SetLineWidth(3);
  grid_.SetRegion(1, 7, 9, 1, false);
  grid_.ComputePageGrid();
  for (const bool gray : {false, true}) {
    SCOPED_TRACE(gray ? "grayscale" : "colour");
    testsupport::ImageJob job;
    job.GraySheets = gray;
    grid_.Print(job);
    ASSERT_EQ(job.Sheets.size(), 1u);
    int red = 0, grey = 0;
    const QImage& sheet = job.Sheets[0];
    for (int y = 0; y < sheet.height(); ++y)
      for (int x = 0; x < sheet.width(); ++x) {
        const QRgb pixel = sheet.pixel(x, y);
        if (pixel == qRgb(255, 0, 0)) ++red;
        if (pixel == qRgb(qGray(255, 0, 0), qGray(255, 0, 0), qGray(255, 0, 0))) ++grey;
      }
    EXPECT_EQ(red > 0, !gray);
    EXPECT_EQ(grey > 0, gray);
  }
}

}  // namespace
