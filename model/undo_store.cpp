#include "model/undo_store.h"

#include "model/drawing.h"

constinit UndoDataClass UndoStore;

UndoDataClass::~UndoDataClass() = default;

void UndoDataClass::EnsureState() {
  if (states_.IsEmpty()) {
    states_.Append(new DrawingData);
    index_ = 0;
  }
}

DrawingData* UndoDataClass::Current() {
  if (override_) return override_;
  EnsureState();
  return State(index_);
}

DrawingData* UndoDataClass::State(int index) {
  EnsureState();
  if (index < 0) return nullptr;
  return states_.At(static_cast<std::size_t>(index));
}

void UndoDataClass::BeginUndoStep(const AnsiString& name) {
  DrawingData* current = Current();
  if (!current) return;
  // A step opened while another is open replaces that one's copy; the store
  // never holds more than one pending copy.
  pending_ = current->Clone();
  pending_->UndoLabel = name;
}

void UndoDataClass::CommitUndoStep() {
  if (!pending_) return;
  EnsureState();
  while (static_cast<int>(states_.Count()) > index_ + 1 && !states_.IsEmpty())
    states_.Remove(states_.Last());
  const int keep = (maximum_ < 0 ? 0 : maximum_) + 1;
  while (static_cast<int>(states_.Count()) > keep) {
    states_.Remove(states_.First());
    --index_;
  }
  std::unique_ptr<DrawingData> edited;
  if (DrawingData* last = states_.Last()) {
    states_.Detach(last);
    edited.reset(last);
  }
  states_.Append(pending_.release());
  if (edited) states_.Append(edited.release());
  ++index_;
  PointClass::GiveFreedMemoryBack(PointClass::DrawingGone::kDropped);
}

void UndoDataClass::CancelUndoStep() {
  if (!pending_) return;
  EnsureState();
  DrawingData* edited = State(index_);
  if (!edited) {
    pending_.reset();
    return;
  }
  states_.InsertAfter(edited, pending_.release());
  states_.Remove(edited);
  PointClass::GiveFreedMemoryBack(PointClass::DrawingGone::kDropped);
}

void UndoDataClass::UndoStep() {
  pending_.reset();
  --index_;
}

void UndoDataClass::RedoStep() {
  pending_.reset();
  ++index_;
}

void UndoDataClass::ClearHistory() {
  EnsureState();
  pending_.reset();
  DrawingData* keep = State(index_);
  if (!keep) keep = states_.Last();
  states_.Detach(keep);
  states_.Flush(true);
  states_.Append(keep);
  index_ = 0;
  PointClass::GiveFreedMemoryBack(PointClass::DrawingGone::kDropped);
}

void UndoDataClass::Reset() {
  pending_.reset();
  states_.Flush(true);
  index_ = 0;
  override_ = nullptr;
  maximum_ = 9;
  PointClass::GiveFreedMemoryBack(PointClass::DrawingGone::kDropped);
}
