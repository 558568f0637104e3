#include "model/lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An item that counts the living instances and links itself for InternalList.
struct Item {
  explicit Item(int v) : value(v) { ++alive; }
  ~Item() { --alive; }
  int value;
  static inline int alive = 0;

 private:
  template <class>
  friend class ::InternalList;
  Item* next_ = nullptr;
};

template <class List>
std::vector<int> Values(const List& list) {
  std::vector<int> values;
  for (Item* item : list) values.push_back(item->value);
  return values;
}

TEST(ListsTest, TIDoubleListAddsAtTheFrontAndOwnsWhenAsked) {
  {
    TIDoubleListImp<Item> owning;
    owning.Add(new Item(2));
    owning.Add(new Item(1));
    owning.Append(new Item(4));
    owning.InsertAfter(owning.At(1), new Item(3));
    EXPECT_EQ(Values(owning), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(owning.Previous(nullptr)->value, 4);
    EXPECT_EQ(owning.Previous(owning.First()), nullptr);
    EXPECT_EQ(owning.Next(owning.At(2))->value, 4);
    EXPECT_EQ(owning.IndexOf(owning.Last()), 3);
    EXPECT_TRUE(owning.Remove(owning.First()));  // deleted
    EXPECT_EQ(Item::alive, 3);
    std::unique_ptr<Item> taken = owning.TakeFirst();
    EXPECT_EQ(taken->value, 2);
  }
  EXPECT_EQ(Item::alive, 0);

  auto a = std::make_unique<Item>(1);
  auto b = std::make_unique<Item>(2);
  {
    TIDoubleListImp<Item> borrowing(false);
    borrowing.Add(a.get());
    borrowing.Add(b.get());
    EXPECT_TRUE(borrowing.Remove(a.get()));
    EXPECT_FALSE(borrowing.Remove(a.get()));
  }
  EXPECT_EQ(Item::alive, 2);  // a non-owning list deletes nothing
}

TEST(ListsTest, InternalListLinksThroughItsItems) {
  {
    InternalList<Item> list;
    for (int v : {1, 2, 3, 4}) list.Append(new Item(v));
    list.Add(new Item(0));
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4}));

    Item* three = list.At(3);
    list.RotateToFront(three);
    EXPECT_EQ(Values(list), (std::vector<int>{3, 4, 0, 1, 2}));
    EXPECT_EQ(list.Last()->value, 2);

    list.Reverse();
    EXPECT_EQ(Values(list), (std::vector<int>{2, 1, 0, 4, 3}));
    EXPECT_EQ(list.Last(), three);

    list.LinkBefore(list.First(), new Item(9));
    list.LinkBefore(nullptr, new Item(8));
    EXPECT_EQ(Values(list), (std::vector<int>{9, 2, 1, 0, 4, 3, 8}));

    EXPECT_TRUE(list.Delete(list.Last()));
    EXPECT_EQ(list.Last(), three);
    std::unique_ptr<Item> held(list.First());
    EXPECT_TRUE(list.Unlink(held.get()));
    EXPECT_FALSE(list.Unlink(held.get()));

    InternalList<Item> other;
    other.Append(new Item(7));
    list.Splice(other);
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(Values(list), (std::vector<int>{2, 1, 0, 4, 3, 7}));
    EXPECT_EQ(list.Previous(nullptr)->value, 7);
  }
  EXPECT_EQ(Item::alive, 0);
}

}  // namespace
