#pragma once
// The entry of the cut-and-join engine: cuts one drawing object by another or joins
// two into one, and puts the results into the drawing where the first object stood,
// with curves, point names, notches and grading arrows given back from the sources.
//
// This is the whole operation short of the command core: the Cut and Join commands
// take the first object of each of their two selections, call CutJoinObjects with a
// host that reaches the command log and deletes consumed sources through the
// selection tool, and turn a refusal or failure into the command's error.
//
// A call either completes (the results replace the sources) or leaves the drawing
// as it found it: a cut or join that leaves no piece, a join of objects that do not
// meet, an object with a point that is not a number or lies too far out, and a
// failure inside the engine change nothing and say why.
#include <memory>
#include <vector>

#include "commands/cut_join_crossings.h"
#include "commands/cut_join_engine.h"
#include "platform/ansi_string.h"

class DrawingData;
class ObjectClass;

// The contour of a drawing object: its curves replaced by their samples, points
// closer than 0.001 on both axes to the point kept before them dropped, and a closed
// object's first point repeated at the end.
std::unique_ptr<CutObject> ContourOfObject(const ObjectClass& object);

// A new 'P' object (the current drawing's style) with one 'L' point per contour
// point, a point equal to the one before it skipped; closed when the contour is
// (its repeated last point dropped), else its last point is 'O'.
std::unique_ptr<ObjectClass> ObjectOfContour(const CutObject& contour);

// What the entry needs of its caller besides the drawing.
class CutJoinHost : public CutJoinLog {
 public:
  // Removes a consumed source object (which: 1 the first, 2 the second). The base
  // deletes it from the drawing.
  virtual void DeleteSource(DrawingData& drawing, ObjectClass* object, int which);
};

enum class CutJoinStatus {
  kDone,           // the results replace the sources
  kNoResult,       // nothing would be left: the drawing is unchanged
  kNothingJoined,  // the two objects do not meet: the drawing is unchanged
  kFailed,         // the engine failed: the drawing is unchanged
};

struct CutJoinOutcome {
  CutJoinStatus status = CutJoinStatus::kDone;
  AnsiString message;                 // why nothing was done; "" when done
  std::vector<ObjectClass*> results;  // the new objects, in drawing order
};

// The texts of the refusals.
inline constexpr const char* kCutLeavesNothing = "Nothing would be left of the piece after this cut";
inline constexpr const char* kJoinLeavesNothing = "Nothing would be left after this join";
inline constexpr const char* kNothingToJoin = "The two objects do not meet: nothing to join";
inline constexpr const char* kSameObjectTwice = "Select two different objects";

// Cuts `first` by `second` (cut) or joins them (otherwise) in the drawing, which
// must hold both.
CutJoinOutcome CutJoinObjects(DrawingData& drawing, ObjectClass* first, ObjectClass* second, bool cut,
                              CutJoinHost& host);
