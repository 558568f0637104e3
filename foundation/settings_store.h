#pragma once
// Named settings kept in a YAML file of the user's "Config" folder. The whole file
// is read when the store is made; reads answer from memory with a default for
// absent keys, writes change the document in memory, and the whole document is
// written back on Save and when the store is destroyed. Every value is a text;
// numbers are decimal texts with '.' as the separator whatever the locale.
//
// The file: "---", then the root key followed by ": ", then one line per setting
// (two blanks, key, ": ", value) in collation order. Other top-level keys of the
// file are kept and written back.
#include <memory>
#include <stdexcept>

#include "foundation/yaml_reader.h"
#include "platform/ansi_string.h"
#include "platform/text_conversion.h"

// Raised by Sql::ReadFloat for a stored text that is not a finite decimal number:
// the platform's conversion error, so that callers catch it with the others.
class SettingsNumberError : public ConversionError {
 public:
  explicit SettingsNumberError(const AnsiString& text)
      : ConversionError("'" + text + "' is not a valid floating point value") {}
};

// True until a store is opened; then whether its settings file did not exist.
extern bool SettingsFileIsNew;

class Sql {
 public:
  // The file is `name` + ".cfg" in the user's "Config" folder; the root key is the
  // name when `rootKey` is empty.
  Sql(const AnsiString& name, const AnsiString& rootKey);
  // Saves (unless Close did already), then releases the document.
  ~Sql();
  Sql(const Sql&) = delete;
  Sql& operator=(const Sql&) = delete;

  // Reads the file of that name in the user's "Config" folder into a new document.
  // Always true; a file that exists but cannot be read leaves the document empty
  // and the store refuses to write over it (LoadFailed).
  bool Open(const AnsiString& fileName);

  // The trimmed text under the root key and the key; the default when either is absent.
  AnsiString ReadString(const AnsiString& key, const AnsiString& defaultValue) const;
  // Stores the text, creating the root key and the key as needed. Throws
  // YamlTypeError when the file made that key a map or a sequence.
  void WriteString(const AnsiString& key, const AnsiString& text);
  // The stored text read as a decimal number; the default when absent. Throws
  // SettingsNumberError when the text is not a number or not a finite one ("1e999").
  double ReadFloat(const AnsiString& key, double defaultValue) const;
  // Stores the number's decimal text (at most 15 significant digits). A value that
  // is not finite could not be read back: it is not stored, the key keeps what it
  // held and the result is false. Throws YamlTypeError as WriteString does.
  bool WriteFloat(const AnsiString& key, double value);
  // Removes the key and its value.
  void DeleteValue(const AnsiString& key);

  // Writes the whole document over the file through a temporary file, creating
  // the folder when missing. False when the file could not be written, and
  // always false for a file that failed to load (it is never overwritten).
  bool Save();
  // Why the last Save wrote nothing, as a sentence for standard error naming the
  // file (ShellQuoted) and the system's reason when it gave one ("the settings
  // could not be written to <path> (File too large)"); "" after a Save that wrote
  // the file, or before any.
  const AnsiString& SaveFailure() const { return saveFailure_; }
  // Save, after which the destructor saves no more. Returns Save's result.
  bool Close();
  // The destructor saves nothing: the file stays as it was (or absent).
  void Discard() { closed_ = true; }

  const AnsiString& FilePath() const { return filePath_; }
  const AnsiString& RootKey() const { return rootKey_; }
  bool LoadFailed() const { return loadFailed_; }
  const std::shared_ptr<Yaml>& Document() const { return document_; }

 private:
  const YamlNode* Settings() const;
  const YamlNode* Value(const AnsiString& key) const;

  std::shared_ptr<Yaml> document_;
  AnsiString filePath_;
  AnsiString rootKey_;
  bool loadFailed_ = false;
  bool closed_ = false;
  AnsiString saveFailure_;
};

// The program's settings: the file "VR.cfg" in the user's "Config" folder, root
// key "VESTREL". Null until CreateProgramSettings.
extern Sql* ProgramSettings;

// Makes ProgramSettings, reading its file (an earlier store is released first).
// Called at the start of the program, after the data-folder names exist.
Sql& CreateProgramSettings();
// Store the text or the number in ProgramSettings, when there is one; false when
// there is none or the value is not stored. A key that a hand-edited file made a
// map or a sequence keeps what the file holds: one such key must neither stop the
// program nor keep the other settings from being saved at shut-down.
bool WriteProgramText(const AnsiString& key, const AnsiString& text);
bool WriteProgramNumber(const AnsiString& key, double value);

// Saves and releases ProgramSettings; false when the save failed (or there was
// nothing to release). `failure`, when given, receives the store's SaveFailure
// ("" when nothing failed).
bool ReleaseProgramSettings(AnsiString* failure = nullptr);
// Releases ProgramSettings without saving: the file stays as it was (or absent).
void DiscardProgramSettings();
