/*
 * Each override reads or writes one public field, so a test can set an icon's size and enabled
 * state before the icon pane is laid out, then read back where it was placed and whether it was
 * shown or hidden. The command name, sort order and accelerator key are fixed at construction and
 * only read afterwards.
 */
#pragma once
// A tool button of the icon pane for tests: its state is plain fields.
#include "core/abstract_icon.h"

namespace testsupport {

class FakeIcon : public AbstractIcon {
 public:
  FakeIcon(AnsiString command, int sortOrder = 0, char accelKey = 0)
      : command_(std::move(command)), sortOrder_(sortOrder), accelKey_(accelKey) {}

  bool hidden = false;
  bool enabled = true;
  // Written only by SetVisible and separate from hidden, which Show, Hide and IsHidden use; starts
  // false whatever hidden holds.
  bool visible = false;
  // The size Width and Height report until a test changes it.
  int width = 24, height = 24;
  int left = 0, top = 0;

  void Show() override { hidden = false; }
  void Hide() override { hidden = true; }
  bool IsHidden() override { return hidden; }
  bool IsEnabled() override { return enabled; }
  void SetVisible(bool on) override { visible = on; }
  int Width() override { return width; }
  int Height() override { return height; }
  void SetLeft(int x) override { left = x; }
  void SetTop(int y) override { top = y; }
  char AccelKey() override { return accelKey_; }
  int SortOrder() override { return sortOrder_; }
  AnsiString CommandName() override { return command_; }

 private:
  AnsiString command_;
  int sortOrder_;
  char accelKey_;
};

}  // namespace testsupport
