/*
 * Geometry on stroke outlines. Each transform takes an Outline by value, changes its points and
 * bearings, and returns it, so calls chain by moving one result into the next. BoundsOf measures
 * only the stroke points and never the bearings. PlacedAt and WithRoomAround are built on
 * BoundsOf. HalfTurned and Mirrored each move the centre to the origin, scale by -1, and move it
 * back.
 */
#include "glyph_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Bounds BoundsOf(const Outline& glyph) {
  Bounds b;
  for (const Path& path : glyph.paths) {
    for (const Vec& p : path) {
      // The first point seeds all four limits at once; an outline with no points keeps empty set
      // and all limits 0.
      if (b.empty) {
        b = {false, p.x, p.y, p.x, p.y};
        continue;
      }
      b.minX = std::min(b.minX, p.x);
      b.maxX = std::max(b.maxX, p.x);
      b.minY = std::min(b.minY, p.y);
      b.maxY = std::max(b.maxY, p.y);
    }
  }
  return b;
}

Outline Translated(Outline glyph, double dx, double dy) {
  for (Path& path : glyph.paths) {
    for (Vec& p : path) {
      p.x += dx;
      p.y += dy;
    }
  }
  glyph.left += dx;
  glyph.right += dx;
  return glyph;
}

Outline Scaled(Outline glyph, double sx, double sy) {
  for (Path& path : glyph.paths) {
    for (Vec& p : path) {
      p.x *= sx;
      p.y *= sy;
    }
  }
  glyph.left *= sx;
  glyph.right *= sx;
  // A negative sx puts the bearings in the wrong order, and the swap keeps left <= right. For
  // example, left -5 and right 7 scaled by -1 become 5 and -7, which are stored as -7 and 5.
  if (glyph.left > glyph.right) std::swap(glyph.left, glyph.right);
  return glyph;
}

Outline HalfTurned(Outline glyph, double cx, double cy) {
  glyph = Translated(std::move(glyph), -cx, -cy);
  glyph = Scaled(std::move(glyph), -1, -1);
  return Translated(std::move(glyph), cx, cy);
}

Outline Mirrored(Outline glyph, double cx) {
  glyph = Translated(std::move(glyph), -cx, 0);
  glyph = Scaled(std::move(glyph), -1, 1);
  return Translated(std::move(glyph), cx, 0);
}

Outline PlacedAt(const Outline& glyph, double scale, double cx, double cy) {
  const Bounds b = BoundsOf(glyph);
  // The centre comes from the stroke box, not the bearings. The bearings move with the points, so
  // they keep their place relative to the strokes.
  Outline moved = Translated(glyph, -b.CentreX(), -b.CentreY());
  moved = Scaled(std::move(moved), scale, scale);
  return Translated(std::move(moved), cx, cy);
}

Outline Merged(Outline a, const Outline& b) {
  a.paths.insert(a.paths.end(), b.paths.begin(), b.paths.end());
  a.left = std::min(a.left, b.left);
  a.right = std::max(a.right, b.right);
  return a;
}

Outline WithRoomAround(Outline glyph, double gap) {
  const Bounds b = BoundsOf(glyph);
  // With no strokes there is nothing to keep room around, so the bearings stay as they were given.
  if (b.empty) return glyph;
  glyph.left = std::min(glyph.left, b.minX - gap);
  glyph.right = std::max(glyph.right, b.maxX + gap);
  return glyph;
}

Path Ellipse(double cx, double cy, double rx, double ry, int corners) {
  Path path;
  // The loop runs corners + 1 times, so the last point, at angle 2π, repeats the first and closes
  // the path. With 4 corners the path has five points.
  for (int i = 0; i <= corners; ++i) {
    const double a = 2 * std::numbers::pi * i / corners;
    path.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return path;
}
