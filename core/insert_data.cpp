/*
 * Empties the insert record's object list, deleting the objects only on request.
 */
#include "core/insert_data.h"

#include "model/object.h"

void InsertDataType::Clear(bool deleteObjects) {
  if (deleteObjects)
    for (ObjectClass* object : Objects) delete object;
  Objects.clear();
}
