#include "ui/print_file.h"

#include <QIODevice>
#include <QPdfWriter>
#include <QPrinter>
#include <cerrno>
#include <string>
#include <string_view>

#include "ui/qt_text.h"

namespace {

// The PDF writer's output. The writer hands its document over in many small pieces,
// dozens a sheet, so the pieces are gathered here and go on to the temporary file in
// large writes (a marker of 648 sheets, 2.7 MB: some 60 writes rather than 23,000);
// a piece as large as the buffer goes on at once. A write that fails is remembered by
// the file, which then refuses to commit; the job asks it at every new sheet
// (PrintFile::Failed), so a print stops within a buffer's bytes of the refusal.
class FileSink : public QIODevice {
 public:
  explicit FileSink(AtomicFileWriter& file) : file_(file) { buffer_.reserve(kBufferBytes); }
  bool isSequential() const override { return true; }
  // What is gathered goes to the file: the document's end reaches it before the
  // file is committed.
  void close() override {
    Flush();
    QIODevice::close();
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    const auto bytes = static_cast<std::size_t>(size);
    if (buffer_.size() + bytes > kBufferBytes) Flush();
    if (bytes >= kBufferBytes)
      file_.Write(std::string_view(data, bytes));
    else
      buffer_.append(data, bytes);
    return file_.Error() == 0 ? size : -1;
  }

 private:
  // Some sixteen sheets of a marker's print: few writes, and a print whose write
  // was refused stops within as many sheets.
  static constexpr std::size_t kBufferBytes = 64 * 1024;

  void Flush() {
    if (buffer_.empty()) return;
    file_.Write(buffer_);
    buffer_.clear();
  }

  AtomicFileWriter& file_;
  std::string buffer_;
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
  if (sink_) sink_->close();
  sink_.reset();
  if (file_.Commit()) return true;
  message = CannotWriteMessage(name_, errno);
  return false;
}
