#pragma once
// Nearest-point searches over many places at once: a uniform grid of numbered
// places, searched ring by ring outward from the cell of the query. Ties go to the
// smallest number, so a search answers exactly as a walk over the places in number
// order that keeps the first of equals would.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

class NearestPlaceGrid {
 public:
  void Add(double x, double y, int id) { places_.push_back({x, y, id}); }
  // Room for this many places in all.
  void Reserve(std::size_t count) { places_.reserve(count); }
  bool Empty() const { return places_.empty(); }

  // Sorts the places into their cells; call once after the last Add.
  void Build() {
    if (places_.empty()) return;
    left_ = right_ = places_[0].x;
    bottom_ = top_ = places_[0].y;
    for (const Place& p : places_) {
      left_ = std::min(left_, p.x);
      right_ = std::max(right_, p.x);
      bottom_ = std::min(bottom_, p.y);
      top_ = std::max(top_, p.y);
    }
    const double n = static_cast<double>(places_.size());
    const double w = right_ - left_;
    const double h = top_ - bottom_;
    cell_ = std::max({std::sqrt(w * h / n), std::max(w, h) / n, 1e-9});
    perCell_ = 1.0 / cell_;
    columns_ = static_cast<int>(std::min(w / cell_, 4096.0)) + 1;
    rows_ = static_cast<int>(std::min(h / cell_, 4096.0)) + 1;
    start_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
    // Each place's cell, found once for counting and filing.
    std::vector<std::uint32_t> cellOf(places_.size());
    for (std::size_t i = 0; i < places_.size(); ++i) {
      cellOf[i] = static_cast<std::uint32_t>(Index(Column(places_[i].x), Row(places_[i].y)));
      ++start_[cellOf[i] + 1];
    }
    for (std::size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
    sorted_.resize(places_.size());
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < places_.size(); ++i) sorted_[fill[cellOf[i]]++] = places_[i];
  }

  // The number of the nearest place and its distance; -1 when there is none, or
  // when none lies within `limit` of (x, y).
  int Nearest(double x, double y, double& distance,
              double limit = std::numeric_limits<double>::infinity()) const {
    int best = -1;
    double squared = std::numeric_limits<double>::max();
    distance = squared;
    if (sorted_.empty()) return best;
    // Farther than the limit from the places' box on either axis (by more than any
    // rounding of the distances, and by enough that no square of a difference
    // vanishes): no place lies within the limit.
    if (limit < std::numeric_limits<double>::infinity()) {
      const double beyond = std::max(limit * (1 + 1e-9), 1e-150);
      if (left_ - x > beyond || x - right_ > beyond || bottom_ - y > beyond || y - top_ > beyond) return best;
    }
    const int c0 = Column(x);
    const int r0 = Row(y);
    const int rings = std::max(columns_, rows_);
    // Rounding in placing a point in its cell, allowed for when the distance to the
    // cells searched so far bounds the distance to the others.
    const double margin = 1e-6 * cell_ + 1e-9 * (std::fabs(x) + std::fabs(y) + std::fabs(left_) + std::fabs(bottom_));
    for (int k = 0; k <= rings; ++k) {
      // How far a place may lie and still count: the nearest so far or the limit,
      // whichever is nearer (a place beyond the limit is no answer).
      const double reach = best >= 0 ? std::min(distance, limit) : limit;
      if ((best >= 0 || limit < std::numeric_limits<double>::infinity()) && (k - 1) * cell_ > reach) break;
      if (k > 0) {
        // Every place not yet seen lies outside the block of rings 0 to k-1: at least
        // as far as the nearest side of that block from the query inside it.
        const double gap = std::min({x - (left_ + (c0 - k + 1) * cell_), left_ + (c0 + k) * cell_ - x,
                                     y - (bottom_ + (r0 - k + 1) * cell_), bottom_ + (r0 + k) * cell_ - y});
        if (gap > reach + margin) break;
      }
      VisitRing(c0, r0, k, [&](const Place& p) {
        const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
        if (d < squared || (d == squared && p.id < best)) {
          squared = d;
          best = p.id;
          distance = std::sqrt(d);
        }
      });
    }
    if (best >= 0 && distance > limit) {
      distance = std::numeric_limits<double>::max();
      return -1;
    }
    return best;
  }

  // The numbers of every place within `radius` of (x, y), in number order.
  void Within(double x, double y, double radius, std::vector<int>& ids) const {
    ids.clear();
    if (sorted_.empty()) return;
    const int c0 = Column(x - radius), c1 = Column(x + radius);
    const int r0 = Row(y - radius), r1 = Row(y + radius);
    // The sum of squares answers as the hypotenuse would, save within a hair of the
    // radius (its rounding is far below that hair), where the hypotenuse decides.
    // Radii so small or large that the squares leave the range of doubles always
    // ask the hypotenuse.
    const bool squares = radius >= 1e-100 && radius <= 1e100;
    const double inside = squares ? radius * radius * (1 - 1e-12) : -1.0;
    const double outside = squares ? radius * radius * (1 + 1e-12) : std::numeric_limits<double>::infinity();
    for (int c = c0; c <= c1; ++c)
      for (int r = r0; r <= r1; ++r)
        for (std::uint32_t i = start_[Index(c, r)]; i < start_[Index(c, r) + 1]; ++i) {
          const double dx = sorted_[i].x - x;
          const double dy = sorted_[i].y - y;
          const double d = dx * dx + dy * dy;
          if (d > outside) continue;
          if (d <= inside || std::hypot(dx, dy) <= radius) ids.push_back(sorted_[i].id);
        }
    std::sort(ids.begin(), ids.end());
  }

 private:
  struct Place {
    double x;
    double y;
    int id;
  };

  // A product rather than a quotient: it places a point within far less of its
  // cell's border than the searches allow for.
  int Column(double x) const { return Clamped((x - left_) * perCell_, columns_); }
  int Row(double y) const { return Clamped((y - bottom_) * perCell_, rows_); }
  // The whole part of q (its floor, by a cast) clamped to 0 .. count - 1.
  static int Clamped(double q, int count) {
    if (!(q >= 0)) return 0;
    if (!(q < count - 1)) return count - 1;
    return static_cast<int>(q);
  }
  std::size_t Index(int c, int r) const { return static_cast<std::size_t>(r) * columns_ + c; }

  template <class Visit>
  void VisitCell(int c, int r, Visit& visit) const {
    if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return;
    for (std::uint32_t i = start_[Index(c, r)]; i < start_[Index(c, r) + 1]; ++i) visit(sorted_[i]);
  }
  template <class Visit>
  void VisitRing(int c0, int r0, int k, Visit visit) const {
    if (k == 0) {
      VisitCell(c0, r0, visit);
      return;
    }
    for (int c = c0 - k; c <= c0 + k; ++c) {
      VisitCell(c, r0 - k, visit);
      VisitCell(c, r0 + k, visit);
    }
    for (int r = r0 - k + 1; r <= r0 + k - 1; ++r) {
      VisitCell(c0 - k, r, visit);
      VisitCell(c0 + k, r, visit);
    }
  }

  std::vector<Place> places_;
  std::vector<Place> sorted_;
  std::vector<std::uint32_t> start_;
  double left_ = 0, right_ = 0, bottom_ = 0, top_ = 0, cell_ = 1, perCell_ = 1;
  int columns_ = 1;
  int rows_ = 1;
};
