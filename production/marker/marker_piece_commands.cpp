// Declaring marker pieces, giving them back, and duplicating them by cut ratio.
//
// Cut ratio lays a piece's copies side by side, 0.001 apart, either over the piece
// (the first copy on it) or, pre-placed, in rows above the fabric (y from the fabric
// width up) ready to be arranged onto it. Each copy brings copies of the piece's
// grouped objects in a new group named like the old one, and the piece with its
// group is then deleted; a layer of cut ratio 0 or less thus removes its pieces.
#include <algorithm>
#include <vector>

#include "core/backup_type.h"
#include "core/dialog_abs.h"
#include "core/select_objects.h"
#include "core/select_type.h"
#include "core/t_function.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/object.h"
#include "production/marker/marker_functions.h"

namespace {

// The gap between copies, and between the fabric and the pre-placed rows.
constexpr double kCopyGap = 0.001;
// A pre-placed row takes the next piece while it is shorter than this many times
// the height of its band; then a row above is begun.
constexpr double kRowLengthFactor = 1.5;

// The first marker piece among the tool's items, newest first; null when none.
ObjectClass* FirstMarkerPiece(const SelectType* tool) {
  for (const Select& item : tool->Items)
    if (item.object && item.object->type == 'm') return item.object;
  return nullptr;
}

bool Holds(const SelectType* tool, const ObjectClass* object) {
  return std::any_of(tool->Items.begin(), tool->Items.end(),
                     [object](const Select& item) { return item.object == object; });
}

// Where the pre-placed copies of the next piece go. Two rows are open at a time:
// the lower one ends at lowerEnd and reaches up to lowerTop, the upper one (begun
// when the lower one is long enough) ends at upperEnd and reaches up to upperTop;
// once the upper row is as long as the lower one it becomes the lower row.
class PrePlacement {
 public:
  explicit PrePlacement(double fabricWidth)
      : floor_(fabricWidth + kCopyGap), lowerTop_(floor_), upperTop_(floor_) {}

  // The lower-left corner of the first of n copies of a w x h piece.
  void Place(int n, double w, double h, double& x0, double& y0) {
    const double length = n * (w + kCopyGap);
    if (lowerEnd_ < kRowLengthFactor * (lowerTop_ - floor_)) {
      x0 = lowerEnd_ + kCopyGap;
      y0 = floor_;
      lowerEnd_ += length;
      lowerTop_ = std::max(lowerTop_, floor_ + h + kCopyGap);
    } else {
      // The first piece always comes here (the lower row is empty and has no height):
      // its copies lie one gap above the lower row's bottom.
      x0 = upperEnd_;
      y0 = lowerTop_ + kCopyGap;
      if (first_) lowerEnd_ += length;
      upperEnd_ += length;
      upperTop_ = std::max(upperTop_, lowerTop_ + h + kCopyGap);
      if (upperEnd_ >= lowerEnd_) {
        lowerTop_ = upperTop_;
        lowerEnd_ = upperEnd_;
        upperEnd_ = 0.0;
      }
    }
    first_ = false;
  }

 private:
  double floor_;
  double lowerEnd_ = 0.0;
  double upperEnd_ = 0.0;
  double lowerTop_;
  double upperTop_;
  bool first_ = true;
};

// A tool holding the piece and the members of its group, for copying and deleting.
SelectType* ToolWithGroupOf(ObjectClass* piece) {
  auto* tool = new SelectObj(FuncOptions{});
  tool->Select(piece, false, nullptr, 0);
  return tool;
}

}  // namespace

void TMarkerFunctions::MarkerPieceSelOne(TFunction* /*sender*/, SelBackup& selOne, bool& error) {
  if (!selOne.Tool || selOne.Tool->Items.empty()) return;
  ObjectClass* object = selOne.Tool->Items.front().object;
  if (!object) return;
  if (object->GroupHasOtherMarkerPiece()) {
    if (DialogService) DialogService->Inform("Object already grouped with a marker piece", "Vestrel");
    // Nothing was declared: the command must not end with its done prompt.
    error = true;
    return;
  }
  object->type = 'm';
}

void TMarkerFunctions::UndoPieceSelOne(TFunction* /*sender*/, SelBackup& selOne, bool& /*error*/) {
  if (!selOne.Tool) return;
  for (const Select& item : selOne.Tool->Items)
    if (item.object && item.object->type == 'm') item.object->type = 'P';
}

void TMarkerFunctions::CutRatioSelOne(TFunction* /*sender*/, SelBackup& selOne, bool& /*error*/) {
  DrawingData* drawing = CurrentDrawing();
  SelectType* selection = selOne.Tool;
  if (!drawing || !selection) return;
  const bool pre = DialogService && DialogService->AskYesNo("Pre-place pieces?");
  PrePlacement rows(drawing->MarkerArea.width);

  while (ObjectClass* piece = FirstMarkerPiece(selection)) {
    ComputeObjectExtent(piece->extent, piece);
    const ObjectExtent box = piece->extent;
    const double w = box.right - box.left;
    const double h = box.top - box.bottom;
    // Its group leaves the selection with it.
    selection->Unselect(piece, false, nullptr, 0);
    if (Holds(selection, piece)) break;  // a piece the tool kept would be copied forever
    const int n = drawing->ObjectCutRatio(piece);

    double x0 = 0.0, y0 = 0.0;
    if (pre) rows.Place(n, w, h, x0, y0);
    for (int i = 1; i <= n; ++i) {
      SelectType* group = ToolWithGroupOf(piece);
      BackupType copies(group, true);
      group->UnselectAll(false, true);
      const double dx = (w + kCopyGap) * (i - 1) + (pre ? x0 - box.left : 0.0);
      const double dy = pre ? y0 - box.bottom : 0.0;
      for (const TwoObjectPointers& pair : copies.Pairs()) {
        if (!pair.ObjectCopy || !pair.Object) continue;
        pair.ObjectCopy->copyNumber = i;
        CopyPointsOffset(pair.ObjectCopy, pair.Object, dx, dy);
      }
    }
    ToolWithGroupOf(piece)->DeleteSelected();
  }
}
