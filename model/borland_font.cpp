#include "model/borland_font.h"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "foundation/file_helpers.h"

BorlandFont* StrokeFont = nullptr;

namespace {

// Layout of a .CHR file: a 128-byte file header, then the font header.
constexpr std::size_t kCountOffset = 129;
constexpr std::size_t kFirstCharacterOffset = 132;
constexpr std::size_t kCapitalOffset = 136;
constexpr std::size_t kBaselineOffset = 137;
constexpr std::size_t kDescenderOffset = 138;
constexpr std::size_t kTablesOffset = 144;

// The largest font file we accept; real ones are a few kilobytes.
constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;

constexpr int Signed8(std::uint8_t byte) { return static_cast<std::int8_t>(byte); }

// A little-endian 16-bit number whose high byte is signed.
int Signed16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] + 256 * Signed8(bytes[at + 1]);
}

// ANSI characters that the code page 437 layout holds at another position.
constexpr std::array<std::pair<unsigned char, unsigned char>, 60> kAnsiToFont{{
    {128, 51},  {130, 36},  {131, 159}, {147, 28},  {148, 28},  {149, 249}, {150, 37},
    {151, 37},  {152, 126}, {161, 173}, {162, 155}, {163, 156}, {165, 157}, {166, 124},
    {170, 166}, {171, 174}, {176, 167}, {177, 241}, {178, 253}, {183, 250}, {184, 36},
    {186, 167}, {187, 175}, {188, 172}, {189, 171}, {191, 168}, {196, 142}, {197, 143},
    {198, 146}, {199, 128}, {201, 144}, {209, 165}, {214, 153}, {220, 154}, {223, 225},
    {224, 133}, {225, 160}, {226, 131}, {228, 132}, {229, 134}, {230, 145}, {231, 135},
    {232, 138}, {233, 130}, {234, 136}, {235, 137}, {236, 141}, {237, 161}, {238, 140},
    {239, 139}, {241, 164}, {242, 149}, {243, 162}, {244, 147}, {246, 148}, {249, 151},
    {250, 163}, {251, 150}, {252, 129}, {255, 152},
}};

}  // namespace

StrokePair DecodeStrokePair(std::uint8_t first, std::uint8_t second) {
  const bool firstBit = (first & 0x80) != 0;
  const bool secondBit = (second & 0x80) != 0;
  auto seven = [](std::uint8_t byte) {
    const int value = byte & 0x7F;
    return value >= 64 ? value - 128 : value;
  };
  StrokePair pair;
  pair.X = seven(first);
  pair.Y = seven(second);
  if (firstBit) {
    pair.Operation = secondBit ? StrokeOperation::Draw : StrokeOperation::Move;
  } else {
    pair.Operation = secondBit ? StrokeOperation::Skip : StrokeOperation::End;
  }
  return pair;
}

unsigned char FontCodeOfAnsi(unsigned char ansi) {
  for (const auto& [from, to] : kAnsiToFont) {
    if (from == ansi) return to;
  }
  return ansi;
}

BorlandFont::BorlandFont(const AnsiString& fileName) {
  if (!fileName.empty()) LoadFromFile(fileName);
}

void BorlandFont::Clear() { *this = BorlandFont(); }

bool BorlandFont::LoadFromFile(const AnsiString& fileName) {
  Clear();
  std::ifstream in;
  OpenStream(in, fileName, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxFileSize) return false;
  in.seekg(0, std::ios::beg);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
  return LoadFromBytes(bytes);
}

bool BorlandFont::LoadFromBytes(std::span<const std::uint8_t> bytes) {
  Clear();
  // Without a whole font header there is no count to size the glyphs by.
  if (bytes.size() < kTablesOffset) return false;

  BorlandFont font;
  const int count = Signed16(bytes, kCountOffset);
  font.firstCharacter_ = Signed8(bytes[kFirstCharacterOffset]);
  font.capitalHeight_ = Signed8(bytes[kCapitalOffset]);
  font.baseline_ = Signed8(bytes[kBaselineOffset]);
  font.descender_ = Signed8(bytes[kDescenderOffset]);
  // Without glyphs or with no positive capital height there is nothing to measure by.
  if (count <= 0 || font.capitalHeight_ <= 0) return false;
  font.inverseCapitalHeight_ = 1.0 / font.capitalHeight_;

  // The tables are read field by field as far as the file reaches: a truncated file
  // keeps what was read, and the glyph records it does not reach stay zero (width 0,
  // no strokes).
  const auto glyphCount = static_cast<std::size_t>(count);
  font.glyphs_.resize(glyphCount);
  std::size_t at = kTablesOffset;
  bool complete = true;
  for (std::size_t i = 0; i < glyphCount && complete; ++i) {
    if (at + 2 <= bytes.size()) {
      font.glyphs_[i].StrokeOffset = Signed16(bytes, at);
      at += 2;
    } else {
      if (at < bytes.size()) font.glyphs_[i].StrokeOffset = bytes[at++];  // the low byte alone
      complete = false;
    }
  }
  for (std::size_t i = 0; i < glyphCount && complete; ++i) {
    if (at < bytes.size()) {
      font.glyphs_[i].Width = Signed8(bytes[at++]);
    } else {
      complete = false;
    }
  }

  // The strokes follow the widths glyph after glyph; the offsets are not used to seek.
  for (std::size_t i = 0; i < glyphCount; ++i) {
    BorlandGlyph& glyph = font.glyphs_[i];
    if (glyph.StrokeOffset == 0 && i != 0) {
      glyph.Strokes = {0, 0};
      continue;
    }
    if (!complete) continue;
    const std::size_t start = at;
    bool ended = false;
    while (at + 2 <= bytes.size()) {
      const bool end = (bytes[at] & 0x80) == 0 && (bytes[at + 1] & 0x80) == 0;
      at += 2;
      if (end) {
        ended = true;
        break;
      }
    }
    // Cut inside a glyph: it keeps the whole pairs read, and the file is at its end.
    if (!ended) complete = false;
    glyph.Strokes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at));
  }

  *this = std::move(font);
  return complete;
}

const BorlandGlyph* BorlandFont::Glyph(unsigned char code) const {
  // The first character is stored signed, but codes 128-255 are glyphs like any
  // other: both are taken as unsigned bytes.
  const int first = static_cast<unsigned char>(firstCharacter_);
  const int index = static_cast<int>(code) - first;
  if (index < 0 || index >= CharacterCount()) return nullptr;
  return &glyphs_[static_cast<std::size_t>(index)];
}
