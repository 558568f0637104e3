#include "ui/application.h"

#include <QMessageBox>
#include <exception>

#include "foundation/settings_store.h"
#include "ui/close_request.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"

AnsiString CommandLine;

AnsiString JoinCommandLine(int argc, const char* const argv[]) {
  AnsiString line;
  for (int i = 1; i < argc; ++i) {
    AnsiString argument = argv[i];
    if (argument.find(' ') != AnsiString::npos) argument = "\"" + argument + "\"";
    if (i > 1) line += ' ';
    line += argument;
  }
  return line;
}

VestrelApplication::VestrelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VestrelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowExceptionBox(error.what());
  } catch (...) {
    ShowExceptionBox("Unknown error");
  }
  return false;
}

void ShowExceptionBox(const AnsiString& message) {
  QMessageBox::critical(QApplication::activeWindow(), "Vestrel", ToQt(message));
}

void CreateServices() {}

void DeleteServices() {}

int RunVestrel(int argc, char* argv[]) {
  InstallCloseSignals();
  CreateProgramSettings();
  CreateServices();
  CommandLine = JoinCommandLine(argc, argv);
  {
    VestrelApplication app(argc, argv);
    QApplication::setApplicationName("Vestrel");
    TForm1* form = nullptr;
    try {
      form = new TForm1;
      WatchCloseSignals(form, [form] { form->close(); });
      form->showMaximized();
      app.exec();
    } catch (const std::exception& error) {
      ShowExceptionBox(error.what());
    }
    DeleteServices();
    delete form;
  }
  ReleaseProgramSettings();
  return 0;
}
