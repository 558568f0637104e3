#include "model/symbol.h"

ObjectClass* SymbolClass::AddObject(ObjectType objectType) {
  auto* part = new ObjectClass(objectType);
  parts_.Append(part);
  return part;
}

void SymbolClass::RemoveObject(ObjectClass* part) {
  if (part) parts_.Delete(part);
}

std::unique_ptr<SymbolClass> SymbolClass::Clone() const {
  auto copy = std::make_unique<SymbolClass>(Name());
  for (ObjectClass* part : parts_) {
    ObjectClass* partCopy = copy->AddObject(part->type);
    partCopy->CopyFrom(*part);
    // A copy of the library must not lose the parts' fill pictures.
    partCopy->fillPicture = part->fillPicture;
  }
  return copy;
}
