/*
 * Builds the three drafting palettes from their command families: each Fill empties its own
 * palette, then calls the family functions that append that palette's rows and set their events.
 * FillDraftingPalettes fills the basic, Tarvin and Home palettes in turn, and has to run before
 * the command registry walks them.
 */
#include "commands/palettes.h"

#include "commands/command_families.h"
#include "core/command_palette.h"

// Each palette lists its families in component order; a family appends its commands
// in its own order.

void TBasicFunctions::Fill() {
  // Emptying first makes a repeated Fill rebuild the palette rather than append every command a
  // second time.
  BasicFunctions.Clear();
  AddFileCommands(BasicFunctions);
  AddViewCommands(BasicFunctions);
  AddTransformCommands(BasicFunctions);
  AddPrintCommands(BasicFunctions);
  AddMeasureTableCommands(BasicFunctions);
  AddServiceCommands(BasicFunctions);
}

void TTarvinFunctions::Fill() {
  TarvinFunctions.Clear();
  AddCopyCommands(TarvinFunctions);
  AddResizeCommands(TarvinFunctions);
  AddLineCommands(TarvinFunctions);
  AddCutJoinCommands(TarvinFunctions);
  AddMergeCommands(TarvinFunctions);
  AddVertexCommands(TarvinFunctions);
  AddSeamCommands(TarvinFunctions);
}

void THomeFunctions::Fill() {
  HomeFunctions.Clear();
  AddPolyCommands(HomeFunctions);
  AddShapeCommands(HomeFunctions);
  AddTextCommands(HomeFunctions);
  AddDartCommands(HomeFunctions);
  AddPleatCommands(HomeFunctions);
  AddFacingCommands(HomeFunctions);
  AddNameCommands(HomeFunctions);
  AddSymbolCommands(HomeFunctions);
  AddStyleCommands(HomeFunctions);
  AddSectionCommands(HomeFunctions);
}

void FillDraftingPalettes() {
  TBasicFunctions::Fill();
  TTarvinFunctions::Fill();
  THomeFunctions::Fill();
}
