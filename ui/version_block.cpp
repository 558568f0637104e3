#include "ui/version_block.h"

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

const char* ProgramBuildDate() { return "Mar 10 2018"; }
