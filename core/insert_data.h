#pragma once
// The record the insert dialog fills and the Insert command reads: the chosen
// symbol, named object or named group, the objects to place and their base point.
#include <vector>

#include "platform/ansi_string.h"

class ObjectClass;

class InsertDataType {
 public:
  InsertDataType() = default;
  ~InsertDataType() { Clear(false); }
  InsertDataType(const InsertDataType&) = delete;
  InsertDataType& operator=(const InsertDataType&) = delete;

  // Empties the object list; deletes the objects only when asked (listed objects
  // normally belong to a drawing or a symbol).
  void Clear(bool deleteObjects);

  std::vector<ObjectClass*> Objects;  // not owned
  int OffsetX = 0;                    // base point, whole inches
  int OffsetY = 0;
  AnsiString Name;
  int Kind = 0;  // 0 symbol, 1 named object, 2 named group
};
