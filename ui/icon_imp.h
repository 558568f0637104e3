#pragma once
// IconImp: one tool button as the core's icon pages see it. A button on several
// pages has one IconImp on each; the page owns the IconImp, the main window the
// button. The button's hide flag lives on the button, so all its icons agree.
#include "core/abstract_icon.h"

class QToolButton;

class IconImp : public AbstractIcon {
 public:
  explicit IconImp(QToolButton* button) : button_(button) {}

  // Clears the hide flag.
  void Show() override;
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

  QToolButton* Button() const { return button_; }

 private:
  QToolButton* button_;
};
