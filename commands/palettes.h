#pragma once
// The three drafting palettes. Each is a class whose Fill empties its palette and
// appends the commands of its families, in the palette's component order; a family
// lives in its own file and appends its rows (CommandPalette::Add) and sets their
// events. The grading and marker palettes fill themselves the same way in their own
// subsystems. Fill must run before SystemAbstract::RegisterCommands walks the palettes
// (the registry must not hold a palette's commands when it is emptied).
class TFunction;

// File, view, transform, printing and utility commands ("BasicFunctions").
struct TBasicFunctions {
  static void Fill();
};

// Copies, mirrors, resize, seam allowance, vertex and segment edits, lines and
// dimensions, cut and join, merge and pictures ("TarvinFunctions").
struct TTarvinFunctions {
  static void Fill();
};

// Drawing, text, piece construction, names, groups, symbols and styles
// ("HomeFunctions").
struct THomeFunctions {
  static void Fill();
  // The drawing-start check of the drawing commands: with the current layer hidden
  // the error box "Turn the current layer on", in marker mode "Use draw mode to draw
  // new objects"; either sets the error flag, which cancels the command.
  static void RectStart(TFunction* sender, bool& error);
};

// Fills the three drafting palettes.
void FillDraftingPalettes();
