/*
 * Tests the two list templates with an Item that counts its live instances, so a leak or a double
 * delete shows up as a wrong Item::alive. TIDoubleListImp is checked for front insertion, deletion
 * on Remove when owning, TakeFirst, and a kept count and last item through moves. InternalList is
 * checked for linking through the items themselves, rotation, reversal, splicing, and a long
 * seeded run of random edits compared with a std::vector after every step. Each scope closes
 * before alive is compared to 0, so the lists' destructors must free what they still hold.
 */
#include "model/lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// An item that counts the living instances and links itself for InternalList.
struct Item {
  // The count is static and shared, so a test that expects 0 also depends on earlier tests having
  // freed every item.
  explicit Item(int v) : value(v) { ++alive; }
  ~Item() { --alive; }
  int value;
  static inline int alive = 0;

 private:
  // InternalList reaches these links through this friendship; each item carries its own next,
  // previous and list pointers instead of a separate node.
  template <class>
  friend class ::InternalList;
  Item* next_ = nullptr;
  Item* prev_ = nullptr;
  const InternalList<Item>* list_ = nullptr;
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
    // Add puts 2 and then 1 at the front and Append puts 4 last, giving 1, 2, 4; At(1) is item 2,
    // so 3 goes between 2 and 4.
    owning.InsertAfter(owning.At(1), new Item(3));
    EXPECT_EQ(Values(owning), (std::vector<int>{1, 2, 3, 4}));
    // Previous of null gives the last item, and Previous of the first gives null.
    EXPECT_EQ(owning.Previous(nullptr)->value, 4);
    EXPECT_EQ(owning.Previous(owning.First()), nullptr);
    EXPECT_EQ(owning.Next(owning.At(2))->value, 4);
    EXPECT_EQ(owning.IndexOf(owning.Last()), 3);
    // An owning list deletes on Remove: four live items become three.
    EXPECT_TRUE(owning.Remove(owning.First()));  // deleted
    EXPECT_EQ(Item::alive, 3);
    // TakeFirst hands the item to the caller; it is freed when taken leaves the scope, together
    // with the two still listed.
    std::unique_ptr<Item> taken = owning.TakeFirst();
    EXPECT_EQ(taken->value, 2);
  }
  EXPECT_EQ(Item::alive, 0);

  auto a = std::make_unique<Item>(1);
  auto b = std::make_unique<Item>(2);
  {
    // Built with false, the list only borrows, and a and b keep ownership.
    TIDoubleListImp<Item> borrowing(false);
    borrowing.Add(a.get());
    borrowing.Add(b.get());
    EXPECT_TRUE(borrowing.Remove(a.get()));
    // A second Remove of the same item fails, since it is no longer listed.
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
    // Item 3 becomes first and the items before it move to the end, as std::rotate would do.
    list.RotateToFront(three);
    EXPECT_EQ(Values(list), (std::vector<int>{3, 4, 0, 1, 2}));
    EXPECT_EQ(list.Last()->value, 2);

    list.Reverse();
    EXPECT_EQ(Values(list), (std::vector<int>{2, 1, 0, 4, 3}));
    EXPECT_EQ(list.Last(), three);

    list.LinkBefore(list.First(), new Item(9));
    // LinkBefore with null appends, so 8 goes last while 9 goes first.
    list.LinkBefore(nullptr, new Item(8));
    EXPECT_EQ(Values(list), (std::vector<int>{9, 2, 1, 0, 4, 3, 8}));

    EXPECT_TRUE(list.Delete(list.Last()));
    EXPECT_EQ(list.Last(), three);
    // held owns 9 from here on; Unlink takes it out without deleting it, and a second Unlink
    // reports false.
    std::unique_ptr<Item> held(list.First());
    EXPECT_TRUE(list.Unlink(held.get()));
    EXPECT_FALSE(list.Unlink(held.get()));

    InternalList<Item> other;
    other.Append(new Item(7));
    // Splice moves other's items onto the end and leaves other empty, so 7 ends up last and only
    // this list deletes it.
    list.Splice(other);
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(Values(list), (std::vector<int>{2, 1, 0, 4, 3, 7}));
    EXPECT_EQ(list.Previous(nullptr)->value, 7);
  }
  EXPECT_EQ(Item::alive, 0);
}

// Every answer the list gives in a fixed time must agree with its chain: walking
// forwards and backwards, the count, the ends, membership and positions.
void ExpectListMatches(const InternalList<Item>& list, const std::vector<Item*>& expected) {
  // Walks the chain by iterator; the checks after it use the list's own answers, so a wrong link,
  // count or end pointer shows as a mismatch.
  std::vector<Item*> walked(list.begin(), list.end());
  ASSERT_EQ(walked, expected);
  ASSERT_EQ(list.Count(), expected.size());
  ASSERT_EQ(list.IsEmpty(), expected.empty());
  ASSERT_EQ(list.First(), expected.empty() ? nullptr : expected.front());
  ASSERT_EQ(list.Last(), expected.empty() ? nullptr : expected.back());
  ASSERT_EQ(list.Previous(nullptr), list.Last());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(list.Contains(expected[i]));
    // Contains and Holds must both agree with the chain.
    ASSERT_TRUE(list.Holds(expected[i]));
    ASSERT_EQ(list.IndexOf(expected[i]), static_cast<int>(i));
    ASSERT_EQ(list.At(i), expected[i]);
    ASSERT_EQ(list.Previous(expected[i]), i == 0 ? nullptr : expected[i - 1]);
    ASSERT_EQ(list.Next(expected[i]), i + 1 == expected.size() ? nullptr : expected[i + 1]);
  }
  // One past the end must give null.
  ASSERT_EQ(list.At(expected.size()), nullptr);
}

// Drives two lists through a long seeded mix of every edit and compares them after
// each step with a plain vector doing the same.
TEST(ListsTest, InternalListKeepsCountEndsAndLinksThroughEveryEdit) {
  {
    InternalList<Item> lists[2];
    std::vector<Item*> models[2];
    // Unlinked items are owned here, so any never put back are freed at the end and alive still
    // reaches 0.
    std::vector<std::unique_ptr<Item>> unlinked;
    std::uint32_t seed = 12345;
    auto random = [&seed](std::size_t n) {
      // A linear congruential step from a fixed seed, so every run repeats the same edits; the low
      // 8 bits are shifted away, and n of 0 returns 0 instead of taking a modulo by zero.
      seed = seed * 1664525u + 1013904223u;
      return n == 0 ? 0 : static_cast<std::size_t>(seed >> 8) % n;
    };
    int value = 0;
    for (int step = 0; step < 3000; ++step) {
      const int which = static_cast<int>(random(2));
      InternalList<Item>& list = lists[which];
      std::vector<Item*>& model = models[which];
      InternalList<Item>& other = lists[1 - which];
      std::vector<Item*>& otherModel = models[1 - which];
      // A listed item (or null for an empty list) and a position.
      const std::size_t at = random(model.size());
      // With an empty list item is null, and ops that need an item fall through the else-if chain:
      // ops 52 to 73 then all become TakeFirst on an empty list, which must return null.
      Item* item = model.empty() ? nullptr : model[at];
      const std::size_t op = random(100);
      SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op));
      if (op < 20) {
        list.Append(new Item(++value));
        model.push_back(list.Last());
      } else if (op < 28) {
        list.Add(new Item(++value));
        model.insert(model.begin(), list.First());
      } else if (op < 40) {
        auto* fresh = new Item(++value);
        // LinkAfter with null inserts at the front, so the model inserts at begin in that case.
        list.LinkAfter(item, fresh);
        model.insert(item ? model.begin() + static_cast<std::ptrdiff_t>(at) + 1 : model.begin(),
                     fresh);
      } else if (op < 52) {
        auto* fresh = new Item(++value);
        list.LinkBefore(item, fresh);
        // LinkBefore with null appends, matching insertion at the model's end.
        model.insert(item ? model.begin() + static_cast<std::ptrdiff_t>(at) : model.end(), fresh);
      } else if (op < 62 && item) {
        EXPECT_TRUE(list.Unlink(item));
        EXPECT_FALSE(list.Unlink(item));
        EXPECT_FALSE(list.Contains(item));
        EXPECT_FALSE(list.Holds(item));
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        unlinked.emplace_back(item);
      } else if (op < 70 && item) {
        // Delete on the list that does not hold the item must refuse and leave it linked where it
        // is.
        EXPECT_FALSE(other.Delete(item));  // not the other list's: left alone
        EXPECT_TRUE(list.Delete(item));
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
      } else if (op < 74) {
        std::unique_ptr<Item> first = list.TakeFirst();
        EXPECT_EQ(first.get(), model.empty() ? nullptr : model.front());
        if (first) model.erase(model.begin());
      } else if (op < 78 && item) {
        list.RotateToFront(item);
        // The item at index at becomes first, as std::rotate with that middle.
        std::rotate(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(at), model.end());
      } else if (op < 82) {
        list.Reverse();
        std::reverse(model.begin(), model.end());
      } else if (op < 85) {
        list.Splice(other);
        // Splice appends the other list's items in order and empties it, so both models are
        // updated.
        model.insert(model.end(), otherModel.begin(), otherModel.end());
        otherModel.clear();
      } else if (op < 87) {
        InternalList<Item> moved(std::move(list));
        // The moved-from list must read as empty; it then takes the items back by move assignment.
        ExpectListMatches(list, {});
        ExpectListMatches(moved, model);
        list = std::move(moved);
      } else if (op < 88) {
        list.Clear();
        model.clear();
      } else if (!unlinked.empty()) {
        // An item that was taken out goes back in.
        Item* back = unlinked.back().release();
        unlinked.pop_back();
        // Puts back the most recently unlinked item before item, or at the end when the list is
        // empty.
        list.LinkBefore(item, back);
        model.insert(item ? model.begin() + static_cast<std::ptrdiff_t>(at) : model.end(), back);
      }
      ExpectListMatches(lists[0], models[0]);
      ExpectListMatches(lists[1], models[1]);
      // An ASSERT failure inside ExpectListMatches only leaves that helper, so the loop stops here
      // instead of running on a broken list.
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_EQ(Item::alive, 0);
}

TEST(ListsTest, TIDoubleListKeepsItsCountAndLastItem) {
  TIDoubleListImp<Item> list;
  // -1 stands for no last item, so an empty list must report null from Last().
  auto expect = [&list](std::vector<int> values) {
    EXPECT_EQ(Values(list), values);
    EXPECT_EQ(list.Count(), values.size());
    EXPECT_EQ(list.Last() ? list.Last()->value : -1, values.empty() ? -1 : values.back());
  };
  list.Add(new Item(1));
  expect({1});
  list.Append(new Item(3));
  // InsertAfter on the last item appends, so Last() must move on to 4.
  list.InsertAfter(list.Last(), new Item(4));
  list.InsertAfter(list.First(), new Item(2));
  expect({1, 2, 3, 4});
  EXPECT_TRUE(list.Remove(list.Last()));
  expect({1, 2, 3});
  list.Append(new Item(5));
  expect({1, 2, 3, 5});
  // The returned unique_ptr is a discarded temporary, so item 1 is freed at once; Remove(At(1))
  // then removes 3, leaving 2, 5.
  list.TakeFirst();
  EXPECT_TRUE(list.Remove(list.At(1)));
  expect({2, 5});
  TIDoubleListImp<Item> moved(std::move(list));
  moved.Append(new Item(6));
  EXPECT_EQ(moved.Count(), 3u);
  EXPECT_EQ(moved.Last()->value, 6);
  // The moved-from list is assigned back and must show all three items, including the 6 appended
  // after the move.
  list = std::move(moved);
  expect({2, 5, 6});
  // Flush empties the list, which stays usable for the Append after it.
  list.Flush();
  expect({});
  list.Append(new Item(7));
  expect({7});
}

}  // namespace
