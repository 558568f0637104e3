#include "macro/func_list.h"

#include <new>

pGenericVar ParamType::AddValue(int typeCode) {
  if (blockUsed_ < blockSize_) {
    GenericVarType* value = &valueBlock_[blockUsed_++];
    if (blockReused_) {
      value->~GenericVarType();
      new (value) GenericVarType();
    }
    value->Type = typeCode;
    Values.emplace_back(valueBlock_, value);
  } else {
    Values.push_back(MakeGenericVar(typeCode));
  }
  return Values.back();
}

void ParamType::ReserveValues(std::size_t count) {
  Values.reserve(Values.size() + count);
  if (count == 0) return;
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

void FuncListType::Append(const FuncListItem& item) {
  items_.push_back(std::make_unique<FuncListItem>(item));
  firstByName_.try_emplace(item.Name, items_.size() - 1);
}

const FuncListItem* FuncListType::Find(const AnsiString& name) const {
  const auto found = firstByName_.find(name);
  return found == firstByName_.end() ? nullptr : items_[found->second].get();
}

void FuncListType::RemoveByName(const AnsiString& name) {
  const auto found = firstByName_.find(name);
  if (found == firstByName_.end()) return;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(found->second));
  Reindex();
}

void FuncListType::Reindex() {
  firstByName_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i) firstByName_.try_emplace(items_[i]->Name, i);
}

const FuncListItem* FindFunctionInList(const FuncListType& list, const AnsiString& name) {
  return list.Find(name);
}
