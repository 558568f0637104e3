/*
 * Parents each test's answer timers on one lazily made QObject; EndAnswers names the timer kinds
 * still waiting, then deletes that owner and its timers, so the next AnswersOwner call starts
 * fresh.
 */
#include "tests/ui/modal_driver.h"

#include <QPixmap>

#include "tests/ui/ui_test_app.h"

namespace testsupport {

namespace {

QObject* answers = nullptr;

}  // namespace

QObject& AnswersOwner() {
  if (answers == nullptr) answers = new QObject;
  return *answers;
}

std::vector<std::string> EndAnswers() {
  std::vector<std::string> waiting;
  if (answers == nullptr) return waiting;
  // Only direct children still active count: a timer that already answered or timed out has
  // stopped.
  for (const QTimer* timer : answers->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
    if (timer->isActive()) waiting.push_back(timer->objectName().toStdString());
  delete answers;
  answers = nullptr;
  return waiting;
}

void SavePicture(QWidget& window, const std::string& name) {
  // Polishes first so the grab shows the styled window.
  window.ensurePolished();
  EXPECT_TRUE(window.grab().save(QString::fromStdString(TestOutputPath(name)))) << name;
}

}  // namespace testsupport
