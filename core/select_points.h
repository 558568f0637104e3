#pragma once
// The point tools: they pick points of objects. SelectPoint picks any number of
// outline vertices, SelectOnePoint one; SelectOnePlaid one plaid point and
// SelectPlaid several; SelectOneSegment one segment of an outline (named by the
// point where it starts); SelectSegment a run of consecutive segments between a
// start and an end vertex, the shorter way round a closed outline and never across
// an open end ('O').
//
// Class tree: SelectPoint <- SelectOnePoint <- SelectOnePlaid <- SelectPlaid;
//             SelectOnePoint <- SelectOneSegment <- SelectSegment.
// Every item carries a point: a plaid point for the plaid kinds, an outline point
// for the others. 'A' and 'W' pick plaid points in the plaid kinds and outline
// vertices in the others.
#include <memory>

#include "core/select_type.h"

// A way round an outline: the cyclic successor or predecessor of a point.
using OutlineStep = PointClass* (*)(const ObjectClass* object, const PointClass* point);
PointClass* StepToNextPoint(const ObjectClass* object, const PointClass* point);
PointClass* StepToPreviousPoint(const ObjectClass* object, const PointClass* point);

class SelectPoint : public SelectType {
 public:
  explicit SelectPoint(FuncOptions filter);

  PointClass* ExcludedPoint = nullptr;  // may not be picked
  ObjectClass* BoundObject = nullptr;   // when set, only its points are picked

  void SelectAll() override;
  int Unselect(ObjectClass* object, bool redraw, PointClass* point, int groupMarker) override;
  ObjectClass* HitTest(double x, double y, PointClass*& point) override;
  void ReportUnselected() override;
  void ReportSelected() override;
  bool WindowHit(ObjectClass* object, PointClass* point) override;
  bool Admits(ObjectClass* object, PointClass* point) override;
  void Click(double x, double y) override;
  void SelectItem(ObjectClass* object, PointClass* point) override;
  bool GroupLockTest() override { return false; }
  void ShowPrompt() override;
  AnsiString LongPrompt() override;
  void ActivatePicking() override;
  int Select(ObjectClass* object, bool redraw, PointClass* point, int groupMarker) override;
  void DeleteSelected() override;
  bool IsPointTool() override { return true; }
  void RedrawHighlights() override;
  void Preselect(const SelectItems& items) override;
  // Also the bound object.
  void AddHeldObjects(std::vector<const ObjectClass*>& objects) const override;
  // The style bits handed to SetHighlight besides the tool index: 0x10 when the
  // filter asks for points with grading arrows.
  virtual int HighlightStyle();

 protected:
  ObjectClass* NearestVertexWithChooser(double x, double y, PointClass*& point);
  ObjectClass* NearestVertexOfBoundObject(double x, double y, PointClass*& point);
  // Replaces the one item of the one-item kinds.
  void ReplaceItem(ObjectClass* object, PointClass* point);
  // Draws a point's look: its outline segment for the segment style, else its marks.
  void DrawLook(ObjectClass* object, PointClass* point);
};

class SelectOnePoint : public SelectPoint {
 public:
  explicit SelectOnePoint(FuncOptions filter) : SelectPoint(filter) {}
  void Click(double x, double y) override;
  void SelectItem(ObjectClass* object, PointClass* point) override;
  bool GroupLockTest() override { return true; }
  void ShowPrompt() override;
  void ActivatePicking() override;
};

class SelectOnePlaid : public SelectOnePoint {
 public:
  explicit SelectOnePlaid(FuncOptions filter) : SelectOnePoint(filter) {}
  ObjectClass* HitTest(double x, double y, PointClass*& point) override;
  const InternalList<PointClass>& PickablePoints(ObjectClass* object) override;
  bool IsPointTool() override { return false; }
  void DeleteSelected() override;
  void RedrawHighlights() override;
};

class SelectPlaid : public SelectOnePlaid {
 public:
  explicit SelectPlaid(FuncOptions filter) : SelectOnePlaid(filter) {}
  void Click(double x, double y) override;
  void SelectItem(ObjectClass* object, PointClass* point) override;
  bool GroupLockTest() override { return false; }
  void ShowPrompt() override;
  void ActivatePicking() override;
};

class SelectOneSegment : public SelectOnePoint {
 public:
  explicit SelectOneSegment(FuncOptions filter) : SelectOnePoint(filter) {}
  ObjectClass* HitTest(double x, double y, PointClass*& point) override;
  bool Admits(ObjectClass* object, PointClass* point) override;
  void ReportUnselected() override;
  void ReportSelected() override;
  void ShowPrompt() override;
  AnsiString LongPrompt() override;
  int HighlightStyle() override;
};

class SelectSegment : public SelectOneSegment {
 public:
  explicit SelectSegment(FuncOptions filter);
  ~SelectSegment() override;

  PointClass* EndVertex = nullptr;    // the picked end vertex (in the drawing)
  PointClass* StartVertex = nullptr;  // the picked start vertex (in the drawing)
  bool PickingStart = true;           // false once the end is being picked
  OutlineStep Direction = StepToNextPoint;  // from the start to the end

  void Click(double x, double y) override;
  void SelectItem(ObjectClass* object, PointClass* point) override;
  bool GroupLockTest() override { return false; }
  bool Next(ObjectClass*& object, PointClass*& point, bool raw) override;
  void ResetIteration() override;
  void OnInput(double x, double y, char key) override;
  void OnRightButton(bool quickMenu) override;
  void Finish() override;
  // "Is this the correct selection?": true for yes.
  virtual int ConfirmSelection();

  // The start and end vertex; with decurved copies, the point at the same place in
  // the first copy that has one there.
  PointClass* StartPoint() const;
  PointClass* EndPoint() const;
  // Makes this new tool continue a run from `point` (a point of the first tool's
  // source outline): it shares the first tool's copies, takes its direction and
  // bound object, starts at the point and picks only the end, without asking.
  void ContinueFrom(SelectSegment& first, PointClass* point);
  // Also what the start and end pickers hold while the run is being picked.
  void AddHeldObjects(std::vector<const ObjectClass*>& objects) const override;

 private:
  SelectOnePoint* InnerTool() const { return PickingStart ? startTool_.get() : endTool_.get(); }
  void DropInner(std::unique_ptr<SelectOnePoint>& tool);
  void ChooseDirection();
  void BuildRun();
  PointClass* MapPoint(PointClass* point) const;

  ObjectClass* walkObject_ = nullptr;
  PointClass* walkPoint_ = nullptr;
  bool walking_ = false;
  PointClass* curveEnd_ = nullptr;
  PointClass* savedStart_ = nullptr;
  bool forwardCrossesOpen_ = false;
  bool backwardCrossesOpen_ = false;
  bool firstPass_ = true;
  std::unique_ptr<SelectOnePoint> startTool_;
  std::unique_ptr<SelectOnePoint> endTool_;
};
