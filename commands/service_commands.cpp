// The basic palette's commands that only hand over to the user interface: the
// calculator, tips, text dump, configuration, layers, help, About box and fabric
// width. Each calls one operation of the dialog service or the system object.
//
// Grade, Manuals and Dxf are listed here without handlers. Running Grade from this
// palette only selects objects: the grading palette registers a Grade of its own
// later, and the command lookup finds the later of two commands with one name, so a
// typed or menu "Grade" grades. Manuals and Dxf are reached through menu items of
// their own.
#include "commands/command_families.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "core/text_dump.h"

namespace {

SystemAbstract& System() { return *SystemObject; }

// The About box's first line: the command's own text.
constexpr const char* kAboutText = "Vestrel for Windows";

void CalculatorStart(TFunction*, bool&) {
  if (DialogService != nullptr) DialogService->RunCalculator();
}

void TipsandHintsStart(TFunction*, bool&) {
  if (DialogService != nullptr) DialogService->ShowTips();
}

void DumpTextStart(TFunction*, bool&) { WriteTextDump(); }

void ConfigureStart(TFunction*, bool&) {
  if (DialogService != nullptr) DialogService->ShowConfigure(false);
}

void ConfigureDefaultStart(TFunction*, bool&) {
  if (DialogService != nullptr) DialogService->ShowConfigure(true);
}

void LayerStart(TFunction*, bool&) {
  if (DialogService != nullptr) DialogService->ShowLayers();
  // The status-bar combos list the layers: names, colours and the current one may
  // have changed.
  System().RefreshToolbar(true);
}

void HelpStart(TFunction*, bool&) {
  if (DialogService != nullptr) DialogService->ShowHelp(0);
}

void AboutStart(TFunction* sender, bool&) {
  const AnsiString text = sender->Prompts.empty() ? AnsiString(kAboutText) : sender->Prompts[0];
  if (DialogService != nullptr) DialogService->ShowAbout(text, "");
}

void SetYardageStart(TFunction*, bool& error) {
  if (!System().AskFabricWidth()) error = true;
}

}  // namespace

void AddServiceCommands(CommandPalette& palette) {
  palette.Add({.name = "Calculator", .help = 60030}).OnStart = CalculatorStart;
  palette.Add({.name = "TipsandHints", .help = 60020}).OnStart = TipsandHintsStart;
  palette.Add({.name = "DumpText"}).OnStart = DumpTextStart;
  palette.Add({.name = "Configure", .selOne = fSelectObj, .help = 57120, .refreshWhenDone = true})
      .OnStart = ConfigureStart;
  palette
      .Add({.name = "ConfigureDefault",
            .selOne = fSelectObj,
            .help = 57120,
            .refreshWhenDone = true})
      .OnStart = ConfigureDefaultStart;
  palette
      .Add({.name = "Layer", .help = 57020, .refreshWhenDone = true, .changedWhenDone = true})
      .OnStart = LayerStart;
  palette.Add({.name = "Help", .help = 60010}).OnStart = HelpStart;
  palette.Add({.name = "About", .prompts = {kAboutText}, .help = 60040}).OnStart = AboutStart;
  palette.Add({.name = "SetYardage", .help = 41150}).OnStart = SetYardageStart;
  palette.Add({.name = "Grade",
               .flow = fSel,
               .option = {fHideNoObj, fHideNoArrow},
               .selOne = fSelectObj,
               .selOnePrompt = "Select objects to grade :",
               .help = 58010,
               .repeat = true,
               .refreshWhenDone = true,
               .changedWhenDone = true});
  palette.Add({.name = "Manuals"});
  palette.Add({.name = "Dxf", .option = {fHideNoObj}, .selOne = fSelectObj});
}
