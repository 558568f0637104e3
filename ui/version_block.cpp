#include "ui/version_block.h"

#include <cstdio>

std::optional<AnsiString> VersionBlock::Query(const AnsiString& path) const {
  for (const VersionEntry& entry : entries_)
    if (entry.Path == path) return entry.Value;
  return std::nullopt;
}

const VersionBlock& ProgramVersionBlock() {
  static const VersionBlock block(
      {{0x0409, 0x04E4}},
      {{"\\StringFileInfo\\040904e4\\FileVersion", "7.5.2.3"},
       {"\\StringFileInfo\\040904e4\\ProductName", "Vestrel"},
       {"\\StringFileInfo\\040904e4\\ProductVersion", "7.5"}});
  return block;
}

AnsiString ProgramNameAndVersion() {
  const VersionBlock& block = ProgramVersionBlock();
  if (block.Translations().empty()) return AnsiString();
  const VersionTranslation& first = block.Translations().front();
  char pair[16];
  std::snprintf(pair, sizeof pair, "%04x%04x", first.Language, first.CodePage);
  const AnsiString table = AnsiString("\\StringFileInfo\\") + pair + "\\";
  const AnsiString name = block.Query(table + "ProductName").value_or(AnsiString());
  const AnsiString version = block.Query(table + "FileVersion").value_or(AnsiString());
  return version.empty() ? name : name + " " + version;
}

const char* ProgramBuildDate() { return "Mar 10 2018"; }
