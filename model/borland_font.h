#pragma once
// The stroked vector font (BGI .CHR format) with which all text of a drawing is
// measured and drawn.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ansi_string.h"

// One glyph: its advance width and its stroke pairs, the last being the end pair.
struct BorlandGlyph {
  int StrokeOffset = 0;  // as the file gives it; only whether it is 0 matters
  int Width = 0;         // signed 8-bit advance width in font units
  std::vector<std::uint8_t> Strokes;
};

// What one stroke pair asks for.
enum class StrokeOperation { End, Move, Draw, Skip };

// A decoded stroke pair: the operation and the point in font units, y up.
struct StrokePair {
  StrokeOperation Operation = StrokeOperation::End;
  int X = 0;
  int Y = 0;
};

// Decodes the two bytes of a stroke pair: bit 7 of each byte is an operation bit,
// the low 7 bits signed 7-bit x and y.
StrokePair DecodeStrokePair(std::uint8_t first, std::uint8_t second);

// The glyph code of the font's code page 437 layout with which an ANSI
// (Windows-1252) character is drawn and measured; characters without an entry
// keep their code.
unsigned char FontCodeOfAnsi(unsigned char ansi);

class BorlandFont {
 public:
  // An empty font (no glyphs).
  BorlandFont() = default;
  // Loads the file when the name is not empty.
  explicit BorlandFont(const AnsiString& fileName);
  virtual ~BorlandFont() = default;

  BorlandFont(const BorlandFont&) = default;
  BorlandFont& operator=(const BorlandFont&) = default;

  // Replaces the font by the .CHR file's; true when the whole font was read. A
  // missing or unreadable file, one cut inside its font header, or one without
  // glyphs or a positive capital height gives false and leaves the font empty. A
  // file cut inside its tables or strokes gives false too but keeps the glyphs read
  // so far; the glyph records it does not reach stay zero (width 0, no strokes).
  bool LoadFromFile(const AnsiString& fileName);
  // The same from the bytes of a .CHR file held in memory.
  bool LoadFromBytes(std::span<const std::uint8_t> bytes);

  bool Empty() const { return glyphs_.empty(); }
  int CharacterCount() const { return static_cast<int>(glyphs_.size()); }
  int FirstCharacter() const { return firstCharacter_; }  // signed 8-bit, as in the file
  int CapitalHeight() const { return capitalHeight_; }
  int Baseline() const { return baseline_; }
  int Descender() const { return descender_; }
  double InverseCapitalHeight() const { return inverseCapitalHeight_; }

  // The glyph of a font code (0-255, taken as unsigned); null when the code lies
  // below the first character or beyond the last glyph.
  const BorlandGlyph* Glyph(unsigned char code) const;
  const std::vector<BorlandGlyph>& Glyphs() const { return glyphs_; }

 private:
  void Clear();

  int firstCharacter_ = 0;
  int capitalHeight_ = 0;
  int baseline_ = 0;
  int descender_ = 0;
  double inverseCapitalHeight_ = 0.0;
  std::vector<BorlandGlyph> glyphs_;
};

// The program's one stroke font, set by the entry function (and by tests);
// null until then.
extern BorlandFont* StrokeFont;
