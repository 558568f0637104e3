#pragma once
// Where a point goes when the two arrowed points around it move, given their moved
// places: the arithmetic of PointClass::GradedOffsetAt, for code that looks each
// arrow's values up once for many points (the Grade command).
#include "model/point.h"

// The offset `point` needs to keep `place` relative to the segment from A to B,
// A and B standing at (ax, ay) and (bx, by).
void GradedOffsetTo(const PointClass& point, const PointClass::SegmentPlace& place, double ax,
                    double ay, double bx, double by, double& dx, double& dy);
