#pragma once
// The fixture of the settings, start-up, file-kind and save-road tests: the core's
// fake services over a fresh user root, a current drawing and a recording screen
// renderer, with the process-wide values these operations change (curve samples,
// undo maximum, default file name, home label) put back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/system_abstract.h"
#include "foundation/file_helpers.h"
#include "foundation/settings_store.h"
#include "model/undo_store.h"
#include "model/xarc.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/test_env.h"

namespace settingstest {

class SettingsFixture : public ::testing::Test {
 public:
  SettingsFixture() {
    auto renderer = std::make_unique<testsupport::RecordingGraphics>();
    screen = renderer.get();
    SetScreenGraphics(std::move(renderer));
  }
  ~SettingsFixture() override {
    SetScreenGraphics(nullptr);
    XarcPieces = savedXarcPieces_;
    UndoStore.SetMaximum(savedUndoMaximum_);
    DefaultFileName = savedDefaultFileName_;
    HomeName = savedHomeName_;
  }

  std::filesystem::path SettingsPath() const { return services.UserRoot() / "Config" / "VR.cfg"; }

  // Replaces the settings file with the text and opens the store on it, as a
  // program start does.
  void UseSettingsFile(const std::string& text) {
    ReleaseProgramSettings();
    std::filesystem::create_directories(SettingsPath().parent_path());
    testsupport::WriteFileBytes(SettingsPath(), text);
    CreateProgramSettings();
  }
  // Opens the store with no settings file, as on a first run.
  void UseNoSettingsFile() {
    ReleaseProgramSettings();
    std::filesystem::remove(SettingsPath());
    CreateProgramSettings();
  }
  // The store written out and read again, as the next program start sees it.
  void ReopenSettings() {
    ReleaseProgramSettings();
    CreateProgramSettings();
  }
  std::string SettingsFileText() const { return testsupport::ReadFileBytes(SettingsPath()); }
  AnsiString Stored(const AnsiString& key) const {
    return ProgramSettings->ReadString(key, "<absent>");
  }

  testsupport::CoreServices services;
  testsupport::FakeSystem& system = services.system;
  testsupport::ScopedCurrentDrawing drawing;
  testsupport::RecordingGraphics* screen = nullptr;

 private:
  int savedXarcPieces_ = XarcPieces;
  int savedUndoMaximum_ = UndoStore.Maximum();
  AnsiString savedDefaultFileName_ = DefaultFileName;
  AnsiString savedHomeName_ = HomeName;
};

}  // namespace settingstest
