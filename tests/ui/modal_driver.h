#pragma once
// Driving modal dialogs in tests: Answer schedules an action on the next modal
// window of a kind as soon as it is open (the dialog's own event loop runs the
// timer). A window that never opens fails the test after a few seconds instead of
// hanging it. An answer lives no longer than its test (EndAnswers, called as each
// test ends), and a window that an answer left open after an assertion failed in
// it is rejected, so that the failed test ends instead of waiting in its loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace testsupport {

// The owner of the running test's answers.
QObject& AnswersOwner();
// Ends every answer of the running test; names the kinds of window that those
// still waiting were for. An answer that outlived its test (which failed before
// the window came, or ended without it) would act on a later test's window with
// the earlier test's references.
std::vector<std::string> EndAnswers();

// As Answer, for the first modal window of the kind that `which` accepts, so that
// a dialog still open (or closing) is not taken for the next one of its kind.
template <class Window = QDialog>
void AnswerWhen(std::function<bool(Window&)> which, std::function<void(Window&)> act) {
  auto* timer = new QTimer(&AnswersOwner());
  timer->setObjectName(typeid(Window).name());
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  timer->setInterval(2);
  QObject::connect(timer, &QTimer::timeout, [timer, clock, which, act] {
    auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
    if (window && which && !which(*window)) window = nullptr;
    if (!window) {
      if (clock->elapsed() > 5000) {
        ADD_FAILURE() << "no modal " << typeid(Window).name() << " opened";
        timer->deleteLater();
        timer->stop();
      }
      return;
    }
    timer->stop();
    timer->deleteLater();
    act(*window);
    // An assertion that failed in `act` left the window open, and the test waits
    // in the window's loop for an answer that will not come.
    if (::testing::Test::HasFatalFailure() && QApplication::activeModalWidget() == window) {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->done(QDialog::Rejected);
      else
        QApplication::activeModalWidget()->close();
    }
  });
  timer->start();
}

template <class Window = QDialog>
void Answer(std::function<void(Window&)> act) {
  AnswerWhen<Window>({}, std::move(act));
}

// Fails the test when any modal window opens within `ms` (and closes it).
inline std::unique_ptr<QTimer> ForbidModal() {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(2);
  QObject::connect(timer.get(), &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      ADD_FAILURE() << "a dialog was shown: " << dialog->objectName().toStdString();
      dialog->reject();
    }
  });
  timer->start();
  return timer;
}

// A screenshot of the window, written to the test-output folder.
void SavePicture(QWidget& window, const std::string& name);

}  // namespace testsupport
