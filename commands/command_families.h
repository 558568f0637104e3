#pragma once
// The command families of the drafting palettes: each appends its commands (rows and
// events) to the palette it is given. Called only from the palettes' Fill.
class CommandPalette;

// New, Open, Save, SaveAs, Macro, DebugMacro, Quit, DxfStart.
void AddFileCommands(CommandPalette& palette);
// Zoom and its variants, Pan, Refresh, Units and the display toggles.
void AddViewCommands(CommandPalette& palette);
// Offset, Rotate, Move, MoveTexture, Erase, Undo, Redo.
void AddTransformCommands(CommandPalette& palette);
// Second palette.
void AddLineCommands(CommandPalette& palette);  // Line, Dim, DimSettings, Grid, SnapMode

// Home palette.
void AddPolyCommands(CommandPalette& palette);   // Poly
void AddShapeCommands(CommandPalette& palette);  // Rect, Dot, CloseObj, Circle, Compass,
                                                 // RightAngle, Continue
void AddTextCommands(CommandPalette& palette);   // Text, ChangeText, ChangeFont, Font
// Copy, Mirror, Reflect, FlipHorz, FlipVert.
void AddCopyCommands(CommandPalette& palette);
// Resize and Scale.
void AddResizeCommands(CommandPalette& palette);
// Print, PrintSetup, PrintSelect, PrintRegion.
void AddPrintCommands(CommandPalette& palette);
// Meas, EditMeas, CopyMeas.
void AddMeasureTableCommands(CommandPalette& palette);
// Calculator, TipsandHints, DumpText, Configure, ConfigureDefault, Layer, Help,
// About, SetYardage, and Grade, Manuals, Dxf without handlers.
void AddServiceCommands(CommandPalette& palette);
// Second palette: Merge, ImportPicture, PictureLibrary.
void AddMergeCommands(CommandPalette& palette);
// Cut, Join, ToFront, ToBack, UnGroup.
void AddCutJoinCommands(CommandPalette& palette);
// Home palette: Dart.
void AddDartCommands(CommandPalette& palette);
// Pleat and HalfPleat.
void AddPleatCommands(CommandPalette& palette);
// Facing, CurvedFacing and ButtonLine.
void AddFacingCommands(CommandPalette& palette);
// NameObject, NamePoint, NameGroup, Group, Explode.
void AddNameCommands(CommandPalette& palette);
// SelectLibrary, Insert, Purge.
void AddSymbolCommands(CommandPalette& palette);
// ChangeObject, ChangeGroup, SetColor, Pattern, SetLine, IdObject, Notch, NotchDir,
// QuickCut.
void AddStyleCommands(CommandPalette& palette);
// DelVertex, MoveVertex, RotateVertex, AlignX, AlignY, AddVertex, CornerVertex,
// RoundVertex, DivideSegment, DeleteSegment.
void AddVertexCommands(CommandPalette& palette);
// SeamAllowance.
void AddSeamCommands(CommandPalette& palette);
// Dist and AddMeasureVertex (home palette).
void AddSectionCommands(CommandPalette& palette);
