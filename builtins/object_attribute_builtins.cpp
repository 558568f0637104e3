// Object query and attribute built-ins: walking the drawing's objects, telling
// their kinds apart, and one getter and setter per attribute. The setters touch
// only their attribute: no type check, no extent recomputed, no repaint.
//
// An empty object argument stops the run with "Function expecting type", and a
// layer number outside -1 to 23 with a message naming it.
#include "builtins/builtin_args.h"
#include "builtins/builtin_handlers.h"

using namespace builtinargs;

namespace {

// Sets 1 when the object's type letter is `letter`, or `alsoLetter` when that is non-zero, and 0
// otherwise. An alsoLetter of 0 means there is no second letter, so is_poly gives 1 for both 'P'
// and 'm', while is_marker gives 0 for a 'P'. An empty object sets no result, because Object has
// already stopped the run.
void TestType(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack, int letter,
              int alsoLetter = 0) {
  if (ObjectClass* object = Object(macro, call, pack, 0))
    result->SetDouble(object->type == letter || (alsoLetter != 0 && object->type == alsoLetter) ? 1 : 0);
}

// Copies all four parts of the color into the result, the layer flag and red, green and blue, so
// that get_obj_color hands back the same fields that set_obj_color stored.
void SetColorResult(const pGenericVar& result, const DrawColor& color) {
  result->SetColor(color.UseLayer, color.Red, color.Green, color.Blue);
}

}  // namespace

// ---- Walking the drawing ----

void BuiltinFirstObj(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType&) {
  // A walk over the drawing starts here and steps on with next_obj.
  result->SetObject(Drawing().FirstObject());
}

// Steps by the object's own Next, so the walk follows the drawing's list order and not any order
// of layers or kinds.
void BuiltinNextObj(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->SetObject(object->Next());
}

// This is the same object that addpoint fills when it is called without an object argument.
void BuiltinLastObj(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType&) {
  result->SetObject(Drawing().LastObject());
}

// ---- Kind tests ----

void BuiltinIsText(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  TestType(macro, call, result, pack, 'T');
}
// Marker pieces count as polylines.
void BuiltinIsPoly(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  TestType(macro, call, result, pack, 'P', 'm');
}
void BuiltinIsMarker(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  TestType(macro, call, result, pack, 'm');
}
void BuiltinIsDim(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  TestType(macro, call, result, pack, 'D');
}
void BuiltinIsInsertion(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  TestType(macro, call, result, pack, 'I');
}

// Only a strictly positive signed area gives 1, so an outline whose signed area is 0 answers 0,
// the same as a counter-clockwise one.
void BuiltinIsClockwise(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->SetDouble(SignedArea(object) > 0 ? 1 : 0);
}

// ---- Getters and setters ----

void BuiltinNameObject(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) object->SetName(Text(pack, 1));
}
void BuiltinGetObjectName(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->AssignText(object->Name());
}

// The layer is checked before it is written. For layer(obj, 30), CheckLayer reports the number and
// the object keeps its old layer.
void BuiltinLayer(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  ObjectClass* object = Object(macro, call, pack, 0);
  if (object == nullptr) return;
  const int layer = Whole(pack, 1);
  if (CheckLayer(macro, call, layer)) object->layer = layer;
}
void BuiltinGetLayer(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->SetDouble(object->layer);
}

void BuiltinSetObjColor(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  // The second value is converted with ToColor as it stands; its type is not checked here.
  if (ObjectClass* object = Object(macro, call, pack, 0)) object->color = pack->Values[1]->ToColor();
}
void BuiltinGetObjColor(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) SetColorResult(result, object->color);
}

// Style names are matched exactly; any other text gives "SOLID_LINE".
void BuiltinSetObjLine(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) object->SetLineStyle(LineStyleFromName(Text(pack, 1)));
}
void BuiltinGetObjLine(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  // Gives the name of whatever style the object holds, so a style set through any unknown name
  // reads back as "SOLID_LINE".
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->AssignText(LineStyleToName(object->GetLineStyle()));
}

void BuiltinSetObjPattern(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  // Setting goes through SetPattern, while get_obj_pattern reads the stored pattern field straight
  // back.
  if (ObjectClass* object = Object(macro, call, pack, 0)) object->SetPattern(pack->Values[1]->ToPattern());
}
void BuiltinGetObjPattern(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->SetPattern(object->pattern);
}

void BuiltinSetAngle(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  // Setting goes through SetAngle, but get_angle reads the angle field, so it returns whatever
  // SetAngle stored there.
  if (ObjectClass* object = Object(macro, call, pack, 0)) object->SetAngle(Number(pack, 1));
}
void BuiltinGetAngle(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->SetDouble(object->angle);
}

void BuiltinSetHeight(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  // Height is the size field, the same field that newobject's third argument sets for a text or a
  // symbol. It is written as given, with no check on its range.
  if (ObjectClass* object = Object(macro, call, pack, 0)) object->size = Number(pack, 1);
}
void BuiltinGetHeight(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->SetDouble(object->size);
}

void BuiltinSetWidth(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  // Written straight to the field, with no check on the value, as newobject's fourth argument does
  // for a text or a symbol.
  if (ObjectClass* object = Object(macro, call, pack, 0)) object->width = Number(pack, 1);
}
void BuiltinGetWidth(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->SetDouble(object->width);
}

void BuiltinSetText(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  // Setting goes through SetText, while get_text reads the text field directly.
  if (ObjectClass* object = Object(macro, call, pack, 0)) object->SetText(Text(pack, 1));
}
void BuiltinGetText(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->AssignText(object->text);
}

void BuiltinSetSymbolName(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  // The same setter that newobject uses for a symbol's first argument.
  if (ObjectClass* object = Object(macro, call, pack, 0)) object->SetSymbolName(Text(pack, 1));
}
void BuiltinGetSymbolName(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->AssignText(object->symbolName);
}

void BuiltinSetFont(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) object->SetFont(Text(pack, 1));
}
void BuiltinGetFont(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  // The result is the name of the font that SetFont left on the object, not the text the macro
  // passed in.
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->AssignText(object->font.Name);
}

// fill_picture(object, picture, flag1, flag2, flag3, value1, value2): any
// non-zero flag is on.
void BuiltinFillPicture(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  ObjectClass* object = Object(macro, call, pack, 0);
  if (object == nullptr) return;
  // The object's fill picture is edited in place. The name and all five numbers are overwritten on
  // every call, and nothing else on the object changes.
  PictureObjectData& picture = object->fillPicture;
  picture.name = Text(pack, 1);
  // A flag is on for any non-zero number: 0.5 and -1 both turn it on, and only 0 turns it off.
  picture.flag1 = Number(pack, 2) != 0;
  picture.flag2 = Number(pack, 3) != 0;
  picture.flag3 = Number(pack, 4) != 0;
  picture.value1 = Number(pack, 5);
  picture.value2 = Number(pack, 6);
}
