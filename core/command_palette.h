#pragma once
// A command palette: the commands of one palette in their registration order. The
// palette owns its commands; the system object's command list only points at them.
//
// A palette is filled from a declarative table, one row per command, and then each
// command's events are set on the TFunction that Add returns:
//
//   TFunction& line = BasicFunctions.Add({.name = "LINE", .flow = fMoveMove,
//                                         .option = {fHideNoObj}, .help = 120});
//   line.OnInputTwo = ...;
//
// The five palettes below start empty: each drafting, grading and marker subsystem
// fills its own before the command registry walks them.
#include <memory>
#include <vector>

#include "core/command_enums.h"
#include "core/t_function.h"
#include "platform/ansi_string.h"

// One row of a palette's table: everything about a command except its events.
struct CommandRow {
  // Every field has an initializer, so a row names only the fields it sets.
  AnsiString name{};
  TMoveEnumType flow = fDone;
  FuncOptions option{};
  FuncSelEnum selOne = fNone;
  FuncSelEnum selTwo = fNone;
  FuncSelEnum selThree = fNone;
  AnsiString startPrompt{};
  AnsiString movingOnePrompt{}, movingTwoPrompt{}, movingThreePrompt{}, movingFourPrompt{};
  AnsiString selOnePrompt{}, selTwoPrompt{}, selThreePrompt{};
  AnsiString donePrompt{}, errorPrompt{};
  std::vector<AnsiString> prompts{};  // the command's own message lines
  int help = 0;
  bool repeat = false;
  bool refreshWhenDone = false;
  bool changedWhenDone = false;
  bool standsAlone = false;
};

class CommandPalette {
 public:
  explicit CommandPalette(AnsiString name) : name_(std::move(name)) {}
  CommandPalette(const CommandPalette&) = delete;
  CommandPalette& operator=(const CommandPalette&) = delete;

  // Makes a command from the row and appends it; the command is the palette's.
  TFunction& Add(const CommandRow& row);
  // Appends a command made elsewhere (a TFunction subclass).
  TFunction& Add(std::unique_ptr<TFunction> command);
  // The command of that component name (exact), or null.
  TFunction* Find(const AnsiString& name) const;

  const AnsiString& Name() const { return name_; }
  // The commands in registration order.
  const std::vector<std::unique_ptr<TFunction>>& Commands() const { return commands_; }
  std::size_t Count() const { return commands_.size(); }
  // Deletes every command (the registry must have forgotten them).
  void Clear() { commands_.clear(); }

 private:
  AnsiString name_;
  std::vector<std::unique_ptr<TFunction>> commands_;
};

// Copies the row's data into a command's fields.
void ApplyCommandRow(TFunction& command, const CommandRow& row);

// The palettes, in the order in which the registry walks them.
extern CommandPalette BasicFunctions;
extern CommandPalette TarvinFunctions;
extern CommandPalette HomeFunctions;
extern CommandPalette ExpertFunctions;
extern CommandPalette MarkerFunctions;
inline constexpr int kPaletteCount = 5;
// The five palettes in registration order.
std::vector<CommandPalette*> AllPalettes();
