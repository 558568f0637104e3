#pragma once
// Text, ChangeText, ChangeFont and Font (Home palette): placing text objects and
// editing their text, size, angle and font. Sizes are inches in the drawing and
// display units in the dialogs; angles are radians in the drawing and degrees in the
// dialogs. The size and angle of the last placed text are offered for the next one
// (SystemAbstract::TextSize and TextAngle).
