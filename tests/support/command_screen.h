#pragma once
// What every headless command test sets up beside the core's fake services: a fresh
// undo store and input queue and a recording screen renderer, all put back when the
// test ends. Declare it after the CoreServices guard.
#include <memory>

#include "core/macro_input.h"
#include "model/graphics.h"
#include "model/undo_store.h"
#include "tests/support/recording_graphics.h"

namespace testsupport {

class CommandScreen {
 public:
  CommandScreen() {
    UndoStore.Reset();
    MacroInputQueue.Clear();
    auto renderer = std::make_unique<RecordingGraphics>();
    screen = renderer.get();
    SetScreenGraphics(std::move(renderer));
  }
  ~CommandScreen() {
    MacroInputQueue.Clear();
    SetScreenGraphics(nullptr);
    UndoStore.Reset();
  }
  CommandScreen(const CommandScreen&) = delete;
  CommandScreen& operator=(const CommandScreen&) = delete;

  RecordingGraphics* screen = nullptr;
};

}  // namespace testsupport
