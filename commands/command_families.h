#pragma once
// The command families of the drafting palettes: each appends its commands (rows and
// events) to the palette it is given. Called only from the palettes' Fill.
class CommandPalette;
