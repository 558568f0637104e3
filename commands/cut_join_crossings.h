#pragma once
// The records that tie the results of a cut or join back to the two source objects:
// the crossings of their edges (with one entry per straight edge and per curve of
// either object), the curves that were fitted back into a result, and the hooks
// through which the engine numbers objects for the command log and hands it its
// record. All object and point pointers are borrowed from the drawing.
#include <cstdint>
#include <memory>

#include "foundation/yaml_writer.h"
#include "model/point.h"

class ObjectClass;

// What the engine needs of the command log. The base records nothing; the command
// core's log implements it over its recorder.
class CutJoinLog {
 public:
  virtual ~CutJoinLog() = default;
  // A log is being written: only then is the cut record built at all.
  virtual bool IsRecording() const { return false; }
  // Numbers the drawing's objects and points before the operation (start positions).
  virtual void NumberStartPositions() {}
  // Numbers them again after it (end positions).
  virtual void NumberEndPositions() {}
  // Takes the finished record (the "CutData" of the current command).
  virtual void AddCutData(const pYamlStringList& record) { (void)record; }
};

// A crossing between an edge of each source object, or (with Count 0) the entry of
// one straight edge or curve of one object.
struct CutIntersectType {
  CutIntersectType() = default;
  CutIntersectType(const CutIntersectType&) = delete;
  CutIntersectType& operator=(const CutIntersectType&) = delete;

  double Distance = 0.0;       // to the point last measured
  std::int32_t Count = 0;      // 0-4 intersection points; 0 for an edge entry
  bool Numbered = false;       // given its number by NamePointsFromIntersections
  std::int32_t Number = -1;
  PointClass PointOne;         // the intersection points (position only)
  PointClass PointTwo;
  PointClass PointThree;
  PointClass PointFour;
  ObjectClass* ObjectOne = nullptr;
  PointClass* SegmentOneStart = nullptr;
  PointClass* SegmentOneEnd = nullptr;
  PointClass* SegmentOneCorner = nullptr;  // null for a straight edge
  ObjectClass* ObjectTwo = nullptr;        // null for an edge entry
  PointClass* SegmentTwoStart = nullptr;
  PointClass* SegmentTwoEnd = nullptr;
  PointClass* SegmentTwoCorner = nullptr;

  // Intersection point k, 1-4.
  PointClass& IntersectionPoint(int k);
  const PointClass& IntersectionPoint(int k) const;
  // The least distance from (x, y) to the first Count intersection points, or for an
  // edge entry to its segments' ends; stored in Distance and returned.
  double MeasureDistance(double x, double y);
};

// A curve of a source object fitted back into a result.
struct CutCorner {
  pYamlStringList Record;
  const ObjectClass* SourceObject = nullptr;
  ObjectClass* Result = nullptr;
  const PointClass* ArcStart = nullptr;   // the source curve's 'X' point
  const PointClass* ArcCorner = nullptr;  // its 'C' point
  const PointClass* ArcEnd = nullptr;     // its end point
  PointClass* RunStart = nullptr;         // first point of the refitted run (made 'X')
  PointClass* NewCorner = nullptr;        // the inserted 'C' point
  PointClass* RunEnd = nullptr;           // last point of the run

  // The source curve's three points with the source object.
  void AddSegmentOne();
  // The run's three points with the result object.
  void AddSegmentTwo();
};
