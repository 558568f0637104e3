#include "tests/ui/ui_test_app.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "ui/dialog_imp.h"

namespace {

// An offscreen run gets a screen of a common desktop size, so that the maximised
// main window looks as it does on a desk.
std::string OffscreenPlatform() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string(platform) != "offscreen") return "";
  const std::string config = TestOutputPath("offscreen_screen.json");
  // Test processes run side by side and all read this file: each writes its own
  // copy and renames it into place, so that no process reads a half-written file.
  const std::string own = config + "." + std::to_string(::getpid());
  {
    std::ofstream out(own);
    out << R"({"screens": [{"name": "Desk", "x": 0, "y": 0, "width": 1600,)"
        << R"( "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  }
  std::filesystem::rename(own, config);
  return "offscreen:configfile=" + config;
}

}  // namespace

QApplication& TestApplication() {
  static std::string platform = OffscreenPlatform();
  static char name[] = "ui_tests";
  static char option[] = "-platform";
  static int argc = platform.empty() ? 1 : 3;
  static char* argv[] = {name, option, platform.data(), nullptr};
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    // One process opens and closes many main windows. A window closed as the last
    // one while a test runs the main loop would post a quit that outlives that
    // loop and makes every later dialog return at once; the program's own close
    // ends the loop it runs in.
    QApplication::setQuitOnLastWindowClosed(false);
    DesktopOpener = TestDesktopOpener;
    return created;
  }();
  return *app;
}

bool TestDesktopOpener(const AnsiString& path) {
  ReportNotOpened(path);
  return false;
}

std::string TestOutputPath(const std::string& name) {
  std::filesystem::create_directories(VESTREL_TEST_OUTPUT_DIR);
  return std::string(VESTREL_TEST_OUTPUT_DIR) + "/" + name;
}

std::string TestOwnOutputPath(const std::string& extension) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "no_test";
  for (char& c : name)
    if (c == '/' || c == ' ') c = '_';
  return TestOutputPath(name + extension);
}

void RunOnePassOfTheEventLoop() {
  QEventLoop loop;
  QTimer::singleShot(5, &loop, &QEventLoop::quit);
  loop.exec();
}

// Fontconfig keeps its caches for the life of the process by design; the leak
// checker would report them after every test that draws text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
