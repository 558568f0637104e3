/*
 * Grades one piece into further sizes. The constructor measures, once, each source point's arrowed
 * neighbours around the ring and its place between them. Move then collects the distinct sizes the
 * copies reach and caches each arrow's step at those sizes. It walks the source and every copy
 * point by point in step, giving each copy the running sum of the point's displacements. Copies
 * must match the source point for point and come fewest sizes first.
 */
#include "production/grading/piece_grading.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "model/arrow_point.h"
#include "model/graded_offset.h"
#include "model/object.h"

PieceGrading::PieceGrading(const ObjectClass& source) : source_(source) {
  std::vector<const PointClass*> points;
  points.reserve(static_cast<std::size_t>(source.PointCount()));
  for (const PointClass* p : source.Points()) {
    points.push_back(p);
    if (p->HasArrow()) arrows_.push_back(p);
  }
  if (arrows_.empty()) return;
  // Rigid pieces move every point by one arrow's steps, so the places between neighbours are not
  // computed for them.
  rigid_ = source.ArrowCount() == 1 || source.ArrowsCoincide();
  const std::size_t count = points.size();
  neighbours_.resize(count);
  // Before the first arrow the ring leads back to the last one, and after the
  // last arrow on to the first.
  int arrow = static_cast<int>(arrows_.size()) - 1;
  int seen = 0;
  // Example: five points with arrows at P1 and P3 give before = P3, P1, P1, P3, P3 and after = P1,
  // P1, P3, P3, P1. So P0 and P4 lie between P3 and P1 across the ring's join.
  for (std::size_t i = 0; i < count; ++i) {
    if (points[i]->HasArrow()) arrow = seen++;
    neighbours_[i].beforeArrow = arrow;
    neighbours_[i].before = arrows_[static_cast<std::size_t>(arrow)];
  }
  arrow = 0;
  for (std::size_t i = count; i-- > 0;) {
    // The first sweep leaves seen at the arrow count, so counting it back down gives each arrow's
    // index again.
    if (points[i]->HasArrow()) arrow = --seen;
    neighbours_[i].afterArrow = arrow;
    neighbours_[i].after = arrows_[static_cast<std::size_t>(arrow)];
  }
  if (rigid_) return;
  for (std::size_t i = 0; i < count; ++i) {
    Neighbours& around = neighbours_[i];
    // An arrowed point is its own before neighbour and needs no place.
    if (around.before != points[i]) around.place = points[i]->PlaceBetween(around.before, around.after);
  }
}

void PieceGrading::Move(std::span<const Copy> copies, std::span<const int> sizeList,
                        bool down) const {
  if (neighbours_.empty() || copies.empty()) return;
  // The sizes the copies reach, each once.
  std::size_t reach = 0;
  for (const Copy& copy : copies) reach = std::max(reach, static_cast<std::size_t>(copy.sizes));
  reach = std::min(reach, sizeList.size());
  // seen is indexed by size, so every list entry must be 0 to kGradingSizes - 1. Repeats arise
  // when the list wraps: step 5 over 6 passes gives 30 entries over 24 sizes.
  bool seen[kGradingSizes] = {};
  std::vector<int> sizes;
  for (std::size_t j = 0; j < reach; ++j) {
    const int size = sizeList[j];
    if (seen[size]) continue;
    seen[size] = true;
    sizes.push_back(size);
  }
  // Each arrow's values at those sizes.
  using Values = std::array<double, kGradingSizes>;
  std::vector<Values> arrowX(arrows_.size());
  std::vector<Values> arrowY(arrows_.size());
  for (std::size_t a = 0; a < arrows_.size(); ++a) {
    const ArrowPointClass* arrow = arrows_[a]->Arrow();
    for (const int size : sizes) {
      arrowX[a][static_cast<std::size_t>(size)] = arrow->GetDx(size);
      arrowY[a][static_cast<std::size_t>(size)] = arrow->GetDy(size);
    }
  }
  // Each copy's next point, walked beside the source's.
  std::vector<PointClass*> to;
  to.reserve(copies.size());
  for (const Copy& copy : copies) to.push_back(copy.object->FirstPoint());

  Values offsetX;
  Values offsetY;
  std::size_t i = 0;
  for (const PointClass* from = source_.FirstPoint(); from; from = from->Next(), ++i) {
    const Neighbours& around = neighbours_[i];
    const auto a = static_cast<std::size_t>(around.beforeArrow);
    const Values* dx = &arrowX[a];
    const Values* dy = &arrowY[a];
    // Arrowed points, and every point of a rigid piece, take the before arrow's steps directly.
    // Other points get, per size, the offset that keeps their place between their neighbours once
    // those move by their step.
    if (around.before != from && !rigid_) {
      const PointClass& pa = *around.before;
      const PointClass& pb = *around.after;
      const auto b = static_cast<std::size_t>(around.afterArrow);
      for (const int size : sizes) {
        const auto s = static_cast<std::size_t>(size);
        GradedOffsetTo(*from, around.place, pa.x + arrowX[a][s], pa.y + arrowY[a][s],
                       pb.x + arrowX[b][s], pb.y + arrowY[b][s], offsetX[s], offsetY[s]);
      }
      dx = &offsetX;
      dy = &offsetY;
    }
    double sumX = 0.0;
    double sumY = 0.0;
    std::size_t summed = 0;
    for (std::size_t c = 0; c < copies.size(); ++c) {
      const auto wanted = std::min(static_cast<std::size_t>(copies[c].sizes), reach);
      // summed carries over between copies, so each copy adds only the sizes beyond the previous
      // copy's. Example: base 3, step 2, two passes gives the list 3, 4, 5, 6; the first copy gets
      // d3 + d4 and the second d3 + d4 + d5 + d6.
      for (; summed < wanted; ++summed) {
        const auto s = static_cast<std::size_t>(sizeList[summed]);
        sumX += (*dx)[s];
        sumY += (*dy)[s];
      }
      PointClass*& point = to[c];
      if (!point) continue;  // a copy shorter than its source keeps the rest
      point->x += down ? -sumX : sumX;
      point->y += down ? -sumY : sumY;
      point = point->Next();
    }
  }
}
