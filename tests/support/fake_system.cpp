#include "tests/support/fake_system.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/settings_store.h"

namespace testsupport {

namespace {
Sql& Settings() {
  if (!ProgramSettings) throw std::logic_error("the test made no settings store");
  return *ProgramSettings;
}
}  // namespace

bool FakeSystem::Called(const std::string& call) const {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

void FakeSystem::ClearRecords() {
  pane.clear();
  calls.clear();
  repaints = 0;
  beeps = 0;
}

void FakeSystem::RunMacroFile(const AnsiString& path) {
  macrosRun.push_back(path);
  Record("RunMacroFile " + path);
}

void FakeSystem::AddToFileHistory(const AnsiString& path) {
  fileHistory.insert(fileHistory.begin(), path);
  Record("AddToFileHistory " + path);
}

void FakeSystem::ShowObjectInfo(ObjectClass* object, PointClass* point) {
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
  return toInches && IsMetric() ? value * kDisplayMetricToInches : value;
}

AnsiString FakeSystem::Translate(const AnsiString& text) {
  const auto found = translations.find(text);
  return found == translations.end() ? text : found->second;
}

void FakeSystem::PrintText(const AnsiString& text, bool newLine) {
  if (newLine || pane.empty())
    pane.push_back(text);
  else
    pane.back() += text;
}

void FakeSystem::EraseLastChar() {
  if (!pane.empty() && !pane.back().empty()) pane.back().pop_back();
}

}  // namespace testsupport
