#include "tests/ui/ui_session.h"

#include <QTest>
#include <gtest/gtest.h>

#include "core/command_palette.h"
#include "core/mouse_guard.h"
#include "core/system_abstract.h"
#include "foundation/closing_writes.h"
#include "foundation/settings_store.h"
#include "model/undo_store.h"
#include "tests/ui/ui_test_app.h"
#include "ui/application.h"
#include "ui/main_window.h"

namespace testsupport {

UiSession::UiSession(Profile profile, const std::function<void()>& store)
    : homeEnv_("HOME", home_.str()),
      configEnv_("XDG_CONFIG_HOME", (home_.path() / ".config").string()),
      documentsEnv_("XDG_DOCUMENTS_DIR", std::nullopt) {
  TestApplication();
  CreateProgramSettings();
  if (profile == Profile::Chosen) {
    // The display units are chosen, so that start-up asks nothing.
    ProgramSettings->WriteFloat("Units", 1);
    // No start form, tip or manual waits for a person.
    ProgramSettings->WriteFloat("ShowStartForm", 0);
    ProgramSettings->WriteFloat("StartFormOption", 1);
    ProgramSettings->WriteFloat("TipOfTheDay", 0);
    if (store) store();
    ProgramSettings->Save();
    ReleaseProgramSettings();
    CreateProgramSettings();
  }
  CreateServices();
  TestCommand = &BasicFunctions.Add({.name = "TESTCMD"});
  TestCommand->OnStart = [this](TFunction*, bool&) { ++TestCommandStarts; };
  form_ = std::make_unique<TForm1>();
  form_->showMaximized();
  if (!QTest::qWaitForWindowExposed(form_.get())) ADD_FAILURE() << "the main window was never shown";
}

UiSession::~UiSession() {
  // A test that ended the window as a signal does leaves the writes stopped.
  ResumeUserWrites();
  SystemObject->ShutDown();
  DeleteServices();
  form_.reset();
  BasicFunctions.Clear();
  StartupStage = 0;
  CommandLine.clear();
  MouseEventsStopped = false;
  ReleaseProgramSettings();
  // The next session starts on a new drawing.
  UndoStore.Reset();
}

}  // namespace testsupport
