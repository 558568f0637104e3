#pragma once
// Groups of objects. Objects refer to a group by its id; the drawing's group table
// names the groups.
#include <memory>
#include <vector>

#include "model/arrow_point.h"

class GroupClass : public NameType {
 public:
  GroupClass() = default;
  GroupClass(int groupId, const AnsiString& name) : NameType(name), id(groupId) {}

  int id = 0;  // from 1
};

using pGroupClass = std::shared_ptr<GroupClass>;

// The drawing's group table: entries held by shared pointers, in table order.
class GroupListType {
 public:
  using const_iterator = std::vector<pGroupClass>::const_iterator;
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  bool IsEmpty() const { return entries_.empty(); }
  std::size_t Count() const { return entries_.size(); }
  const pGroupClass& At(std::size_t index) const { return entries_[index]; }

  // Puts the entry at the front of the table.
  void AddFront(pGroupClass group);
  // Puts the entry at the end of the table.
  void Append(pGroupClass group);
  // The first entry with that id, null when none.
  GroupClass* Find(int id) const;
  // Position of the first entry with that id, -1 when none.
  int IndexOf(int id) const;
  // Removes every entry for which the predicate is true.
  template <class Pred>
  void RemoveIf(Pred pred) {
    std::erase_if(entries_, [&](const pGroupClass& g) { return pred(*g); });
  }
  // Releases every entry.
  void Clear() { entries_.clear(); }

 private:
  std::vector<pGroupClass> entries_;
};
