#pragma once
// Short-cut texts and hot-key files.
//
// A short-cut is written as the program has always written it, not as Qt names
// keys: modifiers first in the order "Shift+", "Ctrl+", "Alt+", then the key: a
// letter or digit as itself (upper case), "F1".."F12", and "BkSp", "Tab", "Esc",
// "Enter", "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down",
// "Ins", "Del"; any other key by Qt's portable name. Hot-key files are exchanged
// between users, so this table, not Qt's, decides their text.
//
// A hot-key file holds one line per menu leaf that has a short-cut: the caption as
// the menu shows it ('&' marks and "..." included), a tab, the short-cut text, CR
// LF; then one empty line. Lines follow the menu bar depth first in item order.
#include <QKeySequence>
#include <functional>
#include <vector>

#include "platform/ansi_string.h"

class QAction;
class QMenu;
class QMenuBar;

// The text of the first key of the sequence; "" for an empty sequence.
AnsiString ShortCutToText(const QKeySequence& shortcut);
// The short-cut the text names (modifier and key names compared without regard to
// case); an empty sequence when the text is empty or names no key.
QKeySequence TextToShortCut(const AnsiString& text);

// Every leaf (an item without sub-items, separators included) below the menu,
// depth first in item order, submenus entered where they stand.
void ForEachMenuLeaf(QMenu* menu, const std::function<void(QAction*)>& visit);
// The menus of the menu bar, left to right (hidden ones included).
std::vector<QMenu*> TopLevelMenus(QMenuBar* bar);

// The file's lines as described above for every top-level menu of the bar, its
// folder made when missing. False, with errno telling why (CannotWriteMessage),
// when the file cannot be written; nothing is then changed.
bool WriteHotKeyLines(QMenuBar* bar, const AnsiString& path);
// For a hot-key write that nobody waits on (the close's, the configuration form's
// copy as it opens): the failure, errno as the write left it, is said on standard
// error with the file's name and the system's reason.
void TellHotKeysNotWritten(const AnsiString& path, int error);

// One line of a hot-key file split into the caption and the short-cut text as the
// reader matches them: split at the last tab; the caption loses its last '&' and
// its last "..."; both are trimmed (which drops a CR). False for a line without a
// tab or with an empty short-cut text.
bool ReadHotKeyLine(const AnsiString& line, AnsiString& caption, AnsiString& shortcut);
