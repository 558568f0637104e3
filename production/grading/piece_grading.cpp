#include "production/grading/piece_grading.h"

#include <cstddef>

#include "model/arrow_point.h"
#include "model/object.h"

PieceGrading::PieceGrading(const ObjectClass& source) : source_(source) {
  std::vector<const PointClass*> points;
  points.reserve(static_cast<std::size_t>(source.PointCount()));
  const PointClass* firstArrow = nullptr;
  const PointClass* lastArrow = nullptr;
  for (const PointClass* p : source.Points()) {
    points.push_back(p);
    if (!p->HasArrow()) continue;
    if (!firstArrow) firstArrow = p;
    lastArrow = p;
  }
  if (!firstArrow) return;
  rigid_ = source.ArrowCount() == 1 || source.ArrowsCoincide();
  const std::size_t count = points.size();
  neighbours_.resize(count);
  // Before the first arrow the ring leads back to the last one, and after the
  // last arrow on to the first.
  const PointClass* before = lastArrow;
  for (std::size_t i = 0; i < count; ++i) {
    if (points[i]->HasArrow()) before = points[i];
    neighbours_[i].before = before;
  }
  const PointClass* after = firstArrow;
  for (std::size_t i = count; i-- > 0;) {
    if (points[i]->HasArrow()) after = points[i];
    neighbours_[i].after = after;
  }
  if (rigid_) return;
  for (std::size_t i = 0; i < count; ++i) {
    Neighbours& around = neighbours_[i];
    if (around.before != points[i]) around.place = points[i]->PlaceBetween(around.before, around.after);
  }
}

void PieceGrading::Move(ObjectClass& copy, const int* sizes, int count, bool down) const {
  if (neighbours_.empty()) return;
  std::size_t i = 0;
  const PointClass* from = source_.FirstPoint();
  for (PointClass* to = copy.FirstPoint(); from && to; from = from->Next(), to = to->Next(), ++i) {
    const PointClass* a = neighbours_[i].before;
    const PointClass* b = neighbours_[i].after;
    double dx = 0.0;
    double dy = 0.0;
    if (a == from || rigid_) {
      const ArrowPointClass* arrow = a->Arrow();
      for (int j = 0; j < count; ++j) {
        dx += arrow->GetDx(sizes[j]);
        dy += arrow->GetDy(sizes[j]);
      }
    } else {
      for (int j = 0; j < count; ++j) {
        double x = 0.0, y = 0.0;
        from->GradedOffsetAt(neighbours_[i].place, a, b, sizes[j], x, y);
        dx += x;
        dy += y;
      }
    }
    if (down) {
      dx = -dx;
      dy = -dy;
    }
    to->x += dx;
    to->y += dy;
  }
}
