// Cut, Join, ToFront, ToBack and UnGroup of the second palette: commands that change
// which objects exist or the order in which they are drawn. They only hand their
// selections on: cutting and joining is the cut-and-join engine's (through its one
// entry, which also writes the command log's record), reordering is the resize
// record's, and an emptied group is dropped by the core once no command runs.
#include "commands/command_families.h"
#include "commands/cut_join_selections.h"
#include "core/command_palette.h"
#include "core/resize_data.h"
#include "core/select_type.h"
#include "model/object.h"

namespace {

void CutSelTwo(TFunction*, SelBackup& selOne, SelBackup& selTwo, bool& error) {
  CutJoinSelections(selOne.Tool, selTwo.Tool, error, true);
}

void JoinSelTwo(TFunction*, SelBackup& selOne, SelBackup& selTwo, bool& error) {
  CutJoinSelections(selOne.Tool, selTwo.Tool, error, false);
}

void ToFrontSelOne(TFunction*, SelBackup& selOne, bool&) { FuncResizeData::ChangeDrawOrder(selOne.Tool, false); }
void ToBackSelOne(TFunction*, SelBackup& selOne, bool&) { FuncResizeData::ChangeDrawOrder(selOne.Tool, true); }

void UnGroupSelOne(TFunction*, SelBackup& selOne, bool&) {
  if (selOne.Tool == nullptr) return;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  selOne.Tool->ResetIteration();
  while (selOne.Tool->Next(object, point, true))
    if (object != nullptr) object->Ungroup();
}

}  // namespace

void AddCutJoinCommands(CommandPalette& palette) {
  palette
      .Add({.name = "Cut",
            .flow = rSelSel,
            .option = {fHideNoPoly, fHideNoTwoPoly},
            .selOne = fSelectOneObj,
            .selTwo = fSelectOneObj,
            .selThree = fSelectOneObj,
            .selOnePrompt = "Select object to cut :",
            .selTwoPrompt = "Select object to cut with :",
            .help = 53150,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelTwo = CutSelTwo;
  palette
      .Add({.name = "Join",
            .flow = rSelSel,
            .option = {fHideNoPoly, fHideNoTwoPoly},
            .selOne = fSelectOneObj,
            .selTwo = fSelectOneObj,
            .selThree = fSelectOneObj,
            .selOnePrompt = "Select first object to join :",
            .selTwoPrompt = "Select second object to join :",
            .help = 53160,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelTwo = JoinSelTwo;
  palette
      .Add({.name = "ToFront",
            .flow = fSel,
            .option = {fHideNoTwoPoly},
            .selOne = fSelectObj,
            .help = 55150,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelOne = ToFrontSelOne;
  palette
      .Add({.name = "ToBack",
            .flow = fSel,
            .option = {fHideNoTwoObj},
            .selOne = fSelectObj,
            .help = 55160,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelOne = ToBackSelOne;
  palette
      .Add({.name = "UnGroup",
            .flow = fSel,
            .option = {fHideNoGroup},
            .selOne = fSelectOneGroup,
            .donePrompt = "Objects ungrouped.",
            .help = 56070,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelOne = UnGroupSelOne;
}
