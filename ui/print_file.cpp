#include "ui/print_file.h"

#include <QIODevice>
#include <QPdfWriter>
#include <QPrinter>
#include <cerrno>
#include <string_view>

#include "ui/qt_text.h"

namespace {

// The PDF writer's output: every piece goes straight on to the temporary file, and a
// piece that fails is remembered by the file, which then refuses to commit.
class FileSink : public QIODevice {
 public:
  explicit FileSink(AtomicFileWriter& file) : file_(file) {}
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    return file_.Write(std::string_view(data, static_cast<std::size_t>(size))) ? size : -1;
  }

 private:
  AtomicFileWriter& file_;
};

}  // namespace

bool PrintFile::WritesFile(const QPrinter& printer) { return !printer.outputFileName().isEmpty(); }

bool PrintFile::Grayscale(const QPrinter& printer) {
  return WritesFile(printer) && printer.colorMode() == QPrinter::GrayScale;
}

PrintFile::PrintFile(const QPrinter& printer)
    : printer_(printer), name_(FileNameFromQt(printer.outputFileName())) {}

PrintFile::~PrintFile() {
  // The writer goes before the device it writes to, and both before the file.
  writer_.reset();
  sink_.reset();
}

bool PrintFile::Open(AnsiString& message) {
  if (!file_.Open(name_)) {
    message = CannotWriteMessage(name_, errno);
    return false;
  }
  sink_ = std::make_unique<FileSink>(file_);
  sink_->open(QIODevice::WriteOnly);
  writer_ = std::make_unique<QPdfWriter>(sink_.get());
  writer_->setPdfVersion(printer_.pdfVersion());
  writer_->setResolution(printer_.resolution());
  writer_->setPageLayout(printer_.pageLayout());
  writer_->setTitle(printer_.docName());
  writer_->setCreator(printer_.creator());
  return true;
}

QPagedPaintDevice& PrintFile::Device() { return *writer_; }

bool PrintFile::Failed(AnsiString& message) const {
  if (file_.Error() == 0) return false;
  message = CannotWriteMessage(name_, file_.Error());
  return true;
}

bool PrintFile::Write(AnsiString& message) {
  writer_.reset();
  sink_.reset();
  if (file_.Commit()) return true;
  message = CannotWriteMessage(name_, errno);
  return false;
}
