/*
 * Sql keeps one YAML document in memory for one settings file: Open loads it, reads go through
 * Settings and Value to reach the root key's map and then the key, writes build the path with
 * YamlTopValue and YamlChild, and Save writes the whole document back. ProgramSettings is a
 * process-wide store made by CreateProgramSettings and ended by ReleaseProgramSettings (saving) or
 * DiscardProgramSettings (not saving). The write wrappers turn YamlTypeError into false. Save
 * refuses while loadFailed_ is set, so an unreadable file is never replaced by the empty document.
 */
#include "foundation/settings_store.h"

#include <cerrno>
#include <cmath>

#include "foundation/atomic_file.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/number_text.h"
#include "foundation/standard_error.h"
#include "foundation/text_helpers.h"

bool SettingsFileIsNew = true;
Sql* ProgramSettings = nullptr;

Sql::Sql(const AnsiString& name, const AnsiString& rootKey)
    : rootKey_(rootKey.empty() ? name : rootKey) {
  Open(name + ".cfg");
}

Sql::~Sql() {
  // Close and Discard both set closed_, so only a store that was neither closed nor discarded is
  // saved here.
  if (!closed_) Save();
}

bool Sql::Open(const AnsiString& fileName) {
  filePath_ = UserFolderFilePath(ConfigFolderName, fileName);
  const bool exists = PathIsFile(filePath_);
  document_ = std::make_shared<Yaml>();
  SettingsFileIsNew = !exists;
  // The document is replaced before loading, so a failed load leaves it empty; an absent file is
  // not a load failure, so a new store can still save.
  loadFailed_ = exists && !document_->LoadFile(filePath_);
  return true;
}

const YamlNode* Sql::Settings() const {
  const pYamlNode& root = document_->Root();
  if (!root || !root->HasKey(rootKey_)) return nullptr;
  // HasKey has just confirmed the key, so Find's result is used without a check.
  return root->Children().Find(rootKey_)->get();
}

const YamlNode* Sql::Value(const AnsiString& key) const {
  const YamlNode* settings = Settings();
  if (!settings || !settings->HasKey(key)) return nullptr;
  return settings->Children().Find(key)->get();
}

AnsiString Sql::ReadString(const AnsiString& key, const AnsiString& defaultValue) const {
  const YamlNode* value = Value(key);
  if (!value) return defaultValue;
  // A map or sequence under the key comes back as its text form rather than as the default.
  return TrimText(value->Kind() == YamlNode::Scalar ? value->Text() : value->ToText());
}

void Sql::WriteString(const AnsiString& key, const AnsiString& text) {
  YamlChild(YamlTopValue(*document_, rootKey_), key)->SetText(text);
}

double Sql::ReadFloat(const AnsiString& key, double defaultValue) const {
  // Checked first so an absent key gives the default instead of parsing the empty text below.
  if (!Value(key)) return defaultValue;
  const AnsiString text = ReadString(key, AnsiString());
  double number = 0;
  // A text beyond the range of a double ("1e999") is no more a number here than
  // "INF" is: the store passes only values that it can write back and read again.
  if (!ParseNumber(text, number) || !std::isfinite(number)) throw SettingsNumberError(text);
  return number;
}

bool Sql::WriteFloat(const AnsiString& key, double value) {
  // Returning before WriteString leaves the key's earlier text untouched.
  if (!std::isfinite(value)) return false;
  WriteString(key, GeneralNumberText(value));
  return true;
}

void Sql::DeleteValue(const AnsiString& key) {
  const pYamlNode& root = document_->Root();
  if (!root || !root->HasKey(rootKey_)) return;
  if (const pYamlNode& settings = root->Child(rootKey_)) settings->RemoveKey(key);
}

bool Sql::Save() {
  if (loadFailed_) {
    // The refusal is recorded too, so SaveFailure explains why nothing was written.
    saveFailure_ = "the settings were not written: " + ShellQuoted(filePath_) +
                   " could not be read when the program started and is kept as it was";
    return false;
  }
  if (document_->SaveFile(filePath_)) {
    saveFailure_.clear();
    return true;
  }
  // errno is read straight after SaveFile fails, before other calls can change it.
  saveFailure_ = "the settings could not be written to " + ShellQuoted(filePath_) + SystemReason(errno);
  return false;
}

bool Sql::Close() {
  closed_ = true;
  return Save();
}

Sql& CreateProgramSettings() {
  // Releasing saves the earlier store, so its writes are not lost when it is replaced.
  if (ProgramSettings) ReleaseProgramSettings();
  ProgramSettings = new Sql("VR", "VESTREL");
  return *ProgramSettings;
}

bool WriteProgramText(const AnsiString& key, const AnsiString& text) {
  if (!ProgramSettings) return false;
  try {
    ProgramSettings->WriteString(key, text);
    return true;
  } catch (const YamlTypeError&) {
    return false;
  }
}

bool WriteProgramNumber(const AnsiString& key, double value) {
  if (!ProgramSettings) return false;
  try {
    return ProgramSettings->WriteFloat(key, value);
  } catch (const YamlTypeError&) {
    return false;
  }
}

void DiscardProgramSettings() {
  if (!ProgramSettings) return;
  // Discard must come before delete, or the destructor would save.
  ProgramSettings->Discard();
  delete ProgramSettings;
  ProgramSettings = nullptr;
}

bool ReleaseProgramSettings(AnsiString* failure) {
  if (failure) failure->clear();
  if (!ProgramSettings) return false;
  const bool saved = ProgramSettings->Close();
  // Copied before the delete, since SaveFailure returns a reference into the store.
  if (failure) *failure = ProgramSettings->SaveFailure();
  delete ProgramSettings;
  ProgramSettings = nullptr;
  return saved;
}
