#pragma once
// The one guard through which core, command and macro tests get the program's
// services: a fresh user root in a temporary home, the settings store over it, and
// the fake system object, dialog service, selection service and drawing interface
// installed in their globals. Everything is taken down, and the globals put back,
// when the guard ends, so no test leaves state for the next.
//
//   testsupport::CoreServices services;
//   services.system.translations["Done"] = "Fertig";
//   services.dialogs.yesNoCancelAnswers = {1};
#include <memory>

#include "tests/support/fake_dialogs.h"
#include "tests/support/fake_drawing_interface.h"
#include "tests/support/fake_selection_service.h"
#include "tests/support/fake_system.h"
#include "tests/support/test_env.h"

namespace testsupport {

class CoreServices {
 public:
  CoreServices();
  ~CoreServices();
  CoreServices(const CoreServices&) = delete;
  CoreServices& operator=(const CoreServices&) = delete;

  // The user root's folder ("<home>/Documents/Vestrel/Personal Files").
  std::filesystem::path UserRoot() const;

 private:
  // Makes the settings store while it lives, and releases it.
  struct ScopedSettings {
    ScopedSettings();
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;
  };

  ScopedTempDir home_;
  ScopedEnv homeEnv_;
  ScopedEnv configEnv_;
  ScopedEnv userEnv_;
  ScopedSettings settings_;
  std::unique_ptr<FakeSystem> systemObject_;

 public:
  FakeSystem& system;
  FakeDialogs dialogs;
  FakeSelectionService selection;
  FakeDrawingInterface drawingInterface;

 private:
  ScopedDrawingNotifier notifier_{&drawingInterface};
  SystemAbstract* previousSystem_;
  DialogAbs* previousDialogs_;
  SelectIterface* previousSelection_;
};

}  // namespace testsupport
