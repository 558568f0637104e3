// The entry of the user-interface tests: GoogleTest's, with a listener that takes
// down what a test left of the one application that all tests of the process
// share, so that the next test starts as in a fresh process even when this one
// failed half-way. A test that fails returns from the middle of its body: the
// answers it scheduled for windows that never came still wait (with references
// into its ended frame), a window it showed stays open (and is the next test's
// active modal window), and the globals it set for the while (a loaded run file,
// queued macro inputs, the desktop opener) stay set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "core/macro_input.h"
#include "core/run_yaml.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_test_app.h"
#include "ui/dialog_imp.h"

namespace {

class TakeDownWhatATestLeft : public ::testing::EmptyTestEventListener {
  // Called after the test's fixture is gone and before the test's result is
  // told: a failure added here is the test's own.
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (const std::string& kind : testsupport::EndAnswers())
      ADD_FAILURE() << "the test ended while an answer still waited for a modal " << kind;
    RunYaml.Unload();
    MacroInputQueue.Clear();
    if (QCoreApplication::instance() == nullptr) return;  // no window was made
    DesktopOpener = TestDesktopOpener;
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible()) window->hide();
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TakeDownWhatATestLeft);
  return RUN_ALL_TESTS();
}
