#pragma once
// Writing a glyph set as a BGI stroked font file (.CHR), and the two outputs made
// from it: the C++ source that embeds the bytes, and a picture of every glyph.
#include <cstdint>
#include <string>
#include <vector>

#include "code_page_font.h"

// The stroke pairs of one glyph: a move to the first point of each path (left out
// when the pen is already there), draws through the rest, then the end pair.
// Throws std::runtime_error when a point lies outside the signed 7-bit range.
std::vector<std::uint8_t> EncodeGlyphStrokes(const FontGlyph& glyph, int code);

// The whole .CHR file for the glyphs of codes kFirstCode.. in order.
std::vector<std::uint8_t> EncodeChrFont(const std::vector<FontGlyph>& glyphs);

// A C++ source file defining EmbeddedStrokeFontData and EmbeddedStrokeFontSize.
std::string EmbeddedFontSource(const std::vector<std::uint8_t>& chr);

// An SVG sheet of every glyph, drawn from the encoded stroke pairs, with the
// baseline, capital line and descender line of each cell.
std::string GlyphSheetSvg(const std::vector<FontGlyph>& glyphs);
