#pragma once
// A named symbol: a list of parts (objects in symbol coordinates, the insertion
// point being the origin) that insert objects show.
#include <memory>

#include "model/lists.h"
#include "model/object.h"

class SymbolClass : public NameType {
 public:
  SymbolClass() = default;
  explicit SymbolClass(const AnsiString& name) : NameType(name) {}
  ~SymbolClass() { Clear(); }
  SymbolClass(const SymbolClass&) = delete;
  SymbolClass& operator=(const SymbolClass&) = delete;

  const InternalList<ObjectClass>& Parts() const { return parts_; }
  ObjectClass* FirstPart() const { return parts_.First(); }
  int PartCount() const { return static_cast<int>(parts_.Count()); }
  // The n-th part from 0, null past the end.
  ObjectClass* Part(int n) const { return n < 0 ? nullptr : parts_.At(static_cast<std::size_t>(n)); }

  // Deletes every part.
  void Clear() { parts_.Clear(); }
  // A new part of that type (defaults from the current drawing) appended and returned.
  ObjectClass* AddObject(ObjectType objectType);
  // Unlinks and deletes the part; nothing when it is not one of the parts.
  void RemoveObject(ObjectClass* part);
  // A new symbol of the same name with copies of the parts, in order (fill
  // pictures included).
  std::unique_ptr<SymbolClass> Clone() const;

 private:
  InternalList<ObjectClass> parts_;
};

// The drawing's symbol library: owned symbols, the newest at the front.
using SymbolListType = TIDoubleListImp<SymbolClass>;
