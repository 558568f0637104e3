#pragma once
// Takes the paths the program hands to the desktop's opener instead of opening
// them, while it lives.
#include <QUrl>
#include <functional>
#include <utility>
#include <vector>

#include "ui/dialog_imp.h"
#include "ui/qt_text.h"

namespace testsupport {

class OpenedUrls {
 public:
  OpenedUrls() : before_(std::exchange(DesktopOpener, [this](const AnsiString& path) {
                   urls.push_back(QUrl::fromLocalFile(ToQt(path)));
                   return true;
                 })) {}
  ~OpenedUrls() { DesktopOpener = std::move(before_); }
  OpenedUrls(const OpenedUrls&) = delete;
  OpenedUrls& operator=(const OpenedUrls&) = delete;

  std::vector<QUrl> urls;

 private:
  std::function<bool(const AnsiString&)> before_;
};

}  // namespace testsupport
