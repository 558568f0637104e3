#pragma once
// The outline repair of the cut-and-join engine: a contour becomes the simple
// contours that outline what it encloses before it joins an arrangement
// (SplitIntoSimpleContours, declared with the engine). A contour that meets itself
// nowhere is recognised by a check of its edges that builds nothing
// (SimpleOutline); one that meets itself many times gets the walk round the outside
// of its edges cut at every meeting (OuterOutline); the rest are traced by an
// arrangement of their own, whose faces are merged where they touch
// (MergeTouchingContours). The checks make their nodes in a node list
// (cut_join_nodes.h) that the caller's arrangement can take over as it is, and find
// the pairs of edges that may meet through the broad phase (cut_join_broad_phase.h).
#include <cstddef>
#include <memory>
#include <vector>

#include "commands/cut_join_engine.h"

// SplitIntoSimpleContours; when the contour is recognised as simple, `kept` takes the
// nodes of its outline, At(i) being its point i, in a list with room for `room`.
// With `after`, a contour recognised as simple whose points equal none of the nodes
// that list holds leaves the nodes of its outline there, after those, in the same
// way (`inAfter` tells so), instead of in a list of its own that the caller would
// search again.
std::vector<std::unique_ptr<CutObject>> SplitKeepingNodes(const CutObject& contour, bool recognise,
                                                          std::unique_ptr<CutPointList>* kept, std::size_t room,
                                                          CutPointList* after = nullptr, bool* inAfter = nullptr);
