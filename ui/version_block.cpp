/*
 * Answers version questions by searching compiled-in path and value pairs in order. A string key
 * is looked up under a path built from the first translation pair in hexadecimal, and the
 * program's name and version are put together from two such lookups.
 */
#include "ui/version_block.h"

#include <cstdio>

std::optional<AnsiString> VersionBlock::Query(const AnsiString& path) const {
  // The first exact match wins, so if a path were listed twice its later value would never be
  // returned.
  for (const VersionEntry& entry : entries_)
    if (entry.Path == path) return entry.Value;
  return std::nullopt;
}

std::optional<AnsiString> VersionBlock::QueryString(const AnsiString& key) const {
  if (translations_.empty()) return std::nullopt;
  const VersionTranslation& first = translations_.front();
  char pair[16];
  // Each 16-bit field prints as four lower-case hex digits, so the pair 0x0409, 0x04E4 becomes
  // "040904e4" and matches the stored paths.
  std::snprintf(pair, sizeof pair, "%04x%04x", first.Language, first.CodePage);
  return Query(AnsiString("\\StringFileInfo\\") + pair + "\\" + key);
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
  const AnsiString name = block.QueryString("ProductName").value_or(AnsiString());
  const AnsiString version = block.QueryString("FileVersion").value_or(AnsiString());
  // When the version is missing, only the name comes back, with no trailing space.
  return version.empty() ? name : name + " " + version;
}

const char* ProgramBuildDate() { return "Mar 10 2018"; }
