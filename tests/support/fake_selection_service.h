#pragma once
// A selection service for tests. It does what the window-system service does
// without a screen: the active tool is the system object's, the view scale is the
// system object's, the "Which object" chooser runs through the dialog service, and
// status and prompt texts go to the prompt pane (not while a macro runs), icon pages
// and cursor refreshes reach the system object. What it would draw or pop up is
// recorded.
#include <deque>
#include <string>
#include <vector>

#include "core/select_interface.h"

namespace testsupport {

class FakeSelectionService : public SelectIterface {
 public:
  struct Drawn {
    std::string what;  // "PointMarks" or "Highlighted"
    ObjectClass* object = nullptr;
    PointClass* point = nullptr;
    int mode = 0;
  };
  std::vector<Drawn> drawn;
  std::vector<int> iconPages;     // SetSelectionIconPage arguments
  std::vector<std::string> menus;  // "Select", "Segment"
  int cursorRefreshes = 0;
  std::deque<int> yesNoAnswers;    // 1, 0; -1 when empty

  bool ChooseObject(SelectType* tool, SelectList& candidates, ObjectClass*& object,
                    PointClass*& point) override;
  // Recorded, then the page shown through the system object: 0 the objects page
  // (1), 1 the points page (2), 2 the page of a running command (0).
  void SetSelectionIconPage(int pageKind) override;
  int AskYesNo(const AnsiString& text) override;
  void ShowStatus(const AnsiString& text) override;
  void ShowPrompt(const AnsiString& text) override;
  double ViewScale() override;
  void DrawPointMarks(PointClass* point, ObjectClass* object) override {
    drawn.push_back({"PointMarks", object, point, 0});
  }
  void DrawHighlighted(ObjectClass* object, PointClass* point, int mode) override {
    drawn.push_back({"Highlighted", object, point, mode});
  }
  SelectType* ActiveSelection() override;
  void SetActiveSelection(SelectType* tool) override;
  // Counted, then the system object's pointer-move processing runs again.
  void RefreshCursor() override;
  void PopupSelectMenu() override { menus.emplace_back("Select"); }
  void PopupSegmentMenu() override { menus.emplace_back("Segment"); }
};

}  // namespace testsupport
