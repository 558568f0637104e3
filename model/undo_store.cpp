#include "model/undo_store.h"

#include "model/drawing.h"
#include "model/memory_give_back.h"
#include "model/symbol.h"

constinit UndoDataClass UndoStore;

UndoDataClass::~UndoDataClass() = default;

void UndoDataClass::EnsureState() {
  if (states_.IsEmpty()) {
    states_.Append(new DrawingData);
    index_ = 0;
  }
}

namespace {

// The points a copy of the drawing makes: those of its objects with their plaid
// points, and those of its symbols' parts.
std::size_t PointsOf(const DrawingData& drawing) {
  std::size_t points = 0;
  auto add = [&points](const InternalList<ObjectClass>& objects) {
    for (const ObjectClass* object : objects)
      points += static_cast<std::size_t>(object->PointCount()) + object->PlaidPoints().Count();
  };
  add(drawing.Objects());
  for (const SymbolClass* symbol : drawing.Symbols) add(symbol->Parts());
  return points;
}

}  // namespace

// Until its history is full (maximum + 2 states) the store takes a copy of the
// current drawing at each command, and a full one takes one more while a command
// runs.
void UndoDataClass::TellDrawingsWent() {
  const int held = static_cast<int>(states_.Count()) + (pending_ ? 1 : 0);
  const std::size_t copies = held < maximum_ + 3 ? static_cast<std::size_t>(maximum_ + 3 - held) : 0;
  const DrawingData* current = index_ >= 0 ? states_.At(static_cast<std::size_t>(index_)) : nullptr;
  MemoryGiveBack::AfterDrawingsWent(copies, current != nullptr ? PointsOf(*current) : 0);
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
  TellDrawingsWent();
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
  TellDrawingsWent();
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
  TellDrawingsWent();
}

void UndoDataClass::Reset() {
  pending_.reset();
  states_.Flush(true);
  index_ = 0;
  override_ = nullptr;
  maximum_ = 9;
  TellDrawingsWent();
}
