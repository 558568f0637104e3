#pragma once
// SelectIterface: everything a selection tool shows, asks or draws goes through
// this one service object, reached through SelectionService. The base answers so
// that the core runs without a user interface (listed per operation); the user
// interface's implementation does the real work.
#include "core/select_item.h"
#include "platform/ansi_string.h"

class ObjectClass;
class PointClass;
class SelectType;

class SelectIterface {
 public:
  SelectIterface() = default;
  virtual ~SelectIterface() = default;
  SelectIterface(const SelectIterface&) = delete;
  SelectIterface& operator=(const SelectIterface&) = delete;

  // The "Which object" chooser over two or more candidates: on a choice, gives its
  // object and point and answers true (the caller frees the list); on cancel,
  // empties the list itself and answers false. Base: the first candidate, true.
  virtual bool ChooseObject(SelectType* tool, SelectList& candidates, ObjectClass*& object,
                            PointClass*& point);
  // 0: the object-selection icon page; 1: the point-selection page; 2: the page of
  // a running command; other values nothing. Base: nothing.
  virtual void SetSelectionIconPage(int pageKind);
  // 1 yes, 0 no. Base: -1.
  virtual int AskYesNo(const AnsiString& text);
  // The text on the prompt pane without a line end; nothing while a macro runs.
  virtual void ShowStatus(const AnsiString& text);
  // The text as a prompt line; nothing while a macro runs.
  virtual void ShowPrompt(const AnsiString& text);
  // Device pixels per inch of the screen view. Base: 1.0.
  virtual double ViewScale();
  // The point's marks on the screen: vertex mark, name, grading arrow.
  virtual void DrawPointMarks(PointClass* point, ObjectClass* object);
  // The object in XOR with the look its highlight flags ask for; with a point only
  // the outline next to it; mode 1 leaves text objects out.
  virtual void DrawHighlighted(ObjectClass* object, PointClass* point, int mode);
  // The system object's active selection tool. Base: none.
  virtual SelectType* ActiveSelection();
  virtual void SetActiveSelection(SelectType* tool);
  // The pointer-move processing again at the last raw pointer position.
  virtual void RefreshCursor();
  // The selecting menus at the snapped pointer.
  virtual void PopupSelectMenu();
  virtual void PopupSegmentMenu();
};

// Menu captions of the two selecting menus, in their order.
inline constexpr const char* kSelectMenuItems[] = {"Help", "Cancel Command",
                                                   "Continue Selecting", "Done Selecting"};
inline constexpr const char* kSegmentMenuItems[] = {"Help", "Continue Selecting",
                                                    "Cancel Command", "First Point Selected"};

// The one selection service; null until the entry function makes it.
extern SelectIterface* SelectionService;
