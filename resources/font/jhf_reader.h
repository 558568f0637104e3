#pragma once
// Reader of Hershey font files in the ".jhf" text form: one glyph after the other,
// each a five-character glyph number, a three-character count of coordinate pairs,
// then the pairs as letter pairs ('R' is 0, y grows downward). The first pair gives
// the left and right side bearings; the pair " R" lifts the pen.
#include <filesystem>
#include <string>
#include <vector>

#include "glyph_outline.h"

// One glyph as the file gives it, in Hershey units (y down, baseline at +9 for the
// Roman faces, capital top at -12).
using HersheyGlyph = Outline;

// The glyphs of a .jhf file in file order. Throws std::runtime_error with a
// message naming the file when it cannot be read or is malformed.
std::vector<HersheyGlyph> ReadJhfFile(const std::filesystem::path& path);

// The same from the file's text; `origin` names the source in error messages.
std::vector<HersheyGlyph> ParseJhf(const std::string& text, const std::string& origin);
