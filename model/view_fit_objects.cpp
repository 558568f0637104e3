// Fitting a view to a set of objects.
#include <algorithm>
#include <cmath>

#include "model/graphics.h"
#include "model/object.h"
#include "model/tolerance.h"

void ZoomToObjects(GraphicsTabData& view, const AbstractGraphics& renderer,
                   std::vector<ObjectClass*> objects, double left, double right, double top,
                   double bottom) {
  if (objects.empty()) return;
  if (left == 0.0 && right == 0.0 && top == 0.0 && bottom == 0.0) {
    ObjectExtent& first = objects.front()->extent;
    ComputeObjectExtent(first, objects.front());
    left = first.left;
    right = first.right;
    top = first.top;
    bottom = first.bottom;
  }
  for (ObjectClass* object : objects) {
    ComputeObjectExtent(object->extent, object);
    left = std::min(left, object->extent.left);
    bottom = std::min(bottom, object->extent.bottom);
    right = std::max(right, object->extent.right);
    top = std::max(top, object->extent.top);
  }
  if (NearlyEqual(right - left, 0.0, 0) || NearlyEqual(top - bottom, 0.0, 0)) return;
  // The objects fill the view with a margin of a tenth of their size on the
  // tighter axis.
  const double zx = std::fabs(renderer.ViewWidth() / ((right - left) * 1.1));
  const double zy = std::fabs(renderer.ViewHeight() / ((top - bottom) * 1.1));
  const double factor = std::min(zx, zy);
  if (factor > 0.0) view.ZoomCentred(renderer, factor, (left + right) / 2.0, (top + bottom) / 2.0);
}
