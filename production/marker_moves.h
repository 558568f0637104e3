#pragma once
// The moves of marker making: packing a piece straight left, down or up until it meets
// a placed piece or the fabric's edge, settling, sliding a piece along any vector,
// laying selected pieces behind the used length, and the stripe grid.
//
// The fabric is the marker area of the current drawing: x from 0 without an end, y
// from 0 to the fabric width W. Pieces with a plaid point keep to the stripe grid
// (base + i * step on each axis; a step nearly 0 means no stripes that way): their
// pack travel is cut to whole steps, and their arrange move is shortened by whole
// steps. A negative step describes the same grid as its magnitude and is read so.
//
// No move leaves the piece overlapping an obstacle of the move that it did not already
// overlap where it started (placed pieces for the pack moves, every other piece for
// the arrange move): where the tolerant contact tests or the unchecked steps of a move
// would end in one, the piece stays where it started and reports (0, 0). The one
// exception is the arrange move of a plaid piece on a fabric without cross stripes,
// whose sideways shift is not checked (see MoveAlong).
//
// Every move returns with the record's pending move applied: object, outline and box
// agree. All moves run on the user-interface thread.
#include <span>
#include <vector>

#include "production/marker_rect.h"

class ObjectClass;

// Pack moves stop this far before the obstacle or the fabric's edge.
inline constexpr double kMarkerMargin = 0.005;
// A pack move stuck at distance 0 steps this far and tries again.
inline constexpr double kMarkerRecoveryStep = 0.1;
// The arrange move first moves this far unchecked, to get clear of the neighbours it
// touches within the contact tolerance.
inline constexpr double kMarkerStepOff = 0.1;
// ArrangeSelectedPieces aims each piece this far behind the used length.
inline constexpr double kMarkerRowGap = 1.0;
inline constexpr int kSettlePasses = 3;
inline constexpr int kArrangeCounterModulus = 19;
// Shortened tries after which the arrange move of a plaid piece gives up.
inline constexpr int kPlaidRetries = 20;

// The vector by which a move displaced its piece, so that the caller can move the
// piece's grouped objects along.
struct MoveResult {
  double dx = 0.0;
  double dy = 0.0;
};

// 0 at program start, kept in 0 .. 18 and never reset. It alternates the order of the
// up and down packs of SettlePiece and picks the rows of ArrangeSelectedPieces; both
// share it, so their results depend on what was arranged before.
extern int ArrangeCounter;

// Snaps (x, y) to the nearest stripe line on each axis that has stripes:
// x := trunc((x - base x) / step x + 0.5) * step x + base x, truncating toward zero
// (below the base that can be the line one step nearer the base). An axis without
// stripes is left alone.
void SnapToStripes(double& x, double& y);

// Slide the piece left (down, up) until it is kMarkerMargin from the nearest placed
// piece whose box overlaps its own across the direction of travel, or from the
// fabric's edge. A piece touching an obstacle (distance 0) steps kMarkerRecoveryStep
// along and packs once more, unless noRecovery; when that finds no room it steps back.
// Returns the distance travelled (0 when the piece stays); `result`, when given,
// receives the displacement.
double PackPieceLeft(MarkerRectList& records, MarkerRect& record, bool noRecovery, MoveResult* result);
double PackPieceDown(MarkerRectList& records, MarkerRect& record, bool noRecovery, MoveResult* result);
double PackPieceUp(MarkerRectList& records, MarkerRect& record, bool noRecovery, MoveResult* result);

// Three passes of: pack left, then pack up and down (up first when ArrangeCounter is
// odd), all without recovery; then ArrangeCounter goes up by one, modulo 19.
void SettlePiece(MarkerRectList& records, MarkerRect& record);

// Slides the piece along (dx, dy), stopping at the fabric's edges (exactly at them: the
// marker is open to the right) and kMarkerMargin before the first other piece that its
// box meets at the end of the move. Returns the distance travelled and sets `result`
// to the displacement; a move that would end within 0.2 of its start, or is blocked at
// once, leaves the piece where it was and reports (0, 0).
// A plaid piece that would leave the fabric is shortened by whole steps; one that is
// blocked tries again with the vector shortened by one step along its larger component,
// at most kPlaidRetries times. On a fabric without stripes across x, a blocked plaid
// piece is instead shifted by (0, dy), unchecked, and packed left.
double MoveAlong(MarkerRectList& records, MarkerRect& record, double dx, double dy, MoveResult* result);

// Lays the selected pieces behind the pieces already on the marker, in list order: each
// heads (MoveAlong) for the place whose lower-left box corner is 1.0 behind the used
// length, or behind the piece laid before it, in the row of its own height that
// ArrangeCounter picks (ArrangeCounter mod the number of rows that fit; the counter then
// goes up by one). The used length comes from the screen renderer's marker check (the
// marker area's stored used length when no screen renderer is installed). Unselected
// pieces become placed. A selected piece for which no row fits (taller than the fabric,
// without height, or on a fabric of no width) stays where it is and is placed. Returns
// the pieces laid, in list order.
std::vector<MarkerRect*> LaySelectedPieces(MarkerRectList& records, std::span<const ObjectClass* const> selection);

// LaySelectedPieces, then SettlePiece on each piece laid, in list order, each becoming
// placed once settled: the pieces settled first are obstacles to the later ones.
// Returns true.
bool ArrangeSelectedPieces(MarkerRectList& records, std::span<const ObjectClass* const> selection);
