#pragma once
// The object tools: they pick whole drawing objects. SelectObj picks any number of
// objects, a grouped object bringing its whole group; SelectOneObj one object (the
// object alone); SelectOneGroup one group; SelectOneMarkerPiece one marker piece (a
// group on the marker, picked like a group); SelectObjectWithoutGroup any number of
// objects, a click taking a grouped object alone ('A' and the window still take
// whole groups, and unpicking one member unpicks its picked group partners).
//
// Class tree: SelectObj <- SelectOneObj <- SelectOneGroup <- SelectOneMarkerPiece;
//             SelectObj <- SelectObjectWithoutGroup. Items carry no point.
#include "core/select_type.h"

class SelectObj : public SelectType {
 public:
  explicit SelectObj(FuncOptions filter) : SelectType(filter) {}

  void SelectAll() override;
  void SelectObjectOnce(ObjectClass* object, bool redraw) override;
  int Unselect(ObjectClass* object, bool redraw, PointClass* point, int groupMarker) override;
  ObjectClass* HitTest(double x, double y, PointClass*& point) override;
  void ReportUnselected() override;
  void ReportSelected() override;
  bool WindowHit(ObjectClass* object, PointClass* point) override;
  bool Admits(ObjectClass* object, PointClass* point) override;
  std::vector<ObjectClass*> SelectedObjects() override;
  void Click(double x, double y) override;
  void SelectItem(ObjectClass* object, PointClass* point) override;
  bool GroupLockTest() override { return false; }
  void ShowPrompt() override;
  AnsiString LongPrompt() override;
  void ActivatePicking() override;
  int Select(ObjectClass* object, bool redraw, PointClass* point, int groupMarker) override;
  void DeleteSelected() override;
  bool IsPointTool() override { return false; }
  void RedrawHighlights() override;
  void Preselect(const SelectItems& items) override;

 protected:
  // Unpicks every item and then, unless the given item was one of them, toggles it
  // with the group marker.
  void ReplaceItem(ObjectClass* object, PointClass* point, int groupMarker);
};

class SelectOneObj : public SelectObj {
 public:
  explicit SelectOneObj(FuncOptions filter) : SelectObj(filter) {}
  void SelectItem(ObjectClass* object, PointClass* point) override;
  bool GroupLockTest() override { return true; }
  void ShowPrompt() override;
  void ActivatePicking() override;
};

class SelectOneGroup : public SelectOneObj {
 public:
  explicit SelectOneGroup(FuncOptions filter) : SelectOneObj(filter) {}
  void SelectItem(ObjectClass* object, PointClass* point) override;
  void ShowPrompt() override;
  // None of its own: the step machine prints the command's prompt.
  AnsiString LongPrompt() override { return AnsiString(); }
};

class SelectOneMarkerPiece : public SelectOneGroup {
 public:
  explicit SelectOneMarkerPiece(FuncOptions filter) : SelectOneGroup(filter) {}
  void ShowPrompt() override;
};

class SelectObjectWithoutGroup : public SelectObj {
 public:
  explicit SelectObjectWithoutGroup(FuncOptions filter) : SelectObj(filter) {}
  void SelectItem(ObjectClass* object, PointClass* point) override;
  bool GroupLockTest() override { return true; }
};
