// The grading palette's table: its commands in component order, then their events.
#include "core/command_palette.h"
#include "production/grading/expert_functions.h"
#include "production/grading/digitizer_commands.h"

namespace {

// The arrow commands: repaint, count as a change and repeat.
CommandRow ArrowRow(const char* name, TMoveEnumType flow, FuncOptions option, FuncSelEnum kind,
                    int help) {
  // For the rSelSel and rSelSelSel flows the later selection steps pick the same kind as the
  // first, so CopyArrow's destination is a single point like its source. Other flows leave those
  // steps fNone.
  return {.name = name,
          .flow = flow,
          .option = option,
          .selOne = kind,
          .selTwo = flow == rSelSel || flow == rSelSelSel ? kind : fNone,
          .selThree = flow == rSelSel || flow == rSelSelSel ? kind : fNone,
          .help = help,
          .repeat = true,
          .refreshWhenDone = true,
          .changedWhenDone = true};
}

// These are the arrow-display commands. They repaint when done but, unlike ArrowRow, set neither
// repeat nor changedWhenDone, and they keep the default flow, options and selection.
CommandRow DisplayRow(const char* name, int help) {
  return {.name = name, .help = help, .refreshWhenDone = true};
}

}  // namespace

// The palette is cleared before anything is added, so calling Fill again rebuilds the same table
// instead of appending a second copy of each command.
void TExpertFunctions::Fill() {
  using E = TExpertFunctions;
  CommandPalette& p = ExpertFunctions;
  p.Clear();

  // One CommandRow is reused for the seven arrow commands. Each gets its handlers through the
  // TFunction reference that Add returns, after the row's prompts are set.
  CommandRow row = ArrowRow("AddTack", fSel, {fHideNoObj}, fSelectOnePoint, 58060);
  row.selOnePrompt = "Point to attach tack to :";
  row.prompts = {"Previous grading arrow replaced. "};
  TFunction& addTack = p.Add(row);
  addTack.OnStart = E::AddTackStart;
  addTack.OnSelOne = E::AddTackSelOne;

  // Assigning a fresh ArrowRow resets every field, so AddTack's extra prompt does not carry over
  // to AddArrow or to later rows.
  row = ArrowRow("AddArrow", fSelMove, {fHideNoObj}, fSelectOnePoint, 58050);
  row.selOnePrompt = "Point to attach arrow to :";
  row.movingOnePrompt = "Select end point for arrow :";
  TFunction& addArrow = p.Add(row);
  addArrow.OnStart = E::AddArrowStart;
  addArrow.OnSelOne = E::AddArrowSelOne;
  // fSelMove adds a moving step after the pick, so among the arrow commands only AddArrow handles
  // OnMovingOne and OnInputOne.
  addArrow.OnMovingOne = E::AddArrowMovingOne;
  addArrow.OnInputOne = E::AddArrowInputOne;

  row = ArrowRow("CopyArrow", rSelSel, {fHideNoObj, fHideNoArrow}, fSelectOnePoint, 58070);
  row.selOnePrompt = "Select arrow to copy :";
  row.selTwoPrompt = "Select point to add arrow to :";
  TFunction& copyArrow = p.Add(row);
  // Only the start and the second selection get handlers here; the first pick has no handler of
  // its own.
  copyArrow.OnStart = E::CopyArrowStart;
  copyArrow.OnSelTwo = E::CopyArrowSelTwo;

  row = ArrowRow("MoveArrow", rSelSel, {fHideNoObj, fHideNoArrow}, fSelectOnePoint, 58080);
  row.selOnePrompt = "Select arrow to move :";
  row.selTwoPrompt = "Destination for arrow :";
  TFunction& moveArrow = p.Add(row);
  moveArrow.OnStart = E::MoveArrowStart;
  moveArrow.OnSelTwo = E::MoveArrowSelTwo;

  // InterpArrow takes a target point and two control points. Only its start and third selection
  // have handlers, and its errorPrompt is the only one set in this table.
  row = ArrowRow("InterpArrow", rSelSelSel, {fHideNoObj, fHideNoTwoArrow}, fSelectOnePoint, 58090);
  row.selOnePrompt = "Point to add interpolated arrow to :";
  row.selTwoPrompt = "First control point :";
  row.selThreePrompt = "Second control point :";
  row.errorPrompt = "Unable to create interpolated arrow.";
  TFunction& interpArrow = p.Add(row);
  interpArrow.OnStart = E::InterpArrowStart;
  interpArrow.OnSelThree = E::InterpArrowSelThree;

  // DeleteArrow picks with fSelectPoint, where every other arrow command uses fSelectOnePoint.
  row = ArrowRow("DeleteArrow", fSel, {fHideNoObj, fHideNoArrow}, fSelectPoint, 58100);
  row.selOnePrompt = "Select arrow or tack to remove :";
  row.donePrompt = " - Erased -";
  TFunction& deleteArrow = p.Add(row);
  deleteArrow.OnStart = E::DeleteArrowStart;
  deleteArrow.OnSelOne = E::DeleteArrowSelOne;

  row = ArrowRow("EditArrow", fSel, {fHideNoObj, fHideNoArrow}, fSelectOnePoint, 58110);
  row.selOnePrompt = "Select arrow :";
  TFunction& editArrow = p.Add(row);
  editArrow.OnStart = E::EditArrowStart;
  editArrow.OnSelOne = E::EditArrowSelOne;

  p.Add(DisplayRow("ArrowOn", 55060)).OnStart = E::ArrowOnStart;
  p.Add(DisplayRow("ArrowOff", 55060)).OnStart = E::ArrowOffStart;
  p.Add(DisplayRow("ShowArrowName", 55050)).OnStart = E::ShowArrowNameStart;
  p.Add(DisplayRow("ToggleArrowDisplay", 55060)).OnStart = E::ToggleArrowDisplayStart;
  p.Add(DisplayRow("ToggleArrowValue", 55060)).OnStart = E::ToggleArrowValueStart;
  p.Add(DisplayRow("ToggleArrowText", 55060)).OnStart = E::ToggleArrowTextStart;

  // Grade selects whole objects and has no start handler; all its work happens in GradeSelOne.
  p.Add({.name = "Grade",
         .flow = fSel,
         .option = {fHideNoObj, fHideNoArrow},
         .selOne = fSelectObj,
         .selOnePrompt = "Select objects to grade :",
         .help = 58010,
         .repeat = true,
         .refreshWhenDone = true,
         .changedWhenDone = true})
      .OnSelOne = E::GradeSelOne;

  // This command does not repeat, and it is the only one here with an OnError handler. That
  // handler steps to the next table entry and sets the command either to go on or to finish once
  // every entry has been offered.
  TFunction& insertTable = p.Add({.name = "InsertGradingTable",
                                  .flow = fSel,
                                  .option = {fHideNoObj},
                                  .selOne = fSelectOnePoint,
                                  .selOnePrompt = "*",
                                  .prompts = {"Select point for %s, or <esc> to ignore: "},
                                  .help = 58020,
                                  .refreshWhenDone = true,
                                  .changedWhenDone = true});
  insertTable.OnStart = E::InsertGradingTableStart;
  insertTable.OnSelOne = E::InsertGradingTableSelOne;
  insertTable.OnError = E::InsertGradingTableError;

  // Save sets no changedWhenDone, unlike Load and Insert, which put arrows on points.
  p.Add({.name = "SaveGradingTable",
         .flow = fSel,
         .option = {fHideNoObj, fHideNoArrow},
         .selOne = fSelectObj,
         .prompts = {"Select file to save grading table in ",
                     "No file selected -- grading table not saved ",
                     "Error closing grading table file "},
         .help = 58030,
         .repeat = true,
         .refreshWhenDone = true})
      .OnSelOne = E::SaveGradingTableSelOne;

  // Load has no start handler and does not repeat: LoadGradingTableSelOne asks for the file and
  // applies every entry in one call.
  p.Add({.name = "LoadGradingTable",
         .flow = fSel,
         .option = {fHideNoObj},
         .selOne = fSelectObj,
         .help = 58040,
         .refreshWhenDone = true,
         .changedWhenDone = true})
      .OnSelOne = E::LoadGradingTableSelOne;

  // The digitizer and create-symbol commands are added after the grading ones, into the same
  // palette.
  AddDigitizerCommands(p);
  AddCreateSymbolCommand(p);
}
