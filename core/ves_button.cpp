/*
 * Stores a picture name only once LoadGlyph accepts the file; the base check opens it for binary
 * reading and closes it at once.
 */
#include "core/ves_button.h"

#include <cstdio>

#include "foundation/file_helpers.h"

void TVesButton::SetGlyphFile(const AnsiString& file) {
  if (file.empty() || file == "0") {
    GlyphFile = "0";
    return;
  }
  GlyphFile = LoadGlyph(file) ? file : AnsiString("0");
}

bool TVesButton::LoadGlyph(const AnsiString& file) {
  if (!PathIsFile(file)) return false;
  std::FILE* stream = OpenFile(file, "rb");
  if (stream == nullptr) return false;
  std::fclose(stream);
  return true;
}
