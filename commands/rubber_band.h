#pragma once
// Rubber-band drawing of the drafting commands: a command's working object is shown
// in XOR on the screen renderer while its points follow the cursor. Every update
// draws the old image once more (which erases it), changes the points and draws the
// new image, so the screen always holds one image of the object however often the
// cursor moves. Nothing is drawn without a screen renderer.
#include <functional>

class ObjectClass;

// The edges next to the vertex before the object's last point (the point that
// follows the cursor), in XOR in the object's layer colour; with marks, also the
// point marks of that vertex and of its successor.
void DrawTailXor(ObjectClass* object, bool marks);
// The whole object in XOR in its layer colour.
void DrawWholeXor(ObjectClass* object);
// The whole object in XOR in its own colour.
void DrawOwnColourXor(ObjectClass* object);

// Erases the tail image, applies the change, draws it again.
void RedrawTail(ObjectClass* object, bool marks, const std::function<void()>& change);
// The same for the whole object.
void RedrawWhole(ObjectClass* object, const std::function<void()>& change);
void RedrawOwnColour(ObjectClass* object, const std::function<void()>& change);
