/*
 * Text places a text object at a picked point and asks in a dialog for its text, size and angle;
 * ChangeText edits those of one selected object; ChangeFont gives a chosen font to the text
 * objects of a selection; Font picks the font for later text. All four ask through DialogService,
 * and a cancelled dialog or an empty font name sets error so the command stops. Sizes go through
 * ToDisplayUnits before a dialog and ToInternalUnits after it, while angles go from radians to
 * degrees and back.
 */
#include "commands/text_commands.h"

#include <cmath>
#include <numbers>

#include "commands/command_families.h"
#include "commands/palettes.h"
#include "commands/poly_command.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/object.h"

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

void TextInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                  bool& error) {
  const DrawingData* drawing = SystemAbstract::CurrentDrawing();
  // The picked point is added as kind 'T', and Obj[0] is then read as the text object being
  // placed.
  AddWorkPoints(sender, 1, 'T', x, y);
  ObjectClass* text = sender->Obj[0];
  if (!text || !drawing) {
    error = true;
    return;
  }
  double size = SystemObject->ToDisplayUnits(SystemObject->TextSize, false);
  // Rounds to whole degrees: a stored 0.5236 rad is 29.9997 degrees, and floor(29.9997 + 0.5)
  // gives 30.
  double degrees = std::floor(SystemObject->TextAngle / kRadiansPerDegree + 0.5);
  // What the object shows while the dialog is open.
  text->SetText("-");
  text->size = text->width = size;
  text->SetFont(drawing->TextFont.Name);

  AnsiString entered;
  DialogService->DialogBegin("Enter Text Info");
  DialogService->DialogAddString("Text", entered);
  DialogService->DialogAddDouble("Size", size);
  DialogService->DialogAddDouble("Angle", degrees);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  size = SystemObject->ToInternalUnits(size, false);
  // Written as a negated test so that a NaN size is refused as well as zero or a negative one.
  if (!(size > 0.0)) {
    DialogService->Inform("Text object must have a size greater than zero", "Vestrel");
    error = true;
    return;
  }
  text->size = text->width = size;
  text->SetAngle(degrees * kRadiansPerDegree);
  text->SetText(entered);
  // Stored so that the next Text command offers this size and angle as its defaults.
  SystemObject->TextSize = text->size;
  SystemObject->TextAngle = text->angle;
}

// The first selected object, or null.
ObjectClass* FirstSelected(SelBackup& selection) {
  if (!selection.Tool) return nullptr;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  const bool found = selection.Tool->Next(object, point, true);
  // Resets the iteration so that a later pass with Next over this selection starts again from the
  // first item.
  selection.Tool->ResetIteration();
  return found ? object : nullptr;
}

void ChangeTextSelOne(TFunction*, SelBackup& one, bool& error) {
  ObjectClass* text = FirstSelected(one);
  if (!text) {
    error = true;
    return;
  }
  AnsiString entered = text->text;
  // The dialog starts from width, which the commands here set equal to size.
  double size = SystemObject->ToDisplayUnits(text->width, false);
  double degrees = text->angle / kRadiansPerDegree;
  DialogService->DialogBegin("Enter Text Info");
  DialogService->DialogAddString("Text", entered);
  DialogService->DialogAddDouble("Size", size);
  DialogService->DialogAddDouble("Angle", degrees);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  text->SetText(entered);
  text->width = text->size = SystemObject->ToInternalUnits(size, false);
  text->SetAngle(degrees * kRadiansPerDegree);
}

void ChangeFontSelOne(TFunction* sender, SelBackup& one, bool& error) {
  if (!one.Tool) {
    error = true;
    return;
  }
  std::vector<ObjectClass*> selected;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  // Collected before the dialog so that the first object's font can be offered and the same list
  // reused afterwards.
  while (one.Tool->Next(object, point, true))
    if (object) selected.push_back(object);
  // The selection lists the most recently picked object first.
  const AnsiString current = selected.empty() ? AnsiString() : selected.front()->font.Name;
  const AnsiString name = DialogService->AskFont(current);
  if (name.empty()) {
    error = true;
    return;
  }
  const FontTypeClass font(name);
  SystemObject->PrintCommandFormatted(sender, "Assigning new font %s ", font.Name.c_str());
  // Objects of any type other than 'T' in the selection keep their font.
  for (ObjectClass* chosen : selected)
    if (chosen->type == 'T') chosen->SetFont(font.Name);
}

void FontStart(TFunction*, bool& error) {
  const DrawingData* drawing = SystemAbstract::CurrentDrawing();
  // Offers the drawing's font, or an empty name when no drawing is open; an empty answer cancels
  // the command.
  const AnsiString name = DialogService->AskFont(drawing ? drawing->TextFont.Name : AnsiString());
  if (name.empty()) {
    error = true;
    return;
  }
  SystemObject->SelectFontByName(name);
}

}  // namespace

void AddTextCommands(CommandPalette& palette) {
  TFunction& text = palette.Add({.name = "Text",
                                 .flow = fMove,
                                 .movingOnePrompt = "Select a point :",
                                 .help = 31110,
                                 .repeat = true,
                                 .refreshWhenDone = true,
                                 .changedWhenDone = true});
  // Starts through THomeFunctions::RectStart, and the text object itself is made at the first
  // input.
  text.OnStart = THomeFunctions::RectStart;
  text.OnInputOne = TextInputOne;

  TFunction& change = palette.Add({.name = "ChangeText",
                                   .flow = fSel,
                                   .option = {fHideNoText},
                                   .selOne = fSelectOneObj,
                                   .help = 53120,
                                   .repeat = true,
                                   .refreshWhenDone = true,
                                   .changedWhenDone = true});
  change.OnSelOne = ChangeTextSelOne;

  TFunction& changeFont = palette.Add({.name = "ChangeFont",
                                       .flow = fSel,
                                       .option = {fHideNoText},
                                       .selOne = fSelectObj,
                                       .prompts = {"Assigning new font %s "},
                                       .help = 53110,
                                       .repeat = true,
                                       .refreshWhenDone = true,
                                       .changedWhenDone = true});
  changeFont.OnSelOne = ChangeFontSelOne;

  TFunction& font = palette.Add({.name = "Font", .help = 53110});
  font.OnStart = FontStart;
}
