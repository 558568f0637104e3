/*
 * Keeps the group table as an ordered list: entries go in at the front or the end, and lookups by
 * id scan from the front, so the first of duplicate ids wins.
 */
#include "model/group.h"

void GroupListType::AddFront(pGroupClass group) { entries_.insert(entries_.begin(), std::move(group)); }

void GroupListType::Append(pGroupClass group) { entries_.push_back(std::move(group)); }

GroupClass* GroupListType::Find(int id) const {
  for (const pGroupClass& g : entries_)
    if (g->id == id) return g.get();
  return nullptr;
}

int GroupListType::IndexOf(int id) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->id == id) return static_cast<int>(i);
  return -1;
}
