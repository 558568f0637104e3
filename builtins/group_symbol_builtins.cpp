// Group, symbol and marker-piece built-ins that work on one object or one name:
// naming a group through one of its objects, asking whether a symbol exists, and
// turning objects into marker pieces.
#include "builtins/builtin_args.h"
#include "builtins/builtin_handlers.h"

using namespace builtinargs;

// An empty object, or one in no group, names nothing.
void BuiltinNameGroup(ParseMacro&, Symbol*, const pGenericVar&, const pParamType& pack) {
  const ObjectClass* object = pack->Values[0]->GetObject();
  if (object != nullptr && object->groupId != 0) Drawing().SetGroupName(object->groupId, Text(pack, 1));
}

void BuiltinGetGroupName(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->AssignText(Drawing().GroupName(object->groupId));
}

// Names are compared byte for byte: a name that differs only in case is another symbol.
void BuiltinBlockLoaded(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType& pack) {
  result->SetDouble(Drawing().FindSymbol(Text(pack, 0)) != nullptr ? 1 : 0);
}

void BuiltinMarkerPiece(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  ObjectClass* object = Object(macro, call, pack, 0);
  if (object == nullptr) return;
  object->type = 'm';
  object->copyNumber = Whole(pack, 1);
  result->SetObject(object);
}

void BuiltinSetMarker(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) object->type = Number(pack, 1) != 0 ? 'm' : 'P';
}
