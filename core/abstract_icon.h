#pragma once
// AbstractIcon: one tool button of the icon pane as the core sees it, and
// IconListType, one icon page. The user interface implements the icons; the
// system object's nine pages own them.
#include <cstddef>
#include <vector>

#include "platform/ansi_string.h"

class AbstractIcon {
 public:
  virtual ~AbstractIcon() = default;
  // Clears the button's Hide flag.
  virtual void Show() = 0;
  // Sets it.
  virtual void Hide() = 0;
  virtual bool IsHidden() = 0;
  // Hidden or disabled icons are made invisible by the page layout.
  virtual bool IsEnabled() = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual int Width() = 0;   // pixels
  virtual int Height() = 0;  // pixels
  virtual void SetLeft(int left) = 0;
  virtual void SetTop(int top) = 0;
  // The accelerator (0 none); compared with the typed key upper-cased.
  virtual char AccelKey() = 0;
  // Place on its page; the layout sorts by it.
  virtual int SortOrder() = 0;
  virtual AnsiString CommandName() = 0;
};

// One icon page: its icons in the order they were added. The page owns them.
class IconListType {
 public:
  IconListType() = default;
  ~IconListType() { Clear(true); }
  IconListType(const IconListType&) = delete;
  IconListType& operator=(const IconListType&) = delete;

  void Add(AbstractIcon* icon) { icons_.push_back(icon); }
  std::size_t Count() const { return icons_.size(); }
  AbstractIcon* At(std::size_t index) const {
    return index < icons_.size() ? icons_[index] : nullptr;
  }
  const std::vector<AbstractIcon*>& Icons() const { return icons_; }
  // Empties the page; deletes the icons only when asked.
  void Clear(bool deleteIcons) {
    if (deleteIcons)
      for (AbstractIcon* icon : icons_) delete icon;
    icons_.clear();
  }

 private:
  std::vector<AbstractIcon*> icons_;
};
