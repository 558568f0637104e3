/*
 * Converts between Qt key sequences and the program's short-cut texts through the name tables
 * below. It also walks menu trees to write hot-key files and splits a file's lines back into
 * caption and short-cut. Reading a text strips modifier prefixes in any order, then resolves the
 * key through the table, single letters and digits, and finally Qt's portable names, which are
 * accepted only when they read back unchanged.
 */
#include "ui/hot_keys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <cerrno>

#include "foundation/atomic_file.h"
#include "foundation/file_helpers.h"
#include "foundation/regular_exp.h"
#include "foundation/standard_error.h"
#include "foundation/text_helpers.h"
#include "ui/qt_text.h"

namespace {

struct KeyName {
  Qt::Key key;
  const char* name;
};

// The keys whose names differ from Qt's.
constexpr KeyName kKeyNames[] = {
    {Qt::Key_Backspace, "BkSp"}, {Qt::Key_Tab, "Tab"},     {Qt::Key_Escape, "Esc"},
    {Qt::Key_Return, "Enter"},   {Qt::Key_Space, "Space"}, {Qt::Key_PageUp, "PgUp"},
    {Qt::Key_PageDown, "PgDn"},  {Qt::Key_End, "End"},     {Qt::Key_Home, "Home"},
    {Qt::Key_Left, "Left"},      {Qt::Key_Up, "Up"},       {Qt::Key_Right, "Right"},
    {Qt::Key_Down, "Down"},      {Qt::Key_Insert, "Ins"},  {Qt::Key_Delete, "Del"},
};

struct ModifierName {
  Qt::KeyboardModifier modifier;
  const char* name;
};

// In the order they are written.
constexpr ModifierName kModifierNames[] = {
    {Qt::ShiftModifier, "Shift+"},
    {Qt::ControlModifier, "Ctrl+"},
    {Qt::AltModifier, "Alt+"},
};

// Keys are tried in this order: the table, the keypad Enter, letters and digits (whose Qt codes
// equal their upper-case ASCII codes), function keys by number, and last Qt's portable name.
AnsiString KeyText(Qt::Key key) {
  for (const KeyName& k : kKeyNames)
    if (k.key == key) return k.name;
  if (key == Qt::Key_Enter) return "Enter";  // the keypad's Enter
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return AnsiString(1, static_cast<char>(key));
  // For example, Key_F12 - Key_F1 + 1 gives "F12".
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return "F" + std::to_string(key - Qt::Key_F1 + 1);
  return FromQt(QKeySequence(key).toString(QKeySequence::PortableText));
}

bool StartsWithNoCase(const AnsiString& text, const AnsiString& prefix) {
  return text.size() >= prefix.size() &&
         UpperCaseText(text.substr(0, prefix.size())) == UpperCaseText(prefix);
}

// The key named by the text alone, or 0.
int KeyFromText(const AnsiString& text) {
  if (text.empty()) return 0;
  const AnsiString upper = UpperCaseText(text);
  for (const KeyName& k : kKeyNames)
    if (UpperCaseText(k.name) == upper) return k.key;
  if (text.size() == 1) {
    const char c = upper[0];
    // A single letter or digit is its own Qt key code, so "q" returns Qt::Key_Q.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  // Qt's names for the rest ("F1", "+", "Print", ...): exactly one key, no modifier.
  const QKeySequence other = QKeySequence::fromString(ToQt(text), QKeySequence::PortableText);
  if (other.count() != 1 || other[0].keyboardModifiers() != Qt::NoModifier) return 0;
  // The name Qt writes for the key must equal the text, so spellings Qt accepts but writes
  // differently are refused.
  const Qt::Key key = other[0].key();
  // Qt reads a name it does not know as an unknown key, not as none.
  if (key == Qt::Key_unknown || UpperCaseText(FromQt(QKeySequence(key).toString(
                                    QKeySequence::PortableText))) != upper)
    return 0;
  return key;
}

// Removes the last occurrence of the mark: the caption before it, then after it.
AnsiString DropLast(const AnsiString& caption, const char* pattern) {
  // The greedy first group makes the match land on the last occurrence; without a match, the
  // caption comes back unchanged. For example, "&Save &As" with the '&' pattern gives "&Save As".
  RegularExp expression(pattern);
  expression.Match(caption);
  return expression.Matched ? expression.Group(1) + expression.Group(2) : caption;
}

}  // namespace

AnsiString ShortCutToText(const QKeySequence& shortcut) {
  // Only the first key combination of a multi-key sequence is written.
  if (shortcut.isEmpty()) return "";
  const QKeyCombination combination = shortcut[0];
  AnsiString text;
  // Modifiers are always written in table order, so Ctrl+Shift+S comes out as "Shift+Ctrl+S".
  // Modifiers missing from the table, such as Meta, are not written.
  for (const ModifierName& m : kModifierNames)
    if (combination.keyboardModifiers().testFlag(m.modifier)) text += m.name;
  return text + KeyText(combination.key());
}

QKeySequence TextToShortCut(const AnsiString& text) {
  AnsiString rest = text;
  Qt::KeyboardModifiers modifiers;
  // A lone "+" is a key, not a modifier's end: only a prefix with a key after it counts.
  for (bool found = true; found;) {
    found = false;
    for (const ModifierName& m : kModifierNames) {
      // Passes repeat until one strips nothing, so modifiers match in any order and case;
      // "ctrl+shift+x" leaves "x". The length test keeps the last '+' of "Ctrl++" as the key.
      if (rest.size() > std::string_view(m.name).size() && StartsWithNoCase(rest, m.name)) {
        modifiers |= m.modifier;
        rest.erase(0, std::string_view(m.name).size());
        found = true;
      }
    }
  }
  const int key = KeyFromText(rest);
  // An unknown key drops the modifiers as well, so "Ctrl+Foo" gives an empty sequence.
  if (key == 0) return QKeySequence();
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

void ForEachMenuLeaf(QMenu* menu, const std::function<void(QAction*)>& visit) {
  for (QAction* action : menu->actions()) {
    // A submenu is entered where it stands, so its leaves come before the parent's later items;
    // the submenu's own action is never visited.
    if (QMenu* sub = action->menu())
      ForEachMenuLeaf(sub, visit);
    else
      visit(action);
  }
}

std::vector<QMenu*> TopLevelMenus(QMenuBar* bar) {
  std::vector<QMenu*> menus;
  for (QAction* action : bar->actions())
    if (QMenu* menu = action->menu()) menus.push_back(menu);
  return menus;
}

bool WriteHotKeyLines(QMenuBar* bar, const AnsiString& path) {
  AnsiString text;
  for (QMenu* menu : TopLevelMenus(bar))
    ForEachMenuLeaf(menu, [&text](QAction* leaf) {
      // Separators and leaves without a short-cut write no line.
      if (leaf->isSeparator() || leaf->shortcut().isEmpty()) return;
      text += FromQt(leaf->text()) + "\t" + ShortCutToText(leaf->shortcut()) + "\r\n";
    });
  // The closing empty line is written even when no leaf had a short-cut.
  text += "\r\n";
  return WriteTextFileOrSay(path, text, AtLink::Follow);
}

bool ReadHotKeyLine(const AnsiString& line, AnsiString& caption, AnsiString& shortcut) {
  // The greedy first group splits at the last tab, so a tab inside the caption stays in it.
  RegularExp split("(.*)\t(.*)");
  split.Match(line);
  if (!split.Matched) return false;
  caption = split.Group(1);
  shortcut = split.Group(2);
  if (shortcut.empty()) return false;
  // The '&' is dropped before the "..." is looked for. For example, "&Open...\tCtrl+O\r" gives
  // caption "Open" and short-cut "Ctrl+O".
  caption = DropLast(caption, "(.*)\\&(.*)");
  caption = DropLast(caption, "(.*)\\.\\.\\.(.*)");
  caption = TrimText(caption);
  shortcut = TrimText(shortcut);
  return true;
}

void TellHotKeysNotWritten(const AnsiString& path, int error) {
  TellOnStandardError("the hot keys could not be written to " + ShellQuoted(path) + SystemReason(error));
}
