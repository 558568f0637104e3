// Plaid points: the points of a piece that must lie on the fabric's stripes. A
// piece's main plaid point is the one the arranging commands drag it by; without
// one the first plaid point counts as main.
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "core/t_function.h"
#include "model/object.h"
#include "production/marker/marker_functions.h"

void TMarkerFunctions::ActivePlaidSelOne(TFunction* /*sender*/, SelBackup& selOne, bool& /*error*/) {
  if (!selOne.Tool || selOne.Tool->Items.empty()) return;
  const Select& item = selOne.Tool->Items.front();
  if (item.object && item.point) item.object->SetMainPlaidPoint(item.point);
}

void TMarkerFunctions::AddPlaidInputOne(TFunction* /*sender*/, double& x, double& y,
                                        SelBackup& selOne, SelBackup& /*selTwo*/,
                                        SelBackup& /*selThree*/, bool& /*error*/) {
  if (!selOne.Tool) return;
  for (const Select& item : selOne.Tool->Items)
    if (item.object) item.object->AddPlaidPoint(x, y);
}

void TMarkerFunctions::NoPlaidSelOne(TFunction* /*sender*/, SelBackup& selOne, bool& /*error*/) {
  if (!selOne.Tool) return;
  for (const Select& item : selOne.Tool->Items)
    if (item.object) item.object->SetMainPlaidPoint(nullptr);
}

void TMarkerFunctions::ErasePlaidSelOne(TFunction* /*sender*/, SelBackup& selOne, bool& error) {
  // The vertex-deleting command's way: the tool deletes its plaid points and then
  // itself, so the selection is forgotten here.
  if (!selOne.Tool) return;
  bool anyPlaid = false;
  for (const Select& item : selOne.Tool->Items)
    if (item.object && item.point)
      for (PointClass* plaid : item.object->PlaidPoints()) anyPlaid = anyPlaid || plaid == item.point;
  if (!anyPlaid) {
    // Nothing to erase is no success: the command is cancelled and says why.
    if (SystemObject) SystemObject->PrintLine("No plaid point erased");
    error = true;
    return;
  }
  selOne.Tool->DeleteSelected();
  selOne.Tool = nullptr;
  selOne.Freed = true;
}

void TMarkerFunctions::ErasePlaidDone(TFunction* sender, SelBackup& /*selOne*/,
                                      SelBackup& /*selTwo*/, SelBackup& /*selThree*/,
                                      bool& /*error*/) {
  // The clean-up after Done must not touch the deleted items.
  sender->ErrorAction = eaEnd;
}
