#pragma once
// What the selection built-ins share with the built-ins that act on a selection's
// items (group, symbol, erase, check_overlap).
#include <memory>
#include <vector>

#include "core/command_enums.h"
#include "core/select_type.h"
#include "macro/generic_var.h"
#include "macro/parse_macro.h"

class ObjectClass;
class PointClass;

// What the commands waiting under the running macro hold of the drawing (their
// objects in progress, selections and helpers; SystemAbstract::WorkUnderMacro),
// sorted by address; null when no command waits there. The macro's selections
// take none of these objects, and the deletions below leave them alone, so that
// nothing is freed under a waiting command.
using HeldObjects = std::shared_ptr<const std::vector<const ObjectClass*>>;
HeldObjects HeldUnderMacro();
bool IsHeld(const HeldObjects& held, const ObjectClass* object);

// The built-ins' one way to delete from the drawing: a built-in that deletes goes
// through these, which pass by what HeldUnderMacro lists and afterwards empty the
// run's references to what went (ForgetMissingDrawingReferences).
//
// The items' objects, or for a point kind their points, each once, as a tool of
// `kind` deletes what it selected.
void DeleteItems(ParseMacro& macro, FuncSelEnum kind, const SelectItems& items);
// One outline point; nothing when it is not one of the object's own.
void DeleteOutlinePoint(ParseMacro& macro, ObjectClass* object, PointClass* point);

// The tool a selection value refers to, when the run made it and has not released
// it; null otherwise, which every caller takes as an empty selection.
SelectType* LiveSelection(ParseMacro& macro, const GenericVarType& value);

// Empties every reference of the run into the drawing that no longer leads to an
// object or point of the current drawing: selection items, the walk cursor and
// the object and point members of variables. Called after a command or an erase
// may have deleted what they referred to.
void ForgetMissingDrawingReferences(ParseMacro& macro);
