#pragma once
// Walking an outline's edges for the geometry code: straight edges from 'L' points and
// the sampled chords of the curves that 'X' points start.
#include "model/object.h"
#include "model/point.h"
#include "model/xarc.h"

inline PointClass* FirstPointOf(const ObjectClass* object) {
  return object == nullptr ? nullptr : object->FirstPoint();
}

// The point after `point` in the object's ring (the first after the last); null when
// either is absent. The point must be one of the object's: unlike
// ObjectClass::NextPoint this does not ask whether the object holds it.
inline PointClass* NextInRing(const ObjectClass* object, const PointClass* point) {
  if (object == nullptr || point == nullptr) return nullptr;
  PointClass* next = point->Next();
  return next != nullptr ? next : object->FirstPoint();
}

// The point before `point` in the object's ring (the last before the first); null
// when either is absent. The point must be one of the object's, as for NextInRing.
inline PointClass* PrevInRing(const ObjectClass* object, const PointClass* point) {
  if (object == nullptr || point == nullptr) return nullptr;
  PointClass* prev = point->Prev();
  return prev != nullptr ? prev : object->LastPoint();
}

// 'm' (a marker piece) counts as 'P' wherever a kind of outline is chosen.
inline bool IsPieceType(int type) { return type == 'P' || type == 'm'; }

// Calls f(x1, y1, x2, y2) for every straight edge and every curve chord of the
// outline, in chain order, with `table` giving the samples.
template <class F>
void ForEachChord(const ObjectClass* object, const XarcSampleTable& table, F&& f) {
  for (const PointClass* p = FirstPointOf(object); p != nullptr; p = p->Next()) {
    if (p->type == 'L') {
      const PointClass* next = NextInRing(object, p);
      f(p->x, p->y, next->x, next->y);
    } else if (p->type == 'X') {
      const PointClass* c = NextInRing(object, p);
      const PointClass* e = NextInRing(object, c);
      // Curve points: P(i) = O + cos t_i (X - C) + sin t_i (E - C), exact at both ends.
      const double ax = p->x - c->x, ay = p->y - c->y, bx = e->x - c->x, by = e->y - c->y;
      const double ox = c->x + ax + bx, oy = c->y + ay + by;
      double x0 = p->x;
      double y0 = p->y;
      const int last = table.pieces - 1;
      for (int i = 1; i <= last; ++i) {
        double x1 = e->x;
        double y1 = e->y;
        if (i < last) {
          const double u = table.cosines[static_cast<std::size_t>(i)];
          const double v = table.sines[static_cast<std::size_t>(i)];
          x1 = ax * u + bx * v + ox;
          y1 = ay * u + by * v + oy;
        }
        f(x0, y0, x1, y1);
        x0 = x1;
        y0 = y1;
      }
    }
  }
}
