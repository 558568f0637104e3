#pragma once
// The language file "trans.lan": one file translates command names, prompts and
// messages, the general messages, tool-button hints, menu captions and form texts.
//
// The section reader works over lines (key, value pairs as ReadLanguageLine splits
// them) and over a LanguageTargets for what is not a command: the general messages,
// the main window's hints and menus, and the form table. The commands themselves are
// found on the five palettes.
#include <functional>

#include "platform/ansi_string.h"

class CommandPalette;
class TFunction;

// What the language file translates besides the commands.
class LanguageTargets {
 public:
  virtual ~LanguageTargets() = default;
  // The command whose Prompts hold the general messages; null when none.
  virtual TFunction* GeneralMessages() = 0;
  // Every main-window tool button, combo box or label of that name takes the hint.
  virtual void SetHint(const AnsiString& name, const AnsiString& hint) = 0;
  // Every main-window menu item of that name (at any depth) takes the caption.
  virtual void SetMenuCaption(const AnsiString& name, const AnsiString& caption) = 0;
};

// One line of the file: false at its end.
using LanguageLineSource = std::function<bool(AnsiString& key, AnsiString& value)>;

// Reads the sections until the lines end. Lines outside sections are ignored; a
// section the lines end inside ends there, with what it applied kept.
void ReadLanguageSections(const LanguageLineSource& next, LanguageTargets& targets);

// "trans.lan" in the program's data folder.
AnsiString LanguageFilePath();
// Reads the language file at the path into the palettes and the targets; nothing
// when it does not exist or cannot be opened.
void ReadLanguageFileAt(const AnsiString& path, LanguageTargets& targets);

// The command of that component name on the palettes, searched in the order basic,
// Home, second, grading, marker; null when none holds it.
TFunction* FindFunctionComponent(const AnsiString& name);
// Appends the command's English messages to its translations.
void CopyPromptsToLang(TFunction& command);
void CopyPalettePrompts(const CommandPalette& palette);
// One line of a command record for the command selected (null: nothing).
void TranslateFunctionLine(TFunction* command, const AnsiString& key, const AnsiString& value);
