#pragma once
// Select: one picked item of a selection tool. The item points into the drawing and
// owns neither its object nor its point; object tools leave the point empty.
#include <vector>

class ObjectClass;
class PointClass;

struct Select {
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  bool operator==(const Select&) const = default;
};

// Candidates of the "Which object" chooser, in list order.
using SelectList = std::vector<Select>;
