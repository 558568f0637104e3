#include "code_page_font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

// Hershey Roman metrics, y down.
constexpr double kHersheyBaseline = 9;
constexpr double kHersheyCapTop = -12;
constexpr double kHersheyXHeight = -5;
constexpr double kHersheyDescent = 16;

constexpr double kScaleAbove = kCapitalHeight / (kHersheyBaseline - kHersheyCapTop);
constexpr double kScaleBelow = -kDescender / (kHersheyDescent - kHersheyBaseline);

// The cell of the line-drawing and block characters, in font units: the full line
// from the descender to the top of the tallest glyphs, so that rows and columns
// of them join up.
constexpr double kCellWidth = 24;
constexpr double kCellBottom = kDescender;
constexpr double kCellTop = 33;
constexpr double kCellMidX = kCellWidth / 2;
constexpr double kCellMidY = (kCellBottom + kCellTop) / 2;
constexpr double kDoubleGap = 3;  // half the distance between the two lines of a double line

class Faces {
 public:
  explicit Faces(const HersheyFaces& faces) : faces_(faces) {}

  const Outline& Roman(int c) const { return Pick(faces_.roman, c, "Roman Simplex"); }
  const Outline& Greek(int c) const { return Pick(faces_.greek, c, "Greek Simplex"); }
  const Outline& Maths(int c) const { return Pick(faces_.maths, c, "maths"); }

 private:
  static const Outline& Pick(const std::vector<HersheyGlyph>& face, int c, const char* name) {
    const auto index = static_cast<std::size_t>(c - kFirstCode);
    if (c < kFirstCode || index >= face.size()) {
      throw std::runtime_error(std::string("the ") + name + " face has no glyph for code " +
                               std::to_string(c));
    }
    return face[index];
  }

  const HersheyFaces& faces_;
};

// ---- accents --------------------------------------------------------------

enum class Mark { Acute, Grave, Circumflex, Diaeresis, Ring, Tilde, Cedilla };

// A dot as the Hershey faces draw it: a small diamond.
Path Dot(double x, double y, double r = 1) {
  return {{x, y - r}, {x - r, y}, {x, y + r}, {x + r, y}, {x, y - r}};
}

// The strokes of a mark centred on cx whose lowest point lies at yBottom (marks
// above the letter) or that hangs from the baseline (the cedilla).
std::vector<Path> MarkPaths(Mark mark, double cx, double yBottom) {
  switch (mark) {
    case Mark::Acute:
      return {{{cx - 1.5, yBottom}, {cx + 1.5, yBottom - 4}}};
    case Mark::Grave:
      return {{{cx + 1.5, yBottom}, {cx - 1.5, yBottom - 4}}};
    case Mark::Circumflex:
      return {{{cx - 3, yBottom}, {cx, yBottom - 3.5}, {cx + 3, yBottom}}};
    case Mark::Diaeresis:
      return {Dot(cx - 3, yBottom - 1.5), Dot(cx + 3, yBottom - 1.5)};
    case Mark::Ring:
      return {Ellipse(cx, yBottom - 2, 2, 2, 8)};
    case Mark::Tilde: {
      Path wave;
      for (int t = 0; t <= 8; ++t) {
        wave.push_back({cx - 4 + t, yBottom - 1.5 - 1.5 * std::sin(std::numbers::pi * t / 4)});
      }
      return {wave};
    }
    case Mark::Cedilla:
      return {{{cx, kHersheyBaseline},
               {cx, kHersheyBaseline + 1.5},
               {cx + 1.5, kHersheyBaseline + 2},
               {cx + 2, kHersheyBaseline + 3},
               {cx + 1.5, kHersheyBaseline + 4},
               {cx, kHersheyBaseline + 4.5},
               {cx - 1.5, kHersheyBaseline + 4.5}}};
  }
  return {};
}

Outline Accented(const Outline& base, Mark mark, bool capital) {
  const double cx = BoundsOf(base).CentreX();
  const double yBottom = capital ? kHersheyCapTop - 2.5 : kHersheyXHeight - 3;
  // Only a mark wider than the letter (on the dotless i) widens the advance.
  const Outline marks = WithRoomAround({base.left, base.right, MarkPaths(mark, cx, yBottom)}, 1.5);
  return Merged(base, marks);
}

Outline DotlessI() { return {-4, 4, {{{0, kHersheyXHeight}, {0, kHersheyBaseline}}}}; }

struct AccentedLetter {
  int code;
  char base;  // 0: the dotless i
  Mark mark;
};

constexpr AccentedLetter kAccentedLetters[] = {
    {128, 'C', Mark::Cedilla},    {129, 'u', Mark::Diaeresis},  {130, 'e', Mark::Acute},
    {131, 'a', Mark::Circumflex}, {132, 'a', Mark::Diaeresis},  {133, 'a', Mark::Grave},
    {134, 'a', Mark::Ring},       {135, 'c', Mark::Cedilla},    {136, 'e', Mark::Circumflex},
    {137, 'e', Mark::Diaeresis},  {138, 'e', Mark::Grave},      {139, 0, Mark::Diaeresis},
    {140, 0, Mark::Circumflex},   {141, 0, Mark::Grave},        {142, 'A', Mark::Diaeresis},
    {143, 'A', Mark::Ring},       {144, 'E', Mark::Acute},      {147, 'o', Mark::Circumflex},
    {148, 'o', Mark::Diaeresis},  {149, 'o', Mark::Grave},      {150, 'u', Mark::Circumflex},
    {151, 'u', Mark::Grave},      {152, 'y', Mark::Diaeresis},  {153, 'O', Mark::Diaeresis},
    {154, 'U', Mark::Diaeresis},  {160, 'a', Mark::Acute},      {161, 0, Mark::Acute},
    {162, 'o', Mark::Acute},      {163, 'u', Mark::Acute},      {164, 'n', Mark::Tilde},
    {165, 'N', Mark::Tilde},
};

// ---- small compositions ----------------------------------------------------

// A copy of the glyph small and raised so that its top lines up with the capitals.
Outline Superscript(const Outline& glyph, double scale) {
  const Bounds b = BoundsOf(glyph);
  const double height = (b.maxY - b.minY) * scale;
  Outline small = PlacedAt(glyph, scale, 0, kHersheyCapTop + height / 2);
  small.left = -(b.maxX - b.minX) * scale / 2 - 2.5;
  small.right = -small.left;
  return small;
}

// A raised small letter with a bar beneath (the ordinal indicators).
Outline Ordinal(const Outline& letter) {
  Outline glyph = Superscript(letter, 0.55);
  const double barY = BoundsOf(glyph).maxY + 2;
  glyph.paths.push_back({{-4, barY}, {4, barY}});
  glyph.left = std::min(glyph.left, -6.0);
  glyph.right = std::max(glyph.right, 6.0);
  return glyph;
}

Outline Fraction(const Outline& numerator, const Outline& denominator) {
  Outline glyph{-11, 11, {{{6, kHersheyCapTop}, {-6, kHersheyBaseline}}}};
  glyph = Merged(std::move(glyph), PlacedAt(numerator, 0.45, -5.5, -7.5));
  return Merged(std::move(glyph), PlacedAt(denominator, 0.45, 5.5, 4.5));
}

// Half a turn about the middle of the capital line: ? becomes the inverted question mark.
Outline Inverted(const Outline& glyph) {
  return HalfTurned(glyph, (glyph.left + glyph.right) / 2, (kHersheyCapTop + kHersheyBaseline) / 2);
}

// Two letters side by side, the second `gap` units after the strokes of the first.
Outline Ligature(const Outline& first, const Outline& second, double gap) {
  const double dx = BoundsOf(first).maxX + gap - BoundsOf(second).minX;
  Outline glyph = Merged(first, Translated(second, dx, 0));
  glyph.left = first.left;
  glyph.right = second.right + dx;
  return glyph;
}

// The e begins at the a's stem.
Outline AeLigature(const Outline& a, const Outline& e) { return Ligature(a, e, 0); }

Outline CapitalAe() {
  // The A's left leg, the E's stem and bars; one bar crosses both.
  const double legXAtBar = -10 + 10 * (kHersheyBaseline + 2) / (kHersheyBaseline - kHersheyCapTop);
  return {-12,
          12,
          {{{-10, kHersheyBaseline}, {0, kHersheyCapTop}, {10, kHersheyCapTop}},
           {{0, kHersheyCapTop}, {0, kHersheyBaseline}, {10, kHersheyBaseline}},
           {{legXAtBar, -2}, {8, -2}}}};
}

Outline SharpS() {
  return {-8,
          9,
          {{{-5, 9},  {-5, -7}, {-4, -10}, {-2, -12}, {1, -12}, {3, -11}, {4, -9},
            {4, -7},  {3, -5},  {0, -4},   {3, -3},   {5, -1},  {6, 2},   {6, 5},
            {5, 7},   {3, 9},   {1, 9},    {-1, 8}}}};
}

Outline Pound() {
  return {-9,
          10,
          {{{6, -9}, {5, -11}, {3, -12}, {0, -12}, {-2, -11}, {-3, -9}, {-3, 5}, {-4, 7}, {-6, 9},
            {7, 9}},
           {{-7, -2}, {3, -2}}}};
}

Outline Florin() {
  return {-8,
          7,
          {{{4, -12}, {2, -12}, {0, -11}, {-1, -8}, {-1, 13}, {-2, 15}, {-4, 16}, {-6, 16}},
           {{-4, -5}, {3, -5}}}};
}

Outline Guillemets(bool pointingLeft) {
  Outline glyph{-7,
                7,
                {{{-0.75, -1.5}, {-4.25, 2}, {-0.75, 5.5}}, {{4.25, -1.5}, {0.75, 2}, {4.25, 5.5}}}};
  return pointingLeft ? glyph : Mirrored(glyph, 0);
}

Outline NotSign(bool reversed) {
  Outline glyph{-12, 12, {{{-9, 0}, {9, 0}, {9, 4}}}};
  return reversed ? Mirrored(glyph, 0) : glyph;
}

Outline LessOrEqual() {
  return {-12, 12, {{{8, -9}, {-8, -3}, {8, 3}}, {{-8, 7}, {8, 7}}}};
}

Outline PlusMinus() {
  return {-12, 12, {{{0, -9}, {0, 5}}, {{-8, -2}, {8, -2}}, {{-8, 9}, {8, 9}}}};
}

Outline AlmostEqual() {
  Outline glyph{-12, 12, {}};
  for (const double yc : {-2.5, 2.5}) {
    Path wave;
    for (int t = 0; t <= 16; t += 2) {
      wave.push_back({-8.0 + t, yc - 1.75 * std::sin(std::numbers::pi * t / 8)});
    }
    glyph.paths.push_back(wave);
  }
  return glyph;
}

Outline Caret() { return {-8, 8, {{{-5, -6}, {0, kHersheyCapTop}, {5, -6}}}}; }

Outline MiddleDot() { return {-5, 5, {Dot(0, 0)}}; }

Outline Bullet() {
  return {-5, 5, {Ellipse(0, 0, 1.5, 1.5, 8), {{-1, 0}, {1, 0}}, {{0, -1}, {0, 1}}}};
}

// ---- line drawing and blocks (font units) ----------------------------------

void Segment(FontGlyph& glyph, double x0, double y0, double x1, double y1) {
  glyph.paths.push_back({{x0, y0}, {x1, y1}});
}

// A line-drawing character by the weight of its four arms (0 none, 1 single line,
// 2 double line).
FontGlyph LineDrawing(int up, int down, int left, int right) {
  FontGlyph glyph;
  glyph.width = static_cast<int>(kCellWidth);
  const double l = 0;
  const double r = kCellWidth;
  const double b = kCellBottom;
  const double t = kCellTop;
  const double cx = kCellMidX;
  const double cy = kCellMidY;
  const double d = kDoubleGap;
  const int vertical = std::max(up, down);
  const int horizontal = std::max(left, right);

  if (vertical <= 1 && horizontal <= 1) {
    if (up || down) Segment(glyph, cx, down ? b : cy, cx, up ? t : cy);
    if (left || right) Segment(glyph, left ? l : cx, cy, right ? r : cx, cy);
  } else if (vertical == 2 && horizontal <= 1) {
    const bool through = up && down;
    Segment(glyph, cx - d, down ? b : cy, cx - d, up ? t : cy);
    Segment(glyph, cx + d, down ? b : cy, cx + d, up ? t : cy);
    // A single arm stops at the nearer line when the double line runs through,
    // else it reaches the farther one.
    if (left) Segment(glyph, l, cy, through ? cx - d : cx + d, cy);
    if (right) Segment(glyph, through ? cx + d : cx - d, cy, r, cy);
  } else if (horizontal == 2 && vertical <= 1) {
    const bool through = left && right;
    Segment(glyph, left ? l : cx, cy - d, right ? r : cx, cy - d);
    Segment(glyph, left ? l : cx, cy + d, right ? r : cx, cy + d);
    if (down) Segment(glyph, cx, b, cx, through ? cy - d : cy + d);
    if (up) Segment(glyph, cx, through ? cy + d : cy - d, cx, t);
  } else {
    // Double lines both ways: each of the four lines has an outer part on each
    // side and a middle part, which closes the channel where no arm leaves.
    if (up) Segment(glyph, cx - d, cy + d, cx - d, t);
    if (down) Segment(glyph, cx - d, b, cx - d, cy - d);
    if (!left) Segment(glyph, cx - d, cy - d, cx - d, cy + d);
    if (up) Segment(glyph, cx + d, cy + d, cx + d, t);
    if (down) Segment(glyph, cx + d, b, cx + d, cy - d);
    if (!right) Segment(glyph, cx + d, cy - d, cx + d, cy + d);
    if (left) Segment(glyph, l, cy + d, cx - d, cy + d);
    if (right) Segment(glyph, cx + d, cy + d, r, cy + d);
    if (!up) Segment(glyph, cx - d, cy + d, cx + d, cy + d);
    if (left) Segment(glyph, l, cy - d, cx - d, cy - d);
    if (right) Segment(glyph, cx + d, cy - d, r, cy - d);
    if (!down) Segment(glyph, cx - d, cy - d, cx + d, cy - d);
  }
  return glyph;
}

struct LineDrawingCode {
  int code;
  int up, down, left, right;
};

constexpr LineDrawingCode kLineDrawingCodes[] = {
    {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
    {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
    {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
    {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
    {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
    {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
    {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
    {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
};

// Diagonal hatching of a rectangle; `rising` lines go up to the right. The lines
// lie on a lattice through the rectangle's corner, and the cell's sides are
// multiples of the spacing, so hatched cells side by side continue each other.
void Hatch(FontGlyph& glyph, double x0, double y0, double x1, double y1, double spacing,
           bool rising) {
  const double w = x1 - x0;
  const double h = y1 - y0;
  if (rising) {
    for (double n = -std::floor(w / spacing); n * spacing <= h; ++n) {
      const double c = (y0 - x0) + n * spacing;  // y = x + c
      const double xa = std::max(x0, y0 - c);
      const double xb = std::min(x1, y1 - c);
      if (xb - xa >= 1) glyph.paths.push_back({{xa, xa + c}, {xb, xb + c}});
    }
  } else {
    for (double n = 0; n * spacing <= w + h; ++n) {
      const double c = (y0 + x0) + n * spacing;  // y = c - x
      const double xa = std::max(x0, c - y1);
      const double xb = std::min(x1, c - y0);
      if (xb - xa >= 1) glyph.paths.push_back({{xa, c - xa}, {xb, c - xb}});
    }
  }
}

FontGlyph Shade(double spacing, bool crossed) {
  FontGlyph glyph;
  glyph.width = static_cast<int>(kCellWidth);
  Hatch(glyph, 0, kCellBottom, kCellWidth, kCellTop, spacing, true);
  if (crossed) Hatch(glyph, 0, kCellBottom, kCellWidth, kCellTop, spacing, false);
  return glyph;
}

// A solid rectangle: its outline and close horizontal strokes run back and forth.
FontGlyph Block(double x0, double y0, double x1, double y1) {
  constexpr double kSpacing = 2;
  FontGlyph glyph;
  glyph.width = static_cast<int>(kCellWidth);
  glyph.paths.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
  Path fill;
  bool rightward = true;
  for (double y = y0 + kSpacing; y < y1; y += kSpacing) {
    fill.push_back({rightward ? x0 : x1, y});
    fill.push_back({rightward ? x1 : x0, y});
    rightward = !rightward;
  }
  if (!fill.empty()) glyph.paths.push_back(fill);
  return glyph;
}

FontGlyph IntegralHalf(bool top) {
  FontGlyph glyph;
  glyph.width = static_cast<int>(kCellWidth);
  Path path{{kCellMidX, kCellBottom}, {kCellMidX, 27}, {13, 30}, {15, 32}, {17, 32}, {18, 31}};
  if (!top) {
    for (Vec& p : path) p = {2 * kCellMidX - p.x, 2 * kCellMidY - p.y};
  }
  glyph.paths.push_back(path);
  return glyph;
}

FontGlyph House() {
  FontGlyph glyph;
  glyph.width = static_cast<int>(kCellWidth);
  glyph.paths.push_back({{3, 0}, {21, 0}, {21, 13}, {12, 22}, {3, 13}, {3, 0}});
  return glyph;
}

// ---- the upper half of the code page ---------------------------------------

FontGlyph UpperGlyph(int code, const Faces& f) {
  for (const AccentedLetter& letter : kAccentedLetters) {
    if (letter.code != code) continue;
    const Outline base = letter.base ? f.Roman(letter.base) : DotlessI();
    const bool capital = std::isupper(static_cast<unsigned char>(letter.base)) != 0;
    return FromHershey(Accented(base, letter.mark, capital));
  }
  for (const LineDrawingCode& line : kLineDrawingCodes) {
    if (line.code == code) return LineDrawing(line.up, line.down, line.left, line.right);
  }
  const double bottom = kCellBottom;
  const double top = kCellTop;
  switch (code) {
    case 145: return FromHershey(AeLigature(f.Roman('a'), f.Roman('e')));
    case 146: return FromHershey(CapitalAe());
    case 155: {
      Outline cent = f.Roman('c');
      const double x = BoundsOf(cent).CentreX() + 0.5;
      cent.paths.push_back({{x, -8}, {x, 12}});
      return FromHershey(cent);
    }
    case 156: return FromHershey(Pound());
    case 157: {
      Outline yen = f.Roman('Y');
      yen.paths.push_back({{-5, 1}, {5, 1}});
      yen.paths.push_back({{-5, 4}, {5, 4}});
      return FromHershey(yen);
    }
    case 158: return FromHershey(Ligature(f.Roman('P'), f.Roman('t'), 2));
    case 159: return FromHershey(Florin());
    case 166: return FromHershey(Ordinal(f.Roman('a')));
    case 167: return FromHershey(Ordinal(f.Roman('o')));
    case 168: return FromHershey(Inverted(f.Roman('?')));
    case 169: return FromHershey(NotSign(true));
    case 170: return FromHershey(NotSign(false));
    case 171: return FromHershey(Fraction(f.Roman('1'), f.Roman('2')));
    case 172: return FromHershey(Fraction(f.Roman('1'), f.Roman('4')));
    case 173: return FromHershey(Inverted(f.Roman('!')));
    case 174: return FromHershey(Guillemets(true));
    case 175: return FromHershey(Guillemets(false));
    case 176: return Shade(8, false);
    case 177: return Shade(8, true);
    case 178: return Shade(4, true);
    case 219: return Block(0, bottom, kCellWidth, top);
    case 220: return Block(0, bottom, kCellWidth, kCellMidY);
    case 221: return Block(0, bottom, kCellMidX, top);
    case 222: return Block(kCellMidX, bottom, kCellWidth, top);
    case 223: return Block(0, kCellMidY, kCellWidth, top);
    case 224: return FromHershey(f.Greek('a'));  // alpha
    case 225: return FromHershey(SharpS());
    case 226: return FromHershey(f.Greek('C'));  // Gamma
    case 227: return FromHershey(f.Greek('p'));  // pi
    case 228: return FromHershey(f.Greek('R'));  // Sigma
    case 229: return FromHershey(f.Greek('r'));  // sigma
    case 230: return FromHershey(f.Greek('l'));  // mu (micro sign)
    case 231: return FromHershey(f.Greek('s'));  // tau
    case 232: return FromHershey(f.Greek('U'));  // Phi
    case 233: return FromHershey(f.Greek('H'));  // Theta
    case 234: return FromHershey(f.Greek('X'));  // Omega
    case 235: return FromHershey(f.Greek('d'));  // delta
    case 236: return FromHershey(f.Maths('_'));  // infinity
    case 237: return FromHershey(f.Greek('u'));  // phi
    case 238: return FromHershey(f.Greek('e'));  // epsilon
    case 239: return FromHershey(f.Maths('g'));  // intersection
    case 240: return FromHershey(f.Maths('@'));  // identical to
    case 241: return FromHershey(PlusMinus());
    case 242: return FromHershey(Mirrored(LessOrEqual(), 0));
    case 243: return FromHershey(LessOrEqual());
    case 244: return IntegralHalf(true);
    case 245: return IntegralHalf(false);
    case 246: return FromHershey(f.Maths('x'));  // division sign
    case 247: return FromHershey(AlmostEqual());
    case 248: return FromHershey(f.Roman(127));  // degree sign, after the ASCII glyphs
    case 249: return FromHershey(Bullet());
    case 250: return FromHershey(MiddleDot());
    case 251: return FromHershey(f.Maths('b'));  // square root
    case 252: return FromHershey(Superscript(f.Roman('n'), 0.55));
    case 253: return FromHershey(Superscript(f.Roman('2'), 0.5));
    case 254: {
      constexpr double kHalf = 7;
      return Block(kCellMidX - kHalf, kCellMidY - kHalf, kCellMidX + kHalf, kCellMidY + kHalf);
    }
    default: break;
  }
  throw std::runtime_error("no glyph design for code " + std::to_string(code));
}

}  // namespace

FontGlyph FromHershey(const Outline& glyph) {
  FontGlyph font;
  font.width = static_cast<int>(std::lround((glyph.right - glyph.left) * kScaleAbove));
  for (const Path& path : glyph.paths) {
    Path converted;
    for (const Vec& p : path) {
      const double up = kHersheyBaseline - p.y;
      converted.push_back({(p.x - glyph.left) * kScaleAbove, up * (up >= 0 ? kScaleAbove : kScaleBelow)});
    }
    font.paths.push_back(std::move(converted));
  }
  return font;
}

std::vector<FontGlyph> BuildCodePageGlyphs(const HersheyFaces& faces) {
  const Faces f(faces);
  std::vector<FontGlyph> glyphs;
  glyphs.reserve(kGlyphCount);
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    if (code == '^') {
      // The Hershey set has an arrow in this place; ASCII text wants the caret.
      glyphs.push_back(FromHershey(Caret()));
    } else if (code < 127) {
      glyphs.push_back(FromHershey(f.Roman(code)));
    } else if (code == 127) {
      glyphs.push_back(House());
    } else {
      glyphs.push_back(UpperGlyph(code, f));
    }
  }
  return glyphs;
}
