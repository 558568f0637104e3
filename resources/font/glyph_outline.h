#pragma once
// Glyph outlines as stroke paths, and the small geometry used to build new glyphs
// from the Hershey ones (accents, fractions, superscripts).
#include <vector>

struct Vec {
  double x = 0;
  double y = 0;
};

// One pen-down run: a line through every point in order.
using Path = std::vector<Vec>;

// A glyph: its stroke paths and its left and right side bearings (the advance
// runs from `left` to `right`).
struct Outline {
  double left = 0;
  double right = 0;
  std::vector<Path> paths;
};

struct Bounds {
  bool empty = true;
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;
  double CentreX() const { return (minX + maxX) / 2; }
  double CentreY() const { return (minY + maxY) / 2; }
};

Bounds BoundsOf(const Outline& glyph);

Outline Translated(Outline glyph, double dx, double dy);
// Scaled about the origin; the bearings follow x.
Outline Scaled(Outline glyph, double sx, double sy);
// Turned half a turn about (cx, cy); the bearings are mirrored about cx.
Outline HalfTurned(Outline glyph, double cx, double cy);
// Mirrored left to right about x = cx.
Outline Mirrored(Outline glyph, double cx);
// Scaled by `scale` about the centre of its strokes, then moved so that this centre
// lies at (cx, cy).
Outline PlacedAt(const Outline& glyph, double scale, double cx, double cy);
// The strokes of both; the bearings cover both advances.
Outline Merged(Outline a, const Outline& b);
// Widens the bearings so that at least `gap` lies between them and the strokes.
Outline WithRoomAround(Outline glyph, double gap);

// A closed polygon of n corners approximating an ellipse.
Path Ellipse(double cx, double cy, double rx, double ry, int corners);
