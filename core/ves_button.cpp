#include "core/ves_button.h"

#include <filesystem>
#include <fstream>

void TVesButton::SetGlyphFile(const AnsiString& file) {
  if (file.empty() || file == "0") {
    GlyphFile = "0";
    return;
  }
  GlyphFile = LoadGlyph(file) ? file : AnsiString("0");
}

bool TVesButton::LoadGlyph(const AnsiString& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  std::ifstream stream(file, std::ios::binary);
  return stream.good();
}
