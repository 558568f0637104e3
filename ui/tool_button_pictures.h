#pragma once
// The built-in pictures of the tool buttons: one SVG per button, drawn for this
// program in one style (24 units square, dark ink, red for what the button does,
// pale fills), compiled in from resources/icons and rendered through Qt's SVG
// module at the size the button shows them. A button's picture is found by the
// stem of its component name ("SnapOrthoButton" "snap_ortho"); user buttons share
// one picture that carries their number.
#include <QPixmap>
#include <cstddef>
#include <string_view>

#include "platform/ansi_string.h"

// The SVG text compiled in under that file stem; empty when there is none.
std::string_view BuiltInPictureSvg(std::string_view stem);
// How many pictures are compiled in.
std::size_t BuiltInPictureCount();

// The file stem of a button's picture: the name without a trailing "Button", its
// words in lower case joined by '_' ("QuickPackDown" "quick_pack_down",
// "ZoomAllButton" "zoom_all"); "user" for a user button ("TestButton3",
// "UserButton12").
AnsiString PictureStem(const AnsiString& buttonName);

// The button's built-in picture, edge pixels square (scaled for the screen's
// pixel ratio), with the badge text (a user button's number) at its lower right
// when not empty; a null pixmap when the button has none.
QPixmap BuiltInButtonPicture(const AnsiString& buttonName, int edge, const AnsiString& badge = "");
