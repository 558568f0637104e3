// The style, notch, identify and quick-cut commands of the Home palette:
// ChangeObject and ChangeGroup (colour, fill, layer, line type or width of the
// selection), SetColor, Pattern and SetLine (the style new objects take), IdObject,
// Notch, NotchDir and QuickCut.
//
// The colour and line-type choosers answer the colour or style they were opened with
// when they are cancelled, so "Color" and "Line Type" then give the selection the
// drawing's current colour or style; every other cancel cancels the command.
#include <charconv>
#include <set>
#include <vector>

#include "commands/command_families.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/constructions.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/nearest.h"
#include "model/object.h"

namespace {

// This format is also listed among the command's prompts below, and the same holds for
// kLineWidthFormat.
constexpr const char* kSelectedFormat = "%s selected ";
constexpr const char* kLineWidthFormat = "Line width set to %d";

// Returns null when no drawing is current; every caller checks for that itself or through a guard.
DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

void DrawXor(ObjectClass* object) {
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->DrawObjectXor(object);
}

void Inform(const char* text) {
  // Does nothing when no dialog service is installed.
  if (DialogService != nullptr) DialogService->Inform(text, "Vestrel");
}

// The selected objects, oldest pick first; with wholeGroups every other member of
// a selected object's group as well.
std::vector<ObjectClass*> SelectedObjects(const SelBackup& selection, bool wholeGroups) {
  // A groupId of 0 means no group. The set `listed` keeps each object once, and group mates are
  // appended in drawing order after the picks. Example: picks A (group 3) and B (group 0), with C
  // (group 3) in the drawing, give A, B, C.
  std::vector<ObjectClass*> objects;
  if (selection.Tool == nullptr) return objects;
  objects = selection.Tool->SelectedObjects();
  DrawingData* drawing = Drawing();
  // Without a current drawing, the groups are not expanded.
  if (!wholeGroups || drawing == nullptr) return objects;
  std::set<const ObjectClass*> listed(objects.begin(), objects.end());
  std::set<int> groups;
  for (const ObjectClass* object : objects)
    if (object->groupId != 0) groups.insert(object->groupId);
  for (ObjectClass* object = drawing->FirstObject(); object != nullptr; object = object->Next())
    if (groups.count(object->groupId) != 0 && listed.insert(object).second)
      objects.push_back(object);
  return objects;
}

// A whole number (digits only, blanks around allowed); false for anything else.
bool ParseWholeNumber(const AnsiString& text, int& value) {
  // Only spaces are trimmed. The first kept character must be a digit, so signs are refused.
  // Example: " 12 " gives 12, while "12a", "-3", a blank text and a number too large for int give
  // false.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == AnsiString::npos) return false;
  const std::size_t last = text.find_last_not_of(' ');
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  if (*begin < '0' || *begin > '9') return false;
  const auto [stop, failure] = std::from_chars(begin, end, value);
  return failure == std::errc() && stop == end;
}

// ---- ChangeObject and ChangeGroup -------------------------------------------------------

bool IsOpenOutline(const ObjectClass* object) {
  // An object without points counts as closed.
  return object->LastPoint() != nullptr && object->LastPoint()->type == 'O';
}

void ChangePattern(TFunction* sender, const std::vector<ObjectClass*>& objects) {
  DrawingData* drawing = Drawing();
  std::vector<ObjectClass*> closed;
  for (ObjectClass* object : objects)
    if (!IsOpenOutline(object)) closed.push_back(object);
  if (closed.empty()) {
    Inform("Can not change the fill style of an open object");
    return;
  }
  // A mixed selection gets a warning, then only its closed objects change.
  if (closed.size() != objects.size()) Inform("Ignoring the open object(s)");
  // The chooser opens on the drawing's current colour and fill pattern.
  const PatternType pattern = DialogService->AskFillPattern(drawing->Color, drawing->FillPattern);
  SystemObject->PrintCommandFormatted(sender, kSelectedFormat, pattern.Name().c_str());
  for (ObjectClass* object : closed) object->SetPattern(pattern);
}

// ListRun numbers the entries from 1, as the change menu's switch shows. Example: the third layer
// name returns 3 and sets layer 2. A result of 0 or less ends with an error and changes nothing.
bool ChangeLayer(const std::vector<ObjectClass*>& objects) {
  const DrawingData* drawing = Drawing();
  DialogService->ListBegin("Layer");
  for (int n = 0; n < kLayerCount; ++n) DialogService->ListAdd(drawing->Layer(n).name);
  const int chosen = DialogService->ListRun();
  if (chosen <= 0) return false;
  for (ObjectClass* object : objects) object->layer = chosen - 1;
  return true;
}

bool ChangeLineWidth(TFunction* sender, const std::vector<ObjectClass*>& objects) {
  AnsiString text;
  // The field is prefilled only for a single object, because several objects may differ.
  if (objects.size() == 1) text = std::to_string(objects.front()->GetLineWidth());
  DialogService->DialogBegin("Line Width");
  DialogService->DialogAddString("Line Width", text);
  if (!DialogService->DialogRun()) return true;  // nothing changes; the command ends as done
  int width = 0;
  // Text that is not a whole number ends the command with an error and leaves every width as it
  // was.
  if (!ParseWholeNumber(text, width)) return false;
  for (ObjectClass* object : objects) object->SetLineWidth(width);
  SystemObject->PrintCommandFormatted(sender, kLineWidthFormat, width);
  return true;
}

void ChangeObjectSelOne(TFunction* sender, SelBackup& selOne, bool& error) {
  DrawingData* drawing = Drawing();
  // ChangeGroup and ChangeObject share this handler. Only the command name decides whether whole
  // groups are changed.
  const std::vector<ObjectClass*> objects =
      SelectedObjects(selOne, sender->CapName() == "CHANGEGROUP");
  if (DialogService == nullptr || drawing == nullptr || objects.empty()) {
    error = true;
    return;
  }
  DialogService->ListBegin("Change");
  for (const char* item : {"Color", "Pattern", "Layer", "Line Type", "Line Width"})
    DialogService->ListAdd(item);
  DialogService->ListSetIndex(0);
  // Cases 1 to 5 follow the menu order above. Any other result, including a cancel, sets the
  // error.
  switch (DialogService->ListRun()) {
    case 1: {
      const DrawColor color = DialogService->AskColor(drawing->Color, true);
      for (ObjectClass* object : objects) object->color = color;
      return;
    }
    case 2:
      ChangePattern(sender, objects);
      return;
    case 3:
      if (!ChangeLayer(objects)) error = true;
      return;
    case 4: {
      const int style = DialogService->AskLineStyle(drawing->Color, drawing->LineStyle);
      SystemObject->PrintCommandFormatted(sender, kSelectedFormat, LineStyleToName(style).c_str());
      for (ObjectClass* object : objects) object->SetLineStyle(style);
      return;
    }
    case 5:
      if (!ChangeLineWidth(sender, objects)) error = true;
      return;
    default:
      error = true;
  }
}

// ---- The current style -------------------------------------------------------------------

void SetColorStart(TFunction*, bool& error) {
  // SetColor, Pattern and SetLine change only the drawing's current style, which objects drawn
  // later take. The toolbar is refreshed to show it.
  DrawingData* drawing = Drawing();
  if (DialogService == nullptr || drawing == nullptr) {
    error = true;
    return;
  }
  drawing->Color = DialogService->AskColor(drawing->Color, true);
  SystemObject->RefreshToolbar(true);
}

void PatternStart(TFunction*, bool& error) {
  DrawingData* drawing = Drawing();
  if (DialogService == nullptr || drawing == nullptr) {
    error = true;
    return;
  }
  drawing->SetFillPattern(DialogService->AskFillPattern(drawing->Color, drawing->FillPattern));
  SystemObject->RefreshToolbar(true);
}

void SetLineStart(TFunction*, bool& error) {
  DrawingData* drawing = Drawing();
  if (DialogService == nullptr || drawing == nullptr) {
    error = true;
    return;
  }
  drawing->LineStyle = DialogService->AskLineStyle(drawing->Color, drawing->LineStyle);
  SystemObject->RefreshToolbar(true);
}

// IdObject's start only toggles the panel.
void IdObjectStart(TFunction*, bool&) { SystemObject->ToggleIdPanel(); }

// ---- Notch and NotchDir ------------------------------------------------------------------

// The selected points with their objects (the drawing's own, not working copies).
std::vector<std::pair<ObjectClass*, PointClass*>> SelectedPoints(SelBackup& selection) {
  // Pairs with a null object or point are dropped.
  std::vector<std::pair<ObjectClass*, PointClass*>> points;
  if (selection.Tool == nullptr) return points;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  while (selection.Tool->Next(object, point, true))
    if (object != nullptr && point != nullptr) points.emplace_back(object, point);
  return points;
}

void NotchSelOne(TFunction*, SelBackup& selOne, bool& error) {
  // A kind of 0 ends the command with an error and leaves every point as it was.
  const int kind = SystemObject->AskNotchType();
  if (kind == 0) {
    error = true;
    return;
  }
  for (const auto& [object, point] : SelectedPoints(selOne)) object->SetPointNotch(point, kind);
}

void NotchDirSelOne(TFunction*, SelBackup& selOne, bool&) {
  // Selecting a point twice flips its flag back.
  for (const auto& [object, point] : SelectedPoints(selOne)) point->NotchDir = !point->NotchDir;
}

// ---- QuickCut ----------------------------------------------------------------------------

ObjectClass* CutObject(SelBackup& selection) {
  // Only the first selected object counts. The iteration is reset so that each move sees it again.
  if (selection.Tool == nullptr) return nullptr;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  const bool found = selection.Tool->Next(object, point, true);
  selection.Tool->ResetIteration();
  return found ? object : nullptr;
}

void QuickCutSelOne(TFunction* sender, SelBackup&, bool& error) {
  DrawingData* drawing = Drawing();
  if (drawing == nullptr) {
    error = true;
    return;
  }
  // The helper line starts with a single open point at the origin. QuickCutFollow moves that point
  // onto the outline as the pointer moves.
  ObjectClass* line = drawing->AddHelperObject("Line");
  PointClass* end = line->AddPoint(0, 0, 'O');
  // The line follows the pointer: the snap modes must not catch it.
  end->HighlightFlags |= DrawFlags::kDragged | DrawFlags::kExtraMark;
  line->HighlightFlags |= DrawFlags::kDragged;
  sender->Obj[1] = line;
  DrawXor(line);
}

// The line's first point onto the outline point nearest to the pointer.
void QuickCutFollow(TFunction* sender, SelBackup& selOne, double x, double y) {
  // The line is erased with XOR at its old place before its point moves, then drawn again. Moving
  // first would leave the old image on screen.
  ObjectClass* line = sender->Obj[1];
  const ObjectClass* object = CutObject(selOne);
  if (line == nullptr || line->FirstPoint() == nullptr || object == nullptr) return;
  // The nearest point starts as the cursor position.
  double nx = x;
  double ny = y;
  NearestPointOnObject(x, y, object, nx, ny, nullptr);
  DrawXor(line);
  line->FirstPoint()->x = nx;
  line->FirstPoint()->y = ny;
  DrawXor(line);
}

void QuickCutMoving(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&,
                    SelBackup&, bool&) {
  QuickCutFollow(sender, selOne, x, y);
}

void QuickCutInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&,
                      SelBackup&, bool& error) {
  // The pointer position is applied before the point is fixed, so the click position counts.
  QuickCutFollow(sender, selOne, x, y);
  ObjectClass* line = sender->Obj[1];
  if (line == nullptr || line->FirstPoint() == nullptr) {
    error = true;
    return;
  }
  DrawXor(line);
  PointClass* first = line->FirstPoint();
  // The first point keeps following the outline. The new 'O' copy stays at the clicked outline
  // point, and the line then has the two points QuickCutInputTwo requires.
  first->type = 'L';
  PointClass* fixed = line->AddPoint(first->x, first->y, 'O');
  // The copy takes the same highlight flags as the first point, so it carries the dragged and
  // extra marks as well.
  fixed->HighlightFlags = first->HighlightFlags;
  DrawXor(line);
}

void QuickCutInputTwo(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&,
                      SelBackup&, bool& error) {
  QuickCutFollow(sender, selOne, x, y);
  DrawingData* drawing = Drawing();
  ObjectClass* line = sender->Obj[1];
  ObjectClass* object = CutObject(selOne);
  // Exactly two points means QuickCutInputOne has run.
  if (drawing == nullptr || line == nullptr || object == nullptr || line->PointCount() != 2) {
    error = true;
    return;
  }
  // The object is unselected before it is split.
  selOne.Tool->Unselect(object, true, nullptr, kObjectAlone);
  // An 'm' object gives a 'P' piece. The piece is set back to 'P' if the split left it as 'm'.
  ObjectClass* piece = drawing->AddObject(object->type == 'm' ? 'P' : object->type);
  SplitObjectByLine(piece, object, line);
  if (piece->type == 'm') piece->SetType('P');
}

}  // namespace

void AddStyleCommands(CommandPalette& palette) {
  // Both commands are registered here and differ only in name, the hide option and the kind of
  // selection.
  for (const char* name : {"ChangeObject", "ChangeGroup"}) {
    const bool group = AnsiString(name) == "ChangeGroup";
    TFunction& change =
        palette.Add({.name = name,
                     .flow = fSel,
                     .option = {group ? fHideNoGroup : fHideNoObj},
                     .selOne = group ? fSelectOneGroup : fSelectObjectWithoutGroup,
                     .prompts = {kSelectedFormat, kLineWidthFormat},
                     .help = 53100,
                     .repeat = true,
                     .refreshWhenDone = true,
                     .changedWhenDone = true});
    change.OnSelOne = ChangeObjectSelOne;
  }
  // These three rows have no flow, so OnStart alone does all their work.
  palette.Add({.name = "SetColor", .help = 41310}).OnStart = SetColorStart;
  palette.Add({.name = "Pattern", .help = 41320}).OnStart = PatternStart;
  palette.Add({.name = "SetLine", .help = 41350}).OnStart = SetLineStart;

  palette
      .Add({.name = "IdObject",
            .option = {fHideNoObj},
            .selOne = fSelectOneObj,
            .selOnePrompt = "Select object to identify :",
            .prompts = {"Type %s starts at (%lf,%lf), %d points ",
                        "Layer: %s (%d) Color: %s (%d) Name: %s", " Text[%d]=%s ",
                        " Fill: %s (%d) "},
            .help = 55070,
            .repeat = true,
            .refreshWhenDone = true})
      .OnStart = IdObjectStart;

  palette
      .Add({.name = "Notch",
            .flow = fSel,
            .option = {fHideNoObj, fHideNoPoly},
            .selOne = fSelectPoint,
            .help = 54120,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelOne = NotchSelOne;
  palette
      .Add({.name = "NotchDir",
            .flow = fSel,
            .option = {fHideNoObj, fHideNoPoly, fHideNoNotch},
            .selOne = fSelectPoint,
            .help = 54130,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelOne = NotchDirSelOne;

  TFunction& cut = palette.Add({.name = "QuickCut",
                                .flow = rSelMoveMove,
                                .option = {fHideNoObj},
                                .selOne = fSelectOneObj,
                                .help = 53190,
                                .repeat = true,
                                .refreshWhenDone = true,
                                .changedWhenDone = true});
  // Both steps share the move handler. The first click fixes the line's start and the second
  // splits the object.
  cut.OnSelOne = QuickCutSelOne;
  cut.OnMovingOne = QuickCutMoving;
  cut.OnInputOne = QuickCutInputOne;
  cut.OnMovingTwo = QuickCutMoving;
  cut.OnInputTwo = QuickCutInputTwo;
}
