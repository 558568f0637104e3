#include "ui/print_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QPdfWriter>
#include <QPrinter>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/atomic_file.h"
#include "foundation/closing_writes.h"
#include "ui/qt_text.h"

bool PrintFile::WritesFile(const QPrinter& printer) { return !printer.outputFileName().isEmpty(); }

bool PrintFile::Grayscale(const QPrinter& printer) {
  return WritesFile(printer) && printer.colorMode() == QPrinter::GrayScale;
}

PrintFile::PrintFile(const QPrinter& printer) : path_(printer.outputFileName()), buffer_(&bytes_) {
  buffer_.open(QIODevice::WriteOnly);
  writer_ = std::make_unique<QPdfWriter>(&buffer_);
  writer_->setPdfVersion(printer.pdfVersion());
  writer_->setResolution(printer.resolution());
  writer_->setPageLayout(printer.pageLayout());
  writer_->setTitle(printer.docName());
  writer_->setCreator(printer.creator());
}

PrintFile::~PrintFile() = default;

QPagedPaintDevice& PrintFile::Device() { return *writer_; }

bool PrintFile::Writable(AnsiString& message) const {
  const AnsiString name = FileNameFromQt(path_);
  const auto refuse = [&](int error) {
    message = CanNotWriteMessage(name, error);
    return false;
  };
  // The file that is replaced: the one a link leads to, when there is one.
  std::string target = NameToUtf8(name);
  if (char* real = ::realpath(target.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return refuse(EISDIR);
    // A file nobody may write is not replaced, by the superuser neither.
    if (::access(target.c_str(), W_OK) != 0) return refuse(errno);
    if ((info.st_mode & 0222) == 0) return refuse(EACCES);
  }
  const auto slash = target.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return refuse(errno);
  return true;
}

bool PrintFile::Write(AnsiString& message) {
  buffer_.close();
  const AnsiString name = FileNameFromQt(path_);
  errno = 0;
  if (WriteFileAtomically(name, std::string_view(bytes_.constData(), static_cast<std::size_t>(bytes_.size()))))
    return true;
  const int error = errno;
  message = MayWriteFiles() ? CanNotWriteMessage(name, error) : AnsiString(kClosingWriteRefused);
  return false;
}

AnsiString CanNotWriteMessage(const AnsiString& path, int error) {
  AnsiString message = "Can not write to file " + path;
  if (error != 0) message += " (" + Utf8ToAnsi(std::strerror(error)) + ")";
  return message;
}
