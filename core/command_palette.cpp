/*
 * Defines the five global palettes and turns table rows into commands each palette owns. Add(row)
 * makes a new TFunction, copies the row into it with ApplyCommandRow, then passes it to the
 * unique_ptr overload, which appends it and returns a reference for setting events. Find searches
 * the same list.
 */
#include "core/command_palette.h"

CommandPalette BasicFunctions("BasicFunctions");
CommandPalette TarvinFunctions("TarvinFunctions");
CommandPalette HomeFunctions("HomeFunctions");
CommandPalette ExpertFunctions("ExpertFunctions");
CommandPalette MarkerFunctions("MarkerFunctions");

std::vector<CommandPalette*> AllPalettes() {
  return {&BasicFunctions, &TarvinFunctions, &HomeFunctions, &ExpertFunctions,
          &MarkerFunctions};
}

void ApplyCommandRow(TFunction& command, const CommandRow& row) {
  command.Name = row.name;
  command.UpperName.clear();
  command.Flow = row.flow;
  command.Option = row.option;
  command.SelOneType = row.selOne;
  command.SelTwoType = row.selTwo;
  command.SelThreeType = row.selThree;
  command.StartPrompt = row.startPrompt;
  command.MovingOnePrompt = row.movingOnePrompt;
  command.MovingTwoPrompt = row.movingTwoPrompt;
  command.MovingThreePrompt = row.movingThreePrompt;
  command.MovingFourPrompt = row.movingFourPrompt;
  command.SelOnePrompt = row.selOnePrompt;
  command.SelTwoPrompt = row.selTwoPrompt;
  command.SelThreePrompt = row.selThreePrompt;
  command.DonePrompt = row.donePrompt;
  command.ErrorPrompt = row.errorPrompt;
  command.SetLines(row.prompts);
  command.Help = row.help;
  command.Repeat = row.repeat;
  command.RefreshWhenDone = row.refreshWhenDone;
  command.ChangedWhenDone = row.changedWhenDone;
  command.StandsAlone = row.standsAlone;
}

TFunction& CommandPalette::Add(const CommandRow& row) {
  auto command = std::make_unique<TFunction>();
  ApplyCommandRow(*command, row);
  return Add(std::move(command));
}

// The returned reference stays valid after later Adds, because a growing vector moves only the
// owning pointers, never the commands.
TFunction& CommandPalette::Add(std::unique_ptr<TFunction> command) {
  commands_.push_back(std::move(command));
  return *commands_.back();
}

// The comparison is exact and case-sensitive; with duplicate names, the earliest registered
// command wins.
TFunction* CommandPalette::Find(const AnsiString& name) const {
  for (const auto& command : commands_)
    if (command->Name == name) return command.get();
  return nullptr;
}
