/*
 * Parses .jhf text one glyph at a time. ParseJhf skips line ends, reads the number and count
 * fields through FieldNumber, and gathers count pairs of characters across wrapped lines. It then
 * turns these into bearings and pen-down paths. Every error goes through Fail, which throws a
 * runtime_error prefixed with the origin. ReadJhfFile reads the whole file as bytes and hands it
 * to ParseJhf, with the path as the origin.
 */
#include "jhf_reader.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const std::string& origin, const std::string& what) {
  throw std::runtime_error(origin + ": " + what);
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Number in a fixed-width field, blanks allowed around it.
int FieldNumber(const std::string& field, const std::string& origin) {
  std::size_t used = 0;
  int value = 0;
  try {
    // stoi skips leading blanks and sets used just past the digits. The loop below then lets only
    // blanks follow, so "  12 " passes and " 12x" fails.
    value = std::stoi(field, &used);
  } catch (const std::exception&) {
    Fail(origin, "bad number field \"" + field + "\"");
  }
  for (std::size_t i = used; i < field.size(); ++i) {
    if (field[i] != ' ') Fail(origin, "bad number field \"" + field + "\"");
  }
  return value;
}

}  // namespace

std::vector<HersheyGlyph> ParseJhf(const std::string& text, const std::string& origin) {
  std::vector<HersheyGlyph> glyphs;
  std::size_t pos = 0;
  while (true) {
    while (pos < text.size() && IsLineEnd(text[pos])) ++pos;
    if (pos >= text.size()) break;
    // A header is eight characters: five for the glyph number and three for the count.
    if (text.size() - pos < 8) Fail(origin, "truncated glyph header");
    FieldNumber(text.substr(pos, 5), origin);  // the glyph number is not needed
    const int count = FieldNumber(text.substr(pos + 5, 3), origin);
    if (count < 1) Fail(origin, "glyph without side bearings");
    pos += 8;

    // Long glyphs may be wrapped over several lines; line ends are not data.
    std::string pairs;
    // The count includes the bearing pair, so at least one pair is required and the data is count
    // * 2 characters long.
    pairs.reserve(static_cast<std::size_t>(count) * 2);
    while (pairs.size() < static_cast<std::size_t>(count) * 2) {
      if (pos >= text.size()) Fail(origin, "truncated glyph data");
      const char c = text[pos++];
      if (!IsLineEnd(c)) pairs.push_back(c);
    }

    HersheyGlyph glyph;
    // Letters count from 'R', so 'F' gives a bearing of -12 and 'R' gives 0.
    glyph.left = pairs[0] - 'R';
    glyph.right = pairs[1] - 'R';
    Path current;
    for (std::size_t i = 2; i < pairs.size(); i += 2) {
      const char a = pairs[i];
      const char b = pairs[i + 1];
      // The pen-up pair closes the current path. A leading pen-up, or two in a row, adds no empty
      // path.
      if (a == ' ' && b == 'R') {
        if (!current.empty()) glyph.paths.push_back(current);
        current.clear();
        continue;
      }
      // This check comes after the pen-up test because a blank lies outside '!'..'~'.
      if (a < '!' || a > '~' || b < '!' || b > '~') Fail(origin, "bad coordinate pair");
      current.push_back({static_cast<double>(a - 'R'), static_cast<double>(b - 'R')});
    }
    if (!current.empty()) glyph.paths.push_back(current);
    glyphs.push_back(std::move(glyph));
  }
  return glyphs;
}

std::vector<HersheyGlyph> ReadJhfFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path.string(), "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  // Only a hard read error fails here; the stream is tested once, after the whole buffer has been
  // copied.
  if (in.bad()) Fail(path.string(), "cannot be read");
  return ParseJhf(text.str(), path.string());
}
