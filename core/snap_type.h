#pragma once
// SnapType: the active snap mode, which pulls the pointer to a nearby point of
// interest, and SnapTypeOff, the mode that never snaps. The system object owns the
// one active mode.
//
// Snap asks the mode for a candidate near the pointer and accepts it within the
// tolerance: the width of 50 screen pixels in inches, taken from the screen
// renderer on every call (1.0 until then or without a renderer).
#include "foundation/yaml_writer.h"
#include "platform/ansi_string.h"

class ObjectClass;
class PointClass;

class SnapType {
 public:
  SnapType() = default;
  // Erases the snap marker on the screen renderer when there is one.
  virtual ~SnapType();
  SnapType(const SnapType&) = delete;
  SnapType& operator=(const SnapType&) = delete;

  // The mode's log record; {"Type": "None"} here.
  virtual pYamlStringList ToYaml();
  // The candidate point for pointer p, in out; false when there is none.
  virtual bool FindCandidate(const PointClass& p, PointClass& out) = 0;
  // 1 off, 2 grid, 3 end point, 4 nearest, 5 ortho, 6 mid point, 7 intersection,
  // 8 offset, 9 measured distance.
  virtual int Id() = 0;
  // Forgets per-use state.
  virtual void Reset() {}
  virtual AnsiString Name() = 0;
  // Whether a click is passed on as input.
  virtual bool Click() { return true; }
  // |out.x - p.x| + |out.y - p.y| < tolerance.
  virtual bool IsWithinTolerance(const PointClass& p, const PointClass& out);
  virtual bool IsOff() { return false; }
  virtual bool IsActive() { return true; }

  // out = the candidate when there is one within the tolerance (true), else p.
  bool Snap(const PointClass& p, PointClass& out);
  // ToYaml when the last Snap found a point, else {"Type": "None"}.
  pYamlStringList Record();

  bool Snapped = false;
  ObjectClass* SnappedObject = nullptr;  // the object the candidate lies on
  PointClass* SnappedPoint = nullptr;    // its vertex, or the point starting the segment
  double Tolerance = 1.0;                // inches
  bool Accepted = false;                 // the mode's dialog was accepted
};

// The mode of no snapping.
class SnapTypeOff : public SnapType {
 public:
  bool FindCandidate(const PointClass& p, PointClass& out) override;
  int Id() override { return 1; }
  AnsiString Name() override { return "Off"; }
  bool IsOff() override { return true; }
  bool IsActive() override { return false; }
};

// The log record of a mode that has nothing to record.
pYamlStringList NoSnapRecord();
