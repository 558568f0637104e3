#pragma once
// The command families of the drafting palettes: each appends its commands (rows and
// events) to the palette it is given. Called only from the palettes' Fill.
class CommandPalette;

// Second palette.
void AddLineCommands(CommandPalette& palette);  // Line, Dim, DimSettings, Grid, SnapMode

// Home palette.
void AddPolyCommands(CommandPalette& palette);   // Poly
void AddShapeCommands(CommandPalette& palette);  // Rect, Dot, CloseObj, Circle, Compass,
                                                 // RightAngle, Continue
void AddTextCommands(CommandPalette& palette);   // Text, ChangeText, ChangeFont, Font
