#include "tests/ui/modal_driver.h"

#include <QPixmap>

#include "tests/ui/ui_test_app.h"

namespace testsupport {

void SavePicture(QWidget& window, const std::string& name) {
  window.ensurePolished();
  EXPECT_TRUE(window.grab().save(QString::fromStdString(TestOutputPath(name)))) << name;
}

}  // namespace testsupport
