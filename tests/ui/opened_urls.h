#pragma once
// Takes the addresses the program hands to the desktop instead of opening them,
// while it lives. Without it a test has no desktop opener: the offscreen
// platform opens nothing, as a machine without xdg-open does.
#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <vector>

namespace testsupport {

class OpenedUrls : public QObject {
  Q_OBJECT

 public:
  OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }
  std::vector<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }
};

}  // namespace testsupport
