// CreateSymbol: a named symbol made of copies of the selected objects.
#include <cstdio>
#include <memory>

#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/prompt_format.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/lists.h"
#include "model/symbol.h"
#include "production/grading/digitizer_commands.h"

namespace {

// The command keeps the accepted name from Start until the insertion point.
class CreateSymbolCommand : public TFunction {
 public:
  // The command's name is given both here and in the row applied by AddCreateSymbolCommand.
  CreateSymbolCommand() : TFunction("CreateSymbol") {}
  // Set by Start only for a name the user accepted: a new one, or a taken one after Redefine was
  // answered Yes. InputOne does nothing while it is empty.
  AnsiString SymbolName;
};

// Uses the drawing notifier's next symbol name when there is a notifier. Otherwise it looks for a
// free name against the current drawing and the library drawing, with no library when there is no
// system object.
AnsiString ProposedName() {
  if (DrawingNotifier) return DrawingNotifier->NextSymbolName();
  const DrawingData* library = SystemObject ? SystemObject->LibraryDrawing.get() : nullptr;
  return NextFreeSymbolName(SystemAbstract::CurrentDrawing(), library);
}

// "Redefine symbol %s?" translated, with the name in it. A translation that does not
// take one text argument is not used as a format.
AnsiString RedefineQuestion(const AnsiString& name) {
  const AnsiString original = "Redefine symbol %s?";
  const AnsiString format =
      ChooseFormat(original, SystemObject ? SystemObject->Translate(original) : original);
  // snprintf with a null buffer and size 0 writes nothing and answers the length needed, without
  // the terminator. A negative answer returns the untranslated question with %s unfilled. Example:
  // "Collar" in the English format gives 23.
  const int length = std::snprintf(nullptr, 0, format.c_str(), name.c_str());
  if (length < 0) return original;
  // One byte more for the terminator that snprintf writes. The resize then drops it, so that for
  // "Collar" the text is 23 characters long, not 24.
  AnsiString text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), name.c_str());
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

namespace digitizer_commands {

void CreateSymbolStart(TFunction* sender, bool& error) {
  auto* command = dynamic_cast<CreateSymbolCommand*>(sender);
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (!command || !drawing || !DialogService) {
    error = true;
    return;
  }
  // Each pass asks again with a fresh proposal and the drawing's current symbol names listed. The
  // loop ends only when a name is accepted or the dialog answers empty.
  for (;;) {
    const AnsiString proposal = ProposedName();
    DialogService->SymbolBegin();
    for (SymbolClass* symbol : drawing->Symbols) DialogService->SymbolAdd(symbol->Name());
    const AnsiString name = DialogService->SymbolRun(proposal);
    // An empty answer sets error, which cancels the command before any object is selected.
    if (name.empty()) {
      error = true;
      return;
    }
    // A new name is taken at once, a taken one only on Yes. No goes round the loop to ask for
    // another name. Nothing is removed or replaced here.
    if (!drawing->FindSymbol(name) || DialogService->AskYesNo(RedefineQuestion(name))) {
      command->SymbolName = name;
      return;
    }
  }
}

void CreateSymbolInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&,
                          SelBackup&, bool&) {
  auto* command = dynamic_cast<CreateSymbolCommand*>(sender);
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  // Without an accepted name, no symbol is defined.
  if (!command || !drawing || command->SymbolName.empty()) return;
  // Each selected object at the head: the list holds them in the reverse of the
  // selection's order. The list does not own them.
  TIDoubleListImp<ObjectClass> objects(false);
  if (SelectType* tool = selOne.Tool) {
    tool->ResetIteration();
    ObjectClass* object = nullptr;
    PointClass* point = nullptr;
    // Entries without an object are skipped, so only whole objects reach the symbol.
    while (tool->Next(object, point, true))
      if (object) objects.Add(object);
  }
  // A library symbol of the same name is removed before the current drawing defines its own.
  if (SystemObject && SystemObject->LibraryDrawing) {
    DrawingData& library = *SystemObject->LibraryDrawing;
    if (SymbolClass* old = library.FindSymbol(command->SymbolName)) library.RemoveSymbol(old);
  }
  // x and y are the insertion point, taken at the command's moving step.
  drawing->DefineSymbol(objects, command->SymbolName, x, y);
  // Empties the list with the same false it was built with, and the objects stay in the drawing.
  objects.Flush(false);
}

}  // namespace digitizer_commands

void AddCreateSymbolCommand(CommandPalette& p) {
  auto command = std::make_unique<CreateSymbolCommand>();
  ApplyCommandRow(*command, {.name = "CreateSymbol",
                             .flow = fSelMove,
                             .option = {fHideNoObj},
                             .selOne = fSelectObj,
                             .startPrompt = "Name of new symbol?",
                             .movingOnePrompt = "Insertion point :",
                             .donePrompt = "Symbol created.",
                             .help = 56010,
                             .repeat = true,
                             .refreshWhenDone = true,
                             .changedWhenDone = true});
  // Start runs before the selection, so the name is asked first. InputOne, at the insertion point,
  // does all the work.
  command->OnStart = digitizer_commands::CreateSymbolStart;
  command->OnInputOne = digitizer_commands::CreateSymbolInputOne;
  p.Add(std::move(command));
}
