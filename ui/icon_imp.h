#pragma once
// IconImp: one tool button as the core's icon pages see it. A button on several
// pages has one IconImp on each; the page owns the IconImp, the main window the
// button. The button's hide flag lives on the button, so all its icons agree.
#include "core/abstract_icon.h"

class VesButton;

class IconImp : public AbstractIcon {
 public:
  explicit IconImp(VesButton* button) : Button(button) {}

  // Clear, respectively set, the button's hide flag.
  void Show() override;
  void Hide() override;
  bool IsHidden() override;
  bool IsEnabled() override;
  void SetVisible(bool visible) override;
  int Width() override;
  int Height() override;
  void SetLeft(int left) override;
  void SetTop(int top) override;
  char AccelKey() override;
  int SortOrder() override;
  AnsiString CommandName() override;

  VesButton* const Button;  // not owned
};

// Shows the page's icons that are enabled and not hidden, the others invisible,
// and places the shown ones in rows across a pane of that width, by ascending
// sort order (among equal sort orders the icon later in the page comes first).
// A row ends before the icon that would pass the pane's right edge; the next row
// starts below the tallest icon of the row. An icon wider than the pane gets a row
// of its own. Icons of other pages are not touched.
void LayoutIcons(const IconListType& page, int paneWidth);
