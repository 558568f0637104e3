/*
 * Backs the argument pack and the function table. A pack hands out values from one block made by
 * ReserveValues, each value keeping the block alive, and Clear keeps the block for reuse once no
 * value is held. The table keeps items in order, with a linear-probing index of each name's first
 * item that Reindex rebuilds.
 */
#include "macro/func_list.h"

#include <algorithm>
#include <new>

#include "foundation/text_helpers.h"

pGenericVar ParamType::AddValue(int typeCode) { return NewValue(typeCode); }

const pGenericVar& ParamType::NewValue(int typeCode) {
  if (blockUsed_ < blockSize_) {
    GenericVarType* value = &valueBlock_[blockUsed_++];
    // A reused slot still holds its old value, so it is destroyed and made anew to start cleared.
    if (blockReused_) {
      value->GenericVarType::~GenericVarType();
      new (value) GenericVarType();
    }
    value->Type = typeCode;
    // The aliasing pointer owns the block but points at this one value, so the block lives while
    // any of its values is held.
    Values.emplace_back(valueBlock_, value);
  } else {
    Values.push_back(MakeGenericVar(typeCode));
  }
  return Values.back();
}

void ParamType::ReserveValues(std::size_t count) {
  Values.reserve(Values.size() + count);
  if (count == 0) return;
  // A block kept by Clear, none of it handed out yet, big enough and held by nobody else, is used
  // again without a new allocation.
  if (blockReused_ && blockUsed_ == 0 && count <= blockSize_ && valueBlock_.use_count() == 1) return;
  valueBlock_ = std::make_shared<GenericVarType[]>(count);
  blockUsed_ = 0;
  blockSize_ = count;
  blockReused_ = false;
}

void ParamType::Clear() {
  Target.reset();
  DeclType = 0;
  DeclName.clear();
  Phase = 0;
  ArgumentSymbols.clear();
  Values.clear();
  Condition = nullptr;
  Step = nullptr;
  TargetVariable.reset();
  Function = nullptr;
  // Values were cleared just above, so a count of one means no value from the block is held any
  // more.
  if (valueBlock_ && valueBlock_.use_count() == 1) {
    blockReused_ = true;
  } else {
    valueBlock_.reset();
    blockSize_ = 0;
    blockReused_ = false;
  }
  blockUsed_ = 0;
}

AnsiString ParamType::GetArgText(std::size_t i) const { return Values[i]->ToText(); }

pParamType MakeParamType() { return std::make_shared<ParamType>(); }

void FuncListItem::AddParam(int typeCode, const AnsiString& name) {
  Params.push_back(ParamDefType{typeCode, "Parameter_" + name});
}

namespace {

// FNV-1a over the name's characters.
std::size_t NameHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace

std::size_t FuncListType::Slot(std::string_view name) const {
  // The mask needs the power-of-two size; the probe ends because the index stays at most half
  // full.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = NameHash(name) & mask;; i = (i + 1) & mask) {
    const FuncListItem* entry = slots_[i];
    if (entry == nullptr || entry->Name == name) return i;
  }
}

void FuncListType::Append(const FuncListItem& item) {
  items_.push_back(std::make_unique<FuncListItem>(item));
  // A duplicate name counts here too, so growth may come early; Reindex also indexes the new item.
  if (2 * (names_ + 1) > slots_.size()) {
    Reindex();
    return;
  }
  const std::size_t slot = Slot(item.Name);
  if (slots_[slot] != nullptr) return;  // the earlier entry of the name stays the one found
  slots_[slot] = items_.back().get();
  ++names_;
}

const FuncListItem* FuncListType::Find(const AnsiString& name) const { return FindExact(name); }

const FuncListItem* FuncListType::FindExact(std::string_view name) const {
  return slots_.empty() ? nullptr : slots_[Slot(name)];
}

const FuncListItem* FuncListType::FindLowered(std::string_view name) const {
  // Names are mostly written in lower case already: only a letter that
  // lower-casing may change makes a lower-cased copy.
  for (char c : name) {
    if ((c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80) {
      AnsiString lowered(name);
      for (char& d : lowered) d = LowerCaseChar(d);
      return FindExact(lowered);
    }
  }
  return FindExact(name);
}

void FuncListType::RemoveByName(const AnsiString& name) {
  const FuncListItem* found = FindExact(name);
  if (found == nullptr) return;
  items_.erase(std::find_if(items_.begin(), items_.end(),
                            [found](const std::unique_ptr<FuncListItem>& item) { return item.get() == found; }));
  // Emptying the one slot would cut later names' probe chains, and a later entry of the name must
  // now be found.
  Reindex();
}

void FuncListType::Reindex() {
  std::size_t size = 16;
  while (size < 2 * items_.size() + 2) size *= 2;
  slots_.assign(size, nullptr);
  names_ = 0;
  for (const std::unique_ptr<FuncListItem>& item : items_) {
    const std::size_t slot = Slot(item->Name);
    if (slots_[slot] != nullptr) continue;
    slots_[slot] = item.get();
    ++names_;
  }
}

const FuncListItem* FindFunctionInList(const FuncListType& list, const AnsiString& name) {
  return list.Find(name);
}
