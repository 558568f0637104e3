#pragma once
// SelectType: the base of the selection tools. A command's selection step owns one
// tool; the tool knows which items it may take (its filter), finds the item under
// the pointer, keeps the items picked so far, highlights them through the selection
// service (SelectIterface) and hands them to the command. Macros and the replayer
// fill tools without the pointer (by name, by recorded position, or by handing over
// another tool's items).
//
// Making a tool of each kind (the value is the command's FuncSelEnum; every
// constructor takes the command's Option set as the filter and nothing else):
//   1 fSelectPoint              new SelectPoint(filter)               select_points.h
//   2 fSelectOnePoint           new SelectOnePoint(filter)            select_points.h
//   3 fSelectOnePlaid           new SelectOnePlaid(filter)            select_points.h
//   4 fSelectPlaid              new SelectPlaid(filter)               select_points.h
//   5 fSelectOneSegment         new SelectOneSegment(filter)          select_points.h
//   6 fSelectSegment            new SelectSegment(filter)             select_points.h
//   7 fSelectObj                new SelectObj(filter)                 select_objects.h
//   8 fSelectOneObj             new SelectOneObj(filter)              select_objects.h
//   9 fSelectOneGroup           new SelectOneGroup(filter)            select_objects.h
//  10 fSelectOneMarkerPiece     new SelectOneMarkerPiece(filter)      select_objects.h
//  11 fSelectObjectWithoutGroup new SelectObjectWithoutGroup(filter)  select_objects.h
// A new tool lists itself as its only cooperating tool; the command's tools are then
// linked with LinkTools (the first {first}, the second {first, second}, ...).
//
// Ownership: the running command owns its tools (raw pointers in its SelBackup).
// UnselectAll with destroy and DeleteSelected end by deleting the tool itself, so
// the caller must drop its pointer after them. A tool owns its decurved working
// copies; of the drawing it owns only the rubber band of a selection window.
//
// Highlighting: the screen drawing is XOR. Every change of an item's look draws the
// old look, changes the highlight flags, then draws the new look, so picking and
// unpicking an item with redraw leaves the screen as it was.
//
// User-interface thread only.
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "core/command_enums.h"
#include "core/select_item.h"
#include "foundation/yaml_writer.h"
#include "model/lists.h"
#include "platform/ansi_string.h"

class ObjectClass;
class PointClass;

// The picked items, the most recent first.
using SelectItems = std::deque<Select>;

// A working copy of an object with every curve replaced by straight points sampled
// along it. It is never part of the drawing; deleting it deletes the copy.
struct DecurvedObject {
  explicit DecurvedObject(ObjectClass* source);
  ~DecurvedObject();
  DecurvedObject(const DecurvedObject&) = delete;
  DecurvedObject& operator=(const DecurvedObject&) = delete;

  ObjectClass* Source;                 // in the drawing, not owned
  std::unique_ptr<ObjectClass> Copy;   // owned
};
// The copies of a tool, in the order of the items that made them. A segment tool
// shares its list with its inner tools.
using DecurvedList = std::vector<std::unique_ptr<DecurvedObject>>;

// Group marker of Select, Unselect and Toggle: this object alone, not its group.
inline constexpr int kObjectAlone = -2;

// The tolerance of a hit test, in device pixels (strictly below).
inline constexpr double kPickTolerancePixels = 100.0;

class SelectType {
 public:
  explicit SelectType(FuncOptions filter);
  virtual ~SelectType();
  SelectType(const SelectType&) = delete;
  SelectType& operator=(const SelectType&) = delete;

  // ---- State ----------------------------------------------------------------------
  // 0 no window, 1 window asked for, 2 waiting for the first corner, 3 rubber band
  // following the pointer, 4 cancel asked for.
  int WindowState = 0;
  // Working copies, made by MakeDecurvedCopies; null until then.
  std::shared_ptr<DecurvedList> DecurvedCopies;
  // Set by the selecting menu's "Cancel Command" before it finishes the tool: a
  // segment tool then takes its run without asking.
  bool NoConfirm = false;
  // Status texts on every select and unselect with redraw.
  bool Verbose = true;
  // The picked items, the most recent first.
  SelectItems Items;
  // The input being handled: 0 begin, 1 click or key, 2 pointer moved, 3 done.
  int InputState = 2;
  // The admission filter (a copy of the command's Option set); read at every test,
  // so a command may change it after making the tool.
  FuncOptions Filter;
  // The command's first, second and third tool (empty entries null).
  std::array<SelectType*, 3> Tools{};
  // The candidates of the "Which object" chooser while it is shown (the hit test's
  // own list), else null.
  SelectList* CandidateList = nullptr;
  // Objects no road of the tool picks, Select included (sorted by address), null
  // for none: the work of the commands around a command started inside another,
  // or under a macro's run, which a pick of this tool would change or delete
  // under them.
  std::shared_ptr<const std::vector<const ObjectClass*>> Withheld;

  // ---- Virtual operations ----------------------------------------------------------
  // x, y are drawing coordinates in inches; redraw asks for screen updates; the
  // group marker kObjectAlone keeps a grouped object from bringing its group.

  // Picks every admitted item (key 'A').
  virtual void SelectAll();
  // Object tools: picks the object unless it is picked already.
  virtual void SelectObjectOnce(ObjectClass* object, bool redraw);
  // Removes an item; 1 when removed, 0 when it was not picked.
  virtual int Unselect(ObjectClass* object, bool redraw, PointClass* point, int groupMarker);
  // The item under the pointer within the pick tolerance, or null.
  virtual ObjectClass* HitTest(double x, double y, PointClass*& point);
  // No active tool, status " *OK* ", the cursor refreshed.
  virtual void Done();
  virtual void ReportUnselected();
  virtual void ReportSelected();
  // A point found inside the selection window; true stops the object's points.
  virtual bool WindowHit(ObjectClass* object, PointClass* point);
  // The filter test.
  virtual bool Admits(ObjectClass* object, PointClass* point);
  // Object tools: the picked objects, oldest first (they stay in the drawing);
  // point tools: none.
  virtual std::vector<ObjectClass*> SelectedObjects();
  // Hit test, then pick or unpick what was hit.
  virtual void Click(double x, double y);
  // Picks the first object of that name (with a point name, its first point of that
  // name) as a click would; false when nothing matched.
  virtual bool SelectByName(const AnsiString& objectName, const AnsiString& pointName);
  // Picks by the start positions the recorder numbered (point number -1: the object
  // itself) as a click would; false when nothing matched.
  virtual bool SelectByStartPosition(int objectNumber, int pointNumber);
  // Picks or unpicks a given item as a click would; nothing for a null object.
  virtual void SelectItem(ObjectClass* object, PointClass* point);
  // Whole-group lock test handed to ObjectClass::IsSelectable.
  virtual bool GroupLockTest();
  // Prints the kind's short prompt as a prompt line.
  virtual void ShowPrompt();
  // The kind's long prompt ("" for none).
  virtual AnsiString LongPrompt();
  // The points of the object that 'A' and the window pick from: its outline
  // points; the plaid kinds pick its plaid points.
  virtual const InternalList<PointClass>& PickablePoints(ObjectClass* object);
  // The help topic of selecting, the same for every kind.
  int Code() const { return kSelectionHelpTopic; }
  static constexpr int kSelectionHelpTopic = 12;
  // Chooses the kind's icon page.
  virtual void ActivatePicking();
  // Adds an item (no test for doubles, none of a withheld object); 1 when added.
  virtual int Select(ObjectClass* object, bool redraw, PointClass* point, int groupMarker);
  // Unpicks the item when this tool holds it; does nothing when another cooperating
  // tool holds it (unless quiet, which looks past such items); else picks it when
  // admitted. Non-zero when something was done or refused for another tool.
  virtual int Toggle(ObjectClass* object, bool redraw, PointClass* point, int groupMarker,
                     bool quiet);
  // Clears the construction flag of the items' objects and unpicks every item; with
  // destroy the tool then deletes itself.
  virtual void UnselectAll(bool redraw, bool destroy);
  // Deletes the picked items from the drawing, then the tool itself.
  virtual void DeleteSelected();
  // The next item, most recent first; false (and the next call starts again) past
  // the end. Unless raw, an item whose object has a decurved copy is given as the
  // copy and the copy's point at the item point's place (null when none is there).
  virtual bool Next(ObjectClass*& object, PointClass*& point, bool raw);
  // Drops an unfinished iteration, so that the next Next starts at the front.
  virtual void ResetIteration();
  virtual bool IsPointTool();
  // Draws the highlight of every item again.
  virtual void RedrawHighlights();
  // The tool's input state machine: a pointer move, a click or a key (0 for none).
  virtual void OnInput(double x, double y, char key);
  // Esc or the right button: cancels a window, else finishes or pops up the menu.
  virtual void OnRightButton(bool quickMenu);
  // No active tool, the running command's icon page; the step goes on.
  virtual void Finish();
  // Takes over a selection handed in by a macro (nothing when this tool has items).
  virtual void Preselect(const SelectItems& items);
  // Appends the drawing's objects the tool holds on to: its items' objects and the
  // sources of its working copies (doubles possible).
  virtual void AddHeldObjects(std::vector<const ObjectClass*>& objects) const;

  // ---- Other operations --------------------------------------------------------------
  bool HasSelection() const { return !Items.empty(); }
  // Whether the object is one of the Withheld ones.
  bool Withholds(const ObjectClass* object) const;
  // What a hit test or a window may find: ObjectClass::IsSelectable and not withheld.
  bool Pickable(const ObjectClass* object, bool groupTest) const;
  // Sets (or with clear, clears) the construction flag on the items' objects.
  void MarkSelectedObjects(bool clear);
  // One working copy per distinct object among the items, replacing any former list.
  void MakeDecurvedCopies();
  // The chooser's highlight of candidate n (from 1), and its removal.
  void HighlightCandidate(int n);
  void ClearCandidateHighlight();
  // Makes the tools cooperate: each lists the command's tools up to itself.
  static void LinkTools(SelectType* first, SelectType* second, SelectType* third);
  // 0, 1 or 2: this tool's place among its cooperating tools.
  int ToolIndex() const;
  // The decurved copy of an object, or null.
  DecurvedObject* CopyOf(const ObjectClass* source) const;

 protected:
  // Whether a cooperating tool holds the item (point tools compare points, object
  // tools objects).
  bool HoldsItem(const SelectType* tool, ObjectClass* object, PointClass* point);
  // The item's position in Items, or -1.
  int FindItem(ObjectClass* object, PointClass* point) const;
  // Takes the item at the position out of Items, keeping a running iteration in step.
  void RemoveItemAt(int index);
  // Status text through the selection service.
  static void Status(const char* text);
  static void Prompt(const char* text);
  // The base iteration; the segment tool walks on from it.
  bool NextItem(::Select& item);
  // The item given as it is, or mapped into its decurved copy.
  void MapToCopy(ObjectClass*& object, PointClass*& point) const;
  // Ends the rubber band: erased, out of the drawing, deleted.
  void EndRubberBand();

 private:
  void WindowInput(double x, double y);
  void PickInWindow();

  int iteration_ = -1;  // the position of Next in Items, -1 when none runs
  ObjectClass* band_ = nullptr;
  PointClass* bandSecond_ = nullptr;
  PointClass* bandThird_ = nullptr;
  double firstX_ = 0.0, firstY_ = 0.0;
  double secondX_ = 0.0, secondY_ = 0.0;
  unsigned savedCandidateFlags_ = 0;
  ObjectClass* candidate_ = nullptr;
};

// The object-kind test that both families apply.
bool AdmitsObjectKind(const ObjectClass* object, FuncOptions filter);
// The command log's name of a FuncSelEnum value ("Point" ... "Object Without
// Group", "None" for 0); "" for any other value.
AnsiString SelectionKindName(int kind);
// The tool's items as a YAML sequence for the command log: point maps (with their
// object's positions and layer, no object name) for point tools, object maps for
// object tools; items of decurved copies are written as the copies.
pYamlStringList SelectionToYaml(SelectType* tool);
