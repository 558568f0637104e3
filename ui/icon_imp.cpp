/*
 * Adapts a toolbar button widget to the abstract icon interface, forwarding hide state,
 * enablement, size, position, accelerator, sort order and command to the button. It also lays out
 * a page of icons: disabled or hidden ones are made invisible, and the rest are sorted by sort
 * order, then placed left to right in rows that wrap at the pane width.
 */
#include "ui/icon_imp.h"

#include <algorithm>
#include <vector>

#include "ui/ves_button_widget.h"

void IconImp::Show() { Button->Hide = false; }
void IconImp::Hide() { Button->Hide = true; }
bool IconImp::IsHidden() { return Button->Hide; }
bool IconImp::IsEnabled() { return Button->isEnabled(); }
void IconImp::SetVisible(bool visible) { Button->setVisible(visible); }
int IconImp::Width() { return Button->width(); }
int IconImp::Height() { return Button->height(); }
void IconImp::SetLeft(int left) { Button->move(left, Button->y()); }
void IconImp::SetTop(int top) { Button->move(Button->x(), top); }
char IconImp::AccelKey() { return Button->TVesButton::AccelKey; }
int IconImp::SortOrder() { return Button->TVesButton::SortOrder; }
AnsiString IconImp::CommandName() { return Button->Command; }

namespace {

// One record of the layout list.
struct ButtonSortType {
  AnsiString Command;
  int SortOrder;
  AbstractIcon* Icon;
};

}  // namespace

void LayoutIcons(const IconListType& page, int paneWidth) {
  std::vector<ButtonSortType> sorted;
  for (AbstractIcon* icon : page.Icons()) {
    if (!icon->IsEnabled() || icon->IsHidden()) {
      icon->SetVisible(false);
      continue;
    }
    icon->SetVisible(true);
    const ButtonSortType record{icon->CommandName(), icon->SortOrder(), icon};
    // Before the first record of an equal or larger order.
    auto at = std::find_if(sorted.begin(), sorted.end(), [&record](const ButtonSortType& r) {
      return r.SortOrder >= record.SortOrder;
    });
    // Inserting before the first equal-or-larger order reverses ties, so icons B then C, both of
    // order 2, end up as C, B.
    sorted.insert(at, record);
  }
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  int right = 0;
  for (const ButtonSortType& record : sorted) {
    AbstractIcon* icon = record.Icon;
    const int width = icon->Width();
    right += width;
    // An icon that would pass the right edge starts a new row, below the tallest icon of the row
    // before. An icon wider than the pane still sits alone at x 0.
    if (right > paneWidth) {
      y += rowHeight;
      x = 0;
      rowHeight = 0;
      right = width;
    }
    icon->SetLeft(x);
    icon->SetTop(y);
    x = right;
    rowHeight = std::max(rowHeight, icon->Height());
  }
}
