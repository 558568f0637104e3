#pragma once
// The input queue of macros: what a running macro hands the command it runs in place
// of the user's clicks, typed values and selections. The macro thread appends
// records and then asks the user-interface thread to run the command, which takes
// them off the front (and may put one back) while the macro thread waits.
//
// The hand-off normally keeps the two threads apart, but nothing in the queue's
// interface enforces that: a macro that queues while a command it started earlier
// still drains would race. Every operation therefore holds the queue's lock, and
// records go in and out whole (no reference into the queue is ever handed out).
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/ansi_string.h"

class SelectType;

enum PassKind : int {
  PassValue = 0,      // a typed number, in X
  PassPoint = 1,      // a point (X, Y)
  PassUserInput = 2,  // the user gives this step's input
  PassSelection = 5,  // a selection for a selection step
};

// One queued input. Macros leave the text empty.
struct PassToFuncType {
  double X = 0.0;  // the value, or x
  double Y = 0.0;
  AnsiString Text{};
  SelectType* Selection = nullptr;  // the tool whose items a selection step takes over
  int Kind = PassValue;
};

// First in, first out; safe to use from both threads.
class PassQueue {
 public:
  PassQueue() = default;
  PassQueue(const PassQueue&) = delete;
  PassQueue& operator=(const PassQueue&) = delete;

  void PushBack(PassToFuncType record);
  // Puts a record that was taken back in front of the others.
  void PushFront(PassToFuncType record);
  // The first record, removed; nothing when the queue is empty.
  std::optional<PassToFuncType> TakeFront();
  bool Empty() const;
  std::size_t Size() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<PassToFuncType> records_;
};

// The one queue of the program; emptied only by its consumers (and Clear).
extern PassQueue MacroInputQueue;
