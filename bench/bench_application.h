// The Qt application of a benchmark that makes widgets or prints, headless.
#pragma once

#include <QApplication>

// Made on first use and never destroyed: Qt's own clean-up at exit must not
// outlive the statics.
inline QApplication& BenchApplication() {
  static int argc = 1;
  static char name[] = "vestrel_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}
