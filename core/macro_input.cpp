/*
 * Carries out the macro input queue: every operation holds the queue's lock for its whole body, so
 * records pass whole between the macro thread and the user-interface thread.
 */
#include "core/macro_input.h"

PassQueue MacroInputQueue;

void PassQueue::PushBack(PassToFuncType record) {
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(record));
}

void PassQueue::PushFront(PassToFuncType record) {
  std::lock_guard lock(mutex_);
  records_.push_front(std::move(record));
}

std::optional<PassToFuncType> PassQueue::TakeFront() {
  std::lock_guard lock(mutex_);
  if (records_.empty()) return std::nullopt;
  // The record is moved out before pop_front destroys the queue's element.
  PassToFuncType record = std::move(records_.front());
  records_.pop_front();
  return record;
}

bool PassQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return records_.empty();
}

std::size_t PassQueue::Size() const {
  std::lock_guard lock(mutex_);
  return records_.size();
}

void PassQueue::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}
