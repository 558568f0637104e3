// The marker palette's table: its 21 commands in component order, then their events.
#include "core/command_palette.h"
#include "production/marker/marker_functions.h"

namespace {

// Selection prompt of every arranging row; the trailing space is part of the text shown.
constexpr const char* kPackPrompt = "Select marker piece to pack ";
constexpr const char* kBasePrompt = "Base point? :";
constexpr const char* kDestinationPrompt = "Destination (ESC to quit) :";
// Default prompt of the third point step; only Arrange passes its own, ending in a colon.
constexpr const char* kPackFunctionPrompt = "Select pack function or ESC to finish ";

// A row of an arranging command: its prompts and flags.
CommandRow ArrangeRow(const char* name, TMoveEnumType flow, FuncSelEnum selection, int help,
                      const char* movingThreePrompt = kPackFunctionPrompt) {
  // Every arranging row shares these flags: hidden by fHideNoMarker, repeated, refreshed and
  // marked changed when done. Only the name, flow, selection kind, help number and third prompt
  // vary. AutoArrange and Arrange use rSelMoveMoveMove with one marker piece; SelectArrange and
  // the three pack commands use fSel.
  return {.name = name,
          .flow = flow,
          .option = {fHideNoMarker},
          .selOne = selection,
          .movingOnePrompt = kBasePrompt,
          .movingTwoPrompt = kDestinationPrompt,
          .movingThreePrompt = movingThreePrompt,
          .selOnePrompt = kPackPrompt,
          .help = help,
          .repeat = true,
          .refreshWhenDone = true,
          .changedWhenDone = true};
}

// The handlers every arranging command shares; `selOne` is the command's own.
void BindArrange(TFunction& command, TSelOneEvent selOne) {
  using M = TMarkerFunctions;
  // The event is taken by value and moved in, so each command keeps its own copy.
  command.OnSelOne = std::move(selOne);
  // The clean-up is bound on every arranging command, so the placement records are deleted on
  // every way out, not just after Done.
  command.OnCleanUp = M::ArrangeCleanUp;
  // The shared error handler turns Esc into done once a pack or drop has changed the marker;
  // before that, the command is cancelled.
  command.OnError = M::ArrangeError;
  command.OnInputOne = M::ArrangeInputOne;
  command.OnAccelOne = M::ArrangeAccelOne;
  command.OnMovingTwo = M::ArrangeMovingTwo;
  command.OnInputTwo = M::ArrangeInputTwo;
  command.OnAccelTwo = M::ArrangeAccelTwo;
  command.OnAccelThree = M::ArrangeAccelThree;
  // Each Start handler sets the mode and then calls this, so the state is reset before any
  // selection is made.
  command.OnSingleInputFour = M::ArrangeSingleInputFour;
}

}  // namespace

// Appends the rows in component order; the order of the Add calls below is that order, so moving a
// row changes the palette.
void TMarkerFunctions::Fill() {
  using M = TMarkerFunctions;
  CommandPalette& p = MarkerFunctions;
  // Clearing first means calling Fill again yields the same 21 rows, not a second set.
  p.Clear();

  // The only row hidden by fHideNoPoly rather than fHideNoMarker.
  TFunction& markerPiece = p.Add({.name = "MarkerPiece",
                                  .flow = fSel,
                                  .option = {fHideNoPoly},
                                  .selOne = fSelectOneObj,
                                  .selOnePrompt = "Select marker piece(s) :",
                                  .donePrompt = "Object declared as marker piece.",
                                  .help = 59020,
                                  .repeat = true,
                                  .refreshWhenDone = true,
                                  .changedWhenDone = true});
  markerPiece.OnSelOne = M::MarkerPieceSelOne;

  // AutoArrange and Arrange bind the same handlers and differ only in their Start (the mode),
  // their help number and the third prompt.
  TFunction& autoArrange =
      p.Add(ArrangeRow("AutoArrange", rSelMoveMoveMove, fSelectOneMarkerPiece, 59060));
  autoArrange.OnStart = M::AutoArrangeStart;
  BindArrange(autoArrange, M::ArrangeSelOne);

  // The only arranging row that selects several objects; its Start sets amAutoArrange, the mode it
  // shares with AutoArrange.
  TFunction& selectArrange = p.Add(ArrangeRow("SelectArrange", fSel, fSelectObj, 59050));
  selectArrange.OnStart = M::SelectArrangeStart;
  BindArrange(selectArrange, M::SelectArrangeSelOne);

  TFunction& arrange = p.Add(ArrangeRow("Arrange", rSelMoveMoveMove, fSelectOneMarkerPiece, 59010,
                                        "Select pack function or ESC to finish :"));
  arrange.OnStart = M::ArrangeStart;
  BindArrange(arrange, M::ArrangeSelOne);

  // Unlike its neighbours, UndoPiece leaves repeat unset.
  TFunction& undoPiece = p.Add({.name = "UndoPiece",
                                .flow = fSel,
                                .option = {fHideNoMarker},
                                .selOne = fSelectObj,
                                .selOnePrompt = "Select marker piece(s) :",
                                .donePrompt = "Marker pieces changed to ordinary objects. ",
                                .help = 59030,
                                .refreshWhenDone = true,
                                .changedWhenDone = true});
  undoPiece.OnSelOne = M::UndoPieceSelOne;

  // CutRatio sets no selection prompt of its own.
  TFunction& cutRatio = p.Add({.name = "CutRatio",
                               .flow = fSel,
                               .option = {fHideNoMarker},
                               .selOne = fSelectObj,
                               .donePrompt = "Duplicate marker pieces created. ",
                               .help = 59040,
                               .repeat = true,
                               .refreshWhenDone = true,
                               .changedWhenDone = true});
  cutRatio.OnSelOne = M::CutRatioSelOne;

  // The three pack rows share help number 59120 and ArrangeSelOne; only their Start differs,
  // setting amPackLeft, amPackDown or amPackUp.
  TFunction& packLeft = p.Add(ArrangeRow("PackLeft", fSel, fSelectOneMarkerPiece, 59120));
  packLeft.OnStart = M::PackLeftStart;
  BindArrange(packLeft, M::ArrangeSelOne);
  TFunction& packDown = p.Add(ArrangeRow("PackDown", fSel, fSelectOneMarkerPiece, 59120));
  packDown.OnStart = M::PackDownStart;
  BindArrange(packDown, M::ArrangeSelOne);
  TFunction& packUp = p.Add(ArrangeRow("PackUp", fSel, fSelectOneMarkerPiece, 59120));
  packUp.OnStart = M::PackUpStart;
  BindArrange(packUp, M::ArrangeSelOne);

  // A row with no flow or selection: only its Start runs.
  p.Add({.name = "MarkerReport", .help = 59130}).OnStart = M::MarkerReportStart;

  p.Add({.name = "ActivePlaid",
         .flow = fSel,
         .option = {fHideNoMarker, fHideNoPlaid},
         .selOne = fSelectOnePlaid,
         .donePrompt = "Active plaid point selected",
         .help = 59080,
         .repeat = true,
         .refreshWhenDone = true,
         .changedWhenDone = true})
      .OnSelOne = M::ActivePlaidSelOne;

  // Flow fSelMove: after the object is picked, the point comes to OnInputOne.
  p.Add({.name = "AddPlaid",
         .flow = fSelMove,
         .option = {fHideNoMarker},
         .selOne = fSelectOneObj,
         .donePrompt = "Plaid point added",
         .help = 59070,
         .repeat = true,
         .refreshWhenDone = true,
         .changedWhenDone = true})
      .OnInputOne = M::AddPlaidInputOne;

  p.Add({.name = "MarkerSettings", .help = 59140, .changedWhenDone = true}).OnStart =
      M::MarkerSettingsStart;

  // The prompts hold the same three messages SetMarkerAreaStart prints for a rejected width or
  // step.
  p.Add({.name = "SetMarkerArea",
         .prompts = {"Marker height must be greater than 0",
                     "Marker step x value must be greater than 0",
                     "Marker step y value must be greater than 0"},
         .help = 59150,
         .changedWhenDone = true})
      .OnStart = M::SetMarkerAreaStart;

  p.Add({.name = "MarkerMode", .help = 59160, .refreshWhenDone = true}).OnStart =
      M::MarkerModeStart;

  // The two prompts match the area's on and off states that the toggle switches between.
  p.Add({.name = "ToggleMarkerArea",
         .prompts = {"Marker Area ON", "Marker Area OFF"},
         .help = 55080,
         .refreshWhenDone = true})
      .OnStart = M::ToggleMarkerAreaStart;

  // Deleting the plaid points removes their tool, so OnDone is bound to ErasePlaidDone to end the
  // command without that tool's clean-up.
  TFunction& erasePlaid = p.Add({.name = "ErasePlaid",
                                 .flow = fSel,
                                 .option = {fHideNoMarker, fHideNoPlaid},
                                 .selOne = fSelectPlaid,
                                 .help = 59090,
                                 .changedWhenDone = true});
  erasePlaid.OnSelOne = M::ErasePlaidSelOne;
  erasePlaid.OnDone = M::ErasePlaidDone;

  p.Add({.name = "TogglePlaidPoint",
         .option = {fHideNoPlaid},
         .help = 55090,
         .refreshWhenDone = true})
      .OnStart = M::TogglePlaidPointStart;

  p.Add({.name = "PrintMarker", .option = {fHideNoMarker}, .help = 51100}).OnStart =
      M::PrintMarkerStart;

  p.Add({.name = "PrintMarkerReport", .option = {fHideNoMarker}, .help = 51110}).OnStart =
      M::PrintMarkerReportStart;

  // The last row, making 21; it selects one marker piece at a time and, unlike ActivePlaid, does
  // not refresh when done.
  p.Add({.name = "NoPlaid",
         .flow = fSel,
         .option = {fHideNoPlaid},
         .selOne = fSelectOneMarkerPiece,
         .selOnePrompt = "Select Object to clear active plaid points ",
         .help = 59100,
         .repeat = true,
         .changedWhenDone = true})
      .OnSelOne = M::NoPlaidSelOne;
}
