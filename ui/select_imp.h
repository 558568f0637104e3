#pragma once
// SelectImp: the selection service over the window system. The selection tools
// ask through it which of several objects under the cursor is meant (the "Which
// object" list), print their prompts and status texts, draw highlights with the
// screen renderer, switch icon pages and pop up the selecting menus.
#include "core/select_interface.h"

class SelectType;

class SelectImp : public SelectIterface {
 public:
  // Lists the candidates by name ("No Name" for an empty one) under "Which object";
  // the candidate under the list cursor is drawn highlighted while the list is open.
  // Cancelling empties the candidate list and answers false.
  bool ChooseObject(SelectType* tool, SelectList& candidates, ObjectClass*& object,
                    PointClass*& point) override;
  // 0 the object-selection page, 1 the point-selection page, 2 the running
  // command's page; other kinds nothing.
  void SetSelectionIconPage(int pageKind) override;
  int AskYesNo(const AnsiString& text) override;
  // Both print nothing while a macro runs.
  void ShowStatus(const AnsiString& text) override;
  void ShowPrompt(const AnsiString& text) override;
  double ViewScale() override;
  void DrawPointMarks(PointClass* point, ObjectClass* object) override;
  // In white with XOR: drawing it twice restores the picture. Mode 1 without a
  // point (a whole object's look as a tool picks or unpicks it) also asks for the
  // drawing area to be painted again, so that the change shows.
  void DrawHighlighted(ObjectClass* object, PointClass* point, int mode) override;
  SelectType* ActiveSelection() override;
  void SetActiveSelection(SelectType* tool) override;
  void RefreshCursor() override;
  void PopupSelectMenu() override;
  void PopupSegmentMenu() override;
};

// The tool whose candidates the "Which object" list shows, while it is open.
extern SelectType* CandidateChooserTool;
