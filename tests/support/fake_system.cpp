/*
 * Implements the test system object. Settings calls go through a helper that throws when no
 * settings store exists. The view getters and setters share one choice between the screen
 * renderer's view and local fields. A macro run started by RunMacroFile is finished only after the
 * command that started it returns, through RunCommand and ServeMacroEnd.
 */
#include "tests/support/fake_system.h"

#include <algorithm>
#include <stdexcept>

#include "core/dialog_abs.h"
#include "foundation/settings_store.h"
#include "model/graphics.h"

namespace testsupport {

namespace {
// Throws std::logic_error when ProgramSettings is null, so a test that forgets the store fails
// loudly.
Sql& Settings() {
  if (!ProgramSettings) throw std::logic_error("the test made no settings store");
  return *ProgramSettings;
}
}  // namespace

bool FakeSystem::Called(const std::string& call) const {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Leaves translations, macrosRun and fileHistory untouched.
void FakeSystem::ClearRecords() {
  pane.clear();
  calls.clear();
  repaints = 0;
  beeps = 0;
}

void FakeSystem::RunMacroFile(const AnsiString& path) {
  macrosRun.push_back(path);
  Record("RunMacroFile " + path);
  // Without a runner the call is only recorded and no macro end is set pending.
  if (!macroRunner) return;
  AnsiString error;
  macroFailed_ = !macroRunner(path, error);
  // The error is shown with an empty caption, and only when a dialog service is installed.
  if (macroFailed_ && DialogService != nullptr) DialogService->Inform(error, "");
  macroEndPending_ = true;
}

void FakeSystem::RunCommand(const AnsiString& name, bool fromMacro) {
  // The base command runs first, so a macro it starts is finished after the command returns.
  SystemAbstract::RunCommand(name, fromMacro);
  ServeMacroEnd();
}

void FakeSystem::ServeMacroEnd() {
  if (!macroEndPending_) return;
  // Cleared before FinishMacroRun, so a RunCommand reached from inside it finds nothing pending
  // and cannot finish the same run twice.
  macroEndPending_ = false;
  FinishMacroRun(macroFailed_);
}

GraphicsTabData* FakeSystem::ScreenView() const {
  // Null when viewFollowsScreen is off or there is no screen renderer; callers then use the local
  // fields.
  AbstractGraphics* screen = viewFollowsScreen ? GetScreenGraphics() : nullptr;
  return screen != nullptr ? &screen->View() : nullptr;
}

double FakeSystem::ViewOriginX() {
  const GraphicsTabData* view = ScreenView();
  return view != nullptr ? view->OriginX : viewOriginX;
}

// Writes the same target the getter reads, so a set followed by a get returns the set value.
void FakeSystem::SetViewOriginX(double x) {
  GraphicsTabData* view = ScreenView();
  (view != nullptr ? view->OriginX : viewOriginX) = x;
}

double FakeSystem::ViewOriginY() {
  const GraphicsTabData* view = ScreenView();
  return view != nullptr ? view->OriginY : viewOriginY;
}

void FakeSystem::SetViewOriginY(double y) {
  GraphicsTabData* view = ScreenView();
  (view != nullptr ? view->OriginY : viewOriginY) = y;
}

double FakeSystem::ViewScale() {
  const GraphicsTabData* view = ScreenView();
  return view != nullptr ? view->Scale : viewScale;
}

void FakeSystem::SetViewScale(double scale) {
  GraphicsTabData* view = ScreenView();
  (view != nullptr ? view->Scale : viewScale) = scale;
}

void FakeSystem::AddToFileHistory(const AnsiString& path) {
  // Newest path first.
  fileHistory.insert(fileHistory.begin(), path);
  Record("AddToFileHistory " + path);
}

void FakeSystem::ShowObjectInfo(ObjectClass* object, PointClass* point) {
  // An object without a point records "ShowObjectInfo object none".
  Record(std::string("ShowObjectInfo") + (object ? " object" : " none") +
         (point ? " point" : " none"));
}

void FakeSystem::FlushSettings() {
  Settings().Save();
  Record("FlushSettings");
}

AnsiString FakeSystem::ReadTextSetting(const AnsiString& key, const AnsiString& defaultValue) {
  return Settings().ReadString(key, defaultValue);
}

void FakeSystem::WriteTextSetting(const AnsiString& key, const AnsiString& text) {
  Settings().WriteString(key, text);
}

void FakeSystem::WriteNumberSetting(const AnsiString& key, double value) {
  Settings().WriteFloat(key, value);
}

double FakeSystem::ReadNumberSetting(const AnsiString& key, double defaultValue, bool toInches) {
  const double value = Settings().ReadFloat(key, defaultValue);
  // Converted only when both toInches is set and the system is metric; otherwise the stored value
  // is returned unchanged.
  return toInches && IsMetric() ? value * kDisplayMetricToInches : value;
}

AnsiString FakeSystem::Translate(const AnsiString& text) {
  const auto found = translations.find(text);
  return found == translations.end() ? text : found->second;
}

// PrintText("a", true) then PrintText("b", false) leaves one line "ab".
void FakeSystem::PrintText(const AnsiString& text, bool newLine) {
  if (newLine || pane.empty())
    pane.push_back(text);
  else
    pane.back() += text;
}

void FakeSystem::EraseLastChar() {
  // Does nothing on an empty pane or an empty last line, and never removes a line.
  if (!pane.empty() && !pane.back().empty()) pane.back().pop_back();
}

}  // namespace testsupport
