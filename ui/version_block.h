#pragma once
// The program's version block: what the program file says about itself, served
// from compiled-in data. It answers the questions asked of such a block: its
// language and code-page pairs and the value of a string-table entry by path, as
// "\StringFileInfo\040904e4\FileVersion".
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ansi_string.h"

struct VersionTranslation {
  std::uint16_t Language = 0;
  std::uint16_t CodePage = 0;
};

struct VersionEntry {
  AnsiString Path;  // "\StringFileInfo\<language><code page>\<key>"
  AnsiString Value;
};

class VersionBlock {
 public:
  VersionBlock(std::vector<VersionTranslation> translations, std::vector<VersionEntry> entries)
      : translations_(std::move(translations)), entries_(std::move(entries)) {}

  bool Empty() const { return translations_.empty() && entries_.empty(); }
  // The pairs of "\VarFileInfo\Translation", in order.
  const std::vector<VersionTranslation>& Translations() const { return translations_; }
  // The value under that path (compared exactly); nothing when absent.
  std::optional<AnsiString> Query(const AnsiString& path) const;
  // The value of a key ("FileVersion") in the string table of the first translation
  // pair; nothing when the block has no pair or the table no such key.
  std::optional<AnsiString> QueryString(const AnsiString& key) const;

 private:
  std::vector<VersionTranslation> translations_;
  std::vector<VersionEntry> entries_;
};

// The running program's block: US English, Windows-1252, file version 7.5.2.3.
const VersionBlock& ProgramVersionBlock();

// The program's name and file version from its block, as a document names the
// program that made it: "Vestrel 7.5.2.3".
AnsiString ProgramNameAndVersion();

// The build date as fixed when the program is built: "Mar 10 2018".
const char* ProgramBuildDate();
