#pragma once
// Driving modal dialogs in tests: Answer schedules an action on the next modal
// window of a kind as soon as it is open (the dialog's own event loop runs the
// timer). A window that never opens fails the test after a few seconds instead of
// hanging it; so does a modal window of that kind still open then, which is
// rejected.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <typeinfo>

namespace testsupport {

// As Answer, for the first modal window of the kind that `which` accepts, so that
// a dialog still open (or closing) is not taken for the next one of its kind.
template <class Window = QDialog>
void AnswerWhen(std::function<bool(Window&)> which, std::function<void(Window&)> act) {
  auto* timer = new QTimer;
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
