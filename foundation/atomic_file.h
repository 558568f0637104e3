#pragma once
// Writing a whole file so that a failed write never leaves a half-written target:
// the bytes go to a new temporary file in the target's folder, which replaces the
// target only when every byte was written and flushed. Paths are the core's text,
// handed to the system as NameToUtf8 gives them (platform/text_encoding.h). Once the
// program is told to end, only the close's own writes are made (closing_writes.h).
#include <string>
#include <string_view>

// True when the file now holds exactly `bytes`; on failure the target is unchanged
// and no temporary file is left behind. A symbolic link stays a link: the file it
// leads to is replaced, beside itself. A target that a plain write could not change
// (one the user may not write, or one without any write permission) is refused.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Creates a new, empty file exclusively from a template whose last six characters
// before `suffixLength` trailing characters are "XXXXXX" (as mkstemps). Returns the
// created file's name, or "" when no file could be created.
std::string CreateUniqueFile(const std::string& templatePath, int suffixLength = 0);
