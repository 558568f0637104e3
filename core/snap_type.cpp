/*
 * Snap refreshes the tolerance from the screen renderer, asks the mode's FindCandidate and keeps
 * the candidate only within that tolerance, otherwise handing back the pointer position. Record
 * then writes the mode's own record only after a successful Snap.
 */
#include "core/snap_type.h"

#include <cmath>

#include "model/graphics.h"
#include "model/point.h"

namespace {
// The snap tolerance in device pixels.
constexpr int kSnapPixels = 50;
}  // namespace

pYamlStringList NoSnapRecord() {
  pYamlStringList record = NewYamlStringList();
  record->AddKeyValue("Type", "None");
  return record;
}

SnapType::~SnapType() {
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->HideSnapMarker();
}

pYamlStringList SnapType::ToYaml() { return NoSnapRecord(); }

bool SnapType::IsWithinTolerance(const PointClass& p, const PointClass& out) {
  // A sum of axis distances, not a circle: offsets of 0.3 and 0.4 give 0.7.
  return std::fabs(out.x - p.x) + std::fabs(out.y - p.y) < Tolerance;
}

bool SnapType::Snap(const PointClass& p, PointClass& out) {
  if (AbstractGraphics* screen = GetScreenGraphics()) {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    screen->DeviceToWorld(0, 0, x0, y0);
    screen->DeviceToWorld(kSnapPixels, kSnapPixels, x1, y1);
    // Only the x span of the 50 pixels is used, for both axes.
    Tolerance = x1 - x0;
  }
  out.x = p.x;
  out.y = p.y;
  Snapped = false;
  if (!FindCandidate(p, out) || !IsWithinTolerance(p, out)) {
    // A rejected candidate that FindCandidate wrote into out is overwritten here, so out is p
    // again.
    out.x = p.x;
    out.y = p.y;
    return false;
  }
  Snapped = true;
  return true;
}

pYamlStringList SnapType::Record() { return Snapped ? ToYaml() : NoSnapRecord(); }

bool SnapTypeOff::FindCandidate(const PointClass& /*p*/, PointClass& /*out*/) { return false; }
