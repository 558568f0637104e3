#include "chr_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::size_t kFileHeaderSize = 128;
constexpr std::size_t kFontHeaderSize = 16;
constexpr char kFaceName[] = "SIMP";

using Point = std::pair<int, int>;

enum class PairKind { End, Move, Draw };

void PushPair(std::vector<std::uint8_t>& out, PairKind kind, Point p) {
  const std::uint8_t first = kind == PairKind::End ? 0 : 0x80;
  const std::uint8_t second = kind == PairKind::Draw ? 0x80 : 0;
  out.push_back(static_cast<std::uint8_t>(first | (p.first & 0x7F)));
  out.push_back(static_cast<std::uint8_t>(second | (p.second & 0x7F)));
}

int SignedSeven(std::uint8_t b) {
  const int v = b & 0x7F;
  return v >= 64 ? v - 128 : v;
}

void PushWord(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutWord(std::vector<std::uint8_t>& out, std::size_t at, std::size_t value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Offsets and sizes are read back as 16-bit numbers whose high byte is signed.
void CheckWord(std::size_t value, const char* what) {
  if (value > 0x7FFF) {
    throw std::runtime_error(std::string(what) + " " + std::to_string(value) +
                             " does not fit the font file's 16-bit field");
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeGlyphStrokes(const FontGlyph& glyph, int code) {
  std::vector<std::uint8_t> out;
  std::optional<Point> pen;
  for (const Path& path : glyph.paths) {
    std::vector<Point> points;
    for (const Vec& v : path) {
      const Point p{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
      if (p.first < -64 || p.first > 63 || p.second < -64 || p.second > 63) {
        throw std::runtime_error("glyph " + std::to_string(code) + ": point (" +
                                 std::to_string(p.first) + ", " + std::to_string(p.second) +
                                 ") lies outside the font's coordinate range");
      }
      if (points.empty() || points.back() != p) points.push_back(p);
    }
    if (points.empty()) continue;
    if (points.size() == 1) points.push_back(points.front());  // a dot stays visible
    if (pen && points.back() == *pen && points.front() != *pen) {
      std::reverse(points.begin(), points.end());
    }
    if (!pen || points.front() != *pen) PushPair(out, PairKind::Move, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) PushPair(out, PairKind::Draw, points[i]);
    pen = points.back();
  }
  PushPair(out, PairKind::End, {0, 0});
  return out;
}

std::vector<std::uint8_t> EncodeChrFont(const std::vector<FontGlyph>& glyphs) {
  const std::size_t count = glyphs.size();
  std::vector<std::uint8_t> offsets;
  std::vector<std::uint8_t> widths;
  std::vector<std::uint8_t> strokes;
  for (std::size_t i = 0; i < count; ++i) {
    const int code = kFirstCode + static_cast<int>(i);
    if (glyphs[i].width < 0 || glyphs[i].width > 127) {
      throw std::runtime_error("glyph " + std::to_string(code) + ": width " +
                               std::to_string(glyphs[i].width) + " does not fit a signed byte");
    }
    CheckWord(strokes.size(), "stroke offset");
    PushWord(offsets, strokes.size());
    widths.push_back(static_cast<std::uint8_t>(glyphs[i].width));
    const std::vector<std::uint8_t> pairs = EncodeGlyphStrokes(glyphs[i], code);
    strokes.insert(strokes.end(), pairs.begin(), pairs.end());
  }

  std::vector<std::uint8_t> file;
  // File header: signature, description ended by ^Z, header size, face name, size
  // of the font data, version, lowest version that reads it; padded to 128 bytes.
  const std::string description =
      "PK\x08\x08" "BGI Stroked Font SIMP for Vestrel, made from the Hershey fonts\r\n";
  file.assign(description.begin(), description.end());
  file.push_back(0x1A);
  PushWord(file, kFileHeaderSize);
  file.insert(file.end(), kFaceName, kFaceName + 4);
  const std::size_t dataSizeAt = file.size();
  PushWord(file, 0);
  file.insert(file.end(), {1, 0, 1, 0});
  if (file.size() > kFileHeaderSize) throw std::runtime_error("file header too long");
  file.resize(kFileHeaderSize, 0);

  // Font header.
  CheckWord(count, "glyph count");
  file.push_back('+');
  PushWord(file, count);
  file.push_back(0);
  file.push_back(static_cast<std::uint8_t>(kFirstCode));
  PushWord(file, kFontHeaderSize + 3 * count);
  file.push_back(0);  // scan flag
  file.push_back(static_cast<std::uint8_t>(kCapitalHeight));
  file.push_back(static_cast<std::uint8_t>(kBaseline));
  file.push_back(static_cast<std::uint8_t>(kDescender));
  file.insert(file.end(), kFaceName, kFaceName + 4);
  file.push_back(0);

  file.insert(file.end(), offsets.begin(), offsets.end());
  file.insert(file.end(), widths.begin(), widths.end());
  file.insert(file.end(), strokes.begin(), strokes.end());
  CheckWord(file.size() - kFileHeaderSize, "font data size");
  PutWord(file, dataSizeAt, file.size() - kFileHeaderSize);
  return file;
}

std::string EmbeddedFontSource(const std::vector<std::uint8_t>& chr) {
  std::ostringstream out;
  out << "// Generated at build time from the Hershey Roman Simplex font by\n"
         "// resources/font; do not edit.\n"
         "#include \"model/embedded_font.h\"\n\n"
         "namespace {\n\n"
         "constexpr unsigned char kStrokeFontBytes[" << chr.size() << "] = {";
  for (std::size_t i = 0; i < chr.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    char hex[8];
    std::snprintf(hex, sizeof hex, " 0x%02x,", chr[i]);
    out << hex;
  }
  out << "\n};\n\n"
         "}  // namespace\n\n"
         "const unsigned char* EmbeddedStrokeFontData() { return kStrokeFontBytes; }\n\n"
         "std::size_t EmbeddedStrokeFontSize() { return sizeof kStrokeFontBytes; }\n";
  return out.str();
}

std::string GlyphSheetSvg(const std::vector<FontGlyph>& glyphs) {
  constexpr int kColumns = 16;
  constexpr int kCell = 64;     // font units per cell side
  constexpr int kBaseRow = 20;  // baseline height above the cell's bottom
  const int rows = (static_cast<int>(glyphs.size()) + kColumns - 1) / kColumns;
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kColumns * kCell * 2
      << "\" height=\"" << rows * kCell * 2 << "\" viewBox=\"0 0 " << kColumns * kCell << ' '
      << rows * kCell << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const int code = kFirstCode + static_cast<int>(i);
    const int ox = static_cast<int>(i % kColumns) * kCell + 8;
    const int oy = static_cast<int>(i / kColumns + 1) * kCell - kBaseRow;  // baseline, y down
    const int w = glyphs[i].width;
    svg << "<g stroke-width=\"0.4\" fill=\"none\">"
        << "<path stroke=\"#9cf\" d=\"M" << ox << ' ' << oy << "h" << w << "M" << ox << ' '
        << oy - kCapitalHeight << "h" << w << "M" << ox << ' ' << oy - kDescender << "h" << w
        << "M" << ox << ' ' << oy - kCapitalHeight - 3 << "v" << kCapitalHeight - kDescender + 6
        << "M" << ox + w << ' ' << oy - kCapitalHeight - 3 << "v"
        << kCapitalHeight - kDescender + 6 << "\"/>"
        << "<text x=\"" << ox - 6 << "\" y=\"" << oy - kCapitalHeight - 12
        << "\" font-size=\"6\" fill=\"#888\" stroke=\"none\">" << code << "</text>\n";
    const std::vector<std::uint8_t> pairs = EncodeGlyphStrokes(glyphs[i], code);
    std::ostringstream d;
    for (std::size_t k = 0; k + 1 < pairs.size(); k += 2) {
      const bool op1 = pairs[k] & 0x80;
      const bool op2 = pairs[k + 1] & 0x80;
      if (!op1) {
        if (!op2) break;
        continue;
      }
      d << (op2 ? 'L' : 'M') << ox + SignedSeven(pairs[k]) << ' ' << oy - SignedSeven(pairs[k + 1])
        << ' ';
    }
    svg << "<path stroke=\"black\" stroke-width=\"1\" stroke-linecap=\"round\" "
           "stroke-linejoin=\"round\" d=\""
        << d.str() << "\"/></g>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}
