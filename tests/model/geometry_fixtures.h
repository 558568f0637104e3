#pragma once
// Small outlines and guards shared by the geometry tests.
#include <initializer_list>
#include <memory>
#include <vector>

#include "model/drawing.h"
#include "model/object.h"
#include "model/point.h"
#include "model/xarc.h"

namespace geometrytest {

// Sets the curve sample count for one test and puts the previous count back.
class ScopedXarcPieces {
 public:
  explicit ScopedXarcPieces(int pieces) : old_(XarcPieces) { SetXarcPieces(pieces); }
  ~ScopedXarcPieces() { SetXarcPieces(old_); }
  ScopedXarcPieces(const ScopedXarcPieces&) = delete;
  ScopedXarcPieces& operator=(const ScopedXarcPieces&) = delete;

 private:
  int old_;
};

struct Pt {
  double x;
  double y;
  int type;
};

// An object of the given kind with the points in order.
inline std::unique_ptr<ObjectClass> MakeObject(int kind, std::initializer_list<Pt> points) {
  auto object = std::make_unique<ObjectClass>(kind);
  for (const Pt& p : points) object->AddPoint(p.x, p.y, p.type);
  return object;
}

// The same, appended to a drawing (which owns it).
inline ObjectClass* AddObjectTo(DrawingData& drawing, int kind, std::initializer_list<Pt> points) {
  ObjectClass* object = drawing.AddObject(kind);
  for (const Pt& p : points) object->AddPoint(p.x, p.y, p.type);
  return object;
}

inline std::unique_ptr<ObjectClass> MakeOutline(std::initializer_list<Pt> points) {
  return MakeObject('P', points);
}

// The point at 0-based position n.
inline PointClass* PointAt(const ObjectClass& object, int n) {
  PointClass* p = object.FirstPoint();
  while (p != nullptr && n-- > 0) p = p->Next();
  return p;
}

inline std::vector<int> TypesOf(const ObjectClass& object) {
  std::vector<int> types;
  for (const PointClass* p = object.FirstPoint(); p != nullptr; p = p->Next()) types.push_back(p->type);
  return types;
}

}  // namespace geometrytest
