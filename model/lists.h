#pragma once
// The program's own list templates.
//
// TIDoubleListImp<T>: a head pointer and a singly linked chain of nodes, each
// holding one item pointer. Adding an item puts it at the front; searches walk
// from the front. A list made as owning deletes its items when they are removed
// or when the list is flushed or destroyed; a non-owning list never deletes them.
// It keeps its last node and its count, so appending and counting take a fixed
// time.
//
// InternalList<T>: an owning chain linked through the items themselves. Each T
// holds its own links and declares `template <class> friend class InternalList;`:
//   T* next_ = nullptr;                        // the next item, null on the last
//   T* prev_ = nullptr;                        // the item before, null on the first
//   const InternalList<T>* list_ = nullptr;    // the list that holds it, if any
// The list keeps its first and last item and its count. Because every item knows
// its neighbours and its list, counting, appending, asking whether an item is
// held (Holds), finding its neighbours, linking before or after it and unlinking it
// all take a fixed time for a living item; only positions (IndexOf, At) and Contains,
// which may be asked about an item that is gone, walk. Moving a list and splicing
// one behind another walk the items that change hands, to tell them their new list.
// It is the form of an object's point chain, its plaid points, the drawing's object
// list and a symbol's parts. An item belongs to at most one list.
//
// A walk over either list must not remove the item it stands on.
#include <cassert>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>

template <class T>
class TIDoubleListImp {
  struct Node {
    T* item;
    Node* next;
  };

 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T* const&;
    iterator() = default;
    explicit iterator(Node* node) : node_(node) {}
    reference operator*() const { return node_->item; }
    iterator& operator++() {
      node_ = node_->next;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      node_ = node_->next;
      return old;
    }
    bool operator==(const iterator& other) const { return node_ == other.node_; }
    bool operator!=(const iterator& other) const { return node_ != other.node_; }

   private:
    Node* node_ = nullptr;
  };

  constexpr explicit TIDoubleListImp(bool ownsItems = true) : owns_(ownsItems) {}
  ~TIDoubleListImp() { Flush(owns_); }
  TIDoubleListImp(const TIDoubleListImp&) = delete;
  TIDoubleListImp& operator=(const TIDoubleListImp&) = delete;
  TIDoubleListImp(TIDoubleListImp&& other) noexcept
      : head_(std::exchange(other.head_, nullptr)),
        tail_(std::exchange(other.tail_, nullptr)),
        count_(std::exchange(other.count_, 0)),
        owns_(other.owns_) {}
  TIDoubleListImp& operator=(TIDoubleListImp&& other) noexcept {
    if (this != &other) {
      Flush(owns_);
      head_ = std::exchange(other.head_, nullptr);
      tail_ = std::exchange(other.tail_, nullptr);
      count_ = std::exchange(other.count_, 0);
      owns_ = other.owns_;
    }
    return *this;
  }

  bool OwnsItems() const { return owns_; }
  bool IsEmpty() const { return head_ == nullptr; }
  iterator begin() const { return iterator(head_); }
  iterator end() const { return iterator(); }

  // Puts the item at the front of the chain.
  void Add(T* item) {
    head_ = new Node{item, head_};
    if (!tail_) tail_ = head_;
    ++count_;
  }
  void Add(std::unique_ptr<T> item) { Add(item.release()); }

  // Links the item at the end.
  void Append(T* item) {
    Node* node = new Node{item, nullptr};
    if (tail_)
      tail_->next = node;
    else
      head_ = node;
    tail_ = node;
    ++count_;
  }
  void Append(std::unique_ptr<T> item) { Append(item.release()); }

  // Links the item just after `after`; at the end when `after` is not listed.
  void InsertAfter(const T* after, T* item) {
    for (Node* n = head_; n; n = n->next) {
      if (n->item == after) {
        n->next = new Node{item, n->next};
        if (tail_ == n) tail_ = n->next;
        ++count_;
        return;
      }
    }
    Append(item);
  }

  T* First() const { return head_ ? head_->item : nullptr; }
  T* Last() const { return tail_ ? tail_->item : nullptr; }
  std::size_t Count() const { return count_; }
  // The item at a 0-based position; null past the end.
  T* At(std::size_t index) const {
    for (Node* n = head_; n; n = n->next, --index)
      if (index == 0) return n->item;
    return nullptr;
  }
  // 0-based position of the item, -1 when it is not listed.
  int IndexOf(const T* item) const {
    int index = 0;
    for (Node* n = head_; n; n = n->next, ++index)
      if (n->item == item) return index;
    return -1;
  }
  bool Contains(const T* item) const { return IndexOf(item) >= 0; }
  template <class Pred>
  T* FindIf(Pred pred) const {
    for (Node* n = head_; n; n = n->next)
      if (pred(n->item)) return n->item;
    return nullptr;
  }
  // The item after the given one; null at the end or when it is not listed.
  T* Next(const T* item) const {
    for (Node* n = head_; n; n = n->next)
      if (n->item == item) return n->next ? n->next->item : nullptr;
    return nullptr;
  }
  // The item before the given one; for a null item the last item; null for the
  // first item or an item that is not listed.
  T* Previous(const T* item) const {
    Node* prev = nullptr;
    for (Node* n = head_; n; prev = n, n = n->next)
      if (n->item == item) return prev ? prev->item : nullptr;
    return item == nullptr && prev ? prev->item : nullptr;
  }

  // Takes the item's node out of the chain; the item itself stays alive and the
  // caller owns it from now on. False when it is not listed.
  bool Detach(const T* item) {
    Node* prev = nullptr;
    for (Node** link = &head_; *link; prev = *link, link = &(*link)->next) {
      if ((*link)->item == item) {
        Node* node = *link;
        *link = node->next;
        if (tail_ == node) tail_ = prev;
        delete node;
        --count_;
        return true;
      }
    }
    return false;
  }
  // Takes the item out and, in an owning list, deletes it.
  bool Remove(T* item) {
    if (!Detach(item)) return false;
    if (owns_) delete item;
    return true;
  }
  // Takes the first item out; the caller owns it.
  std::unique_ptr<T> TakeFirst() {
    if (!head_) return nullptr;
    T* item = head_->item;
    Detach(item);
    return std::unique_ptr<T>(item);
  }

  // Unlinks every node from the head on and deletes each item when asked.
  void Flush(bool deleteItems) {
    while (head_) {
      Node* node = head_;
      head_ = node->next;
      if (deleteItems) delete node->item;
      delete node;
    }
    tail_ = nullptr;
    count_ = 0;
  }
  void Flush() { Flush(owns_); }

 private:
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  std::size_t count_ = 0;
  bool owns_;
};

template <class T>
class InternalList {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;
    iterator() = default;
    explicit iterator(T* item) : item_(item) {}
    T* operator*() const { return item_; }
    iterator& operator++() {
      item_ = item_->next_;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      item_ = item_->next_;
      return old;
    }
    bool operator==(const iterator& other) const { return item_ == other.item_; }
    bool operator!=(const iterator& other) const { return item_ != other.item_; }

   private:
    T* item_ = nullptr;
  };

  InternalList() = default;
  ~InternalList() { Clear(); }
  InternalList(const InternalList&) = delete;
  InternalList& operator=(const InternalList&) = delete;
  InternalList(InternalList&& other) noexcept { TakeAll(other); }
  InternalList& operator=(InternalList&& other) noexcept {
    if (this != &other) {
      Clear();
      TakeAll(other);
    }
    return *this;
  }

  T* First() const { return first_; }
  T* Last() const { return last_; }
  bool IsEmpty() const { return first_ == nullptr; }
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(); }

  std::size_t Count() const { return count_; }
  // Whether a living item is in this list, in a fixed time: the item is read.
  bool Holds(const T* item) const { return item && item->list_ == this; }
  // Whether the pointer is one of the listed items. It walks the chain and never
  // reads the item, so it may be asked about an item that is gone.
  bool Contains(const T* item) const { return IndexOf(item) >= 0; }
  // 0-based position, -1 when absent; never reads the item.
  int IndexOf(const T* item) const {
    if (!item) return -1;
    int index = 0;
    for (T* p = first_; p; p = p->next_, ++index)
      if (p == item) return index;
    return -1;
  }
  T* At(std::size_t index) const {
    if (index >= count_) return nullptr;
    T* p = first_;
    for (; index > 0; --index) p = p->next_;
    return p;
  }
  // The item after the given one: null for the last item and for an item that is
  // not listed.
  T* Next(const T* item) const { return Holds(item) ? item->next_ : nullptr; }
  // The item before the given one: null for the first item and for an item that
  // is not listed; for a null item, the last item.
  T* Previous(const T* item) const {
    if (!item) return last_;
    return Holds(item) ? item->prev_ : nullptr;
  }

  // Ownership passes to the list. The item must not be in any list.
  void Add(T* item) {
    assert(item->list_ == nullptr);
    Link(nullptr, item, first_);
  }
  void Append(T* item) {
    assert(item->list_ == nullptr);
    Link(last_, item, nullptr);
  }
  // Links the item after `after` (at the front for null; at the end when `after`
  // is not listed).
  void LinkAfter(T* after, T* item) {
    assert(item->list_ == nullptr);
    if (!after) {
      Link(nullptr, item, first_);
      return;
    }
    if (!Holds(after)) after = last_;
    Link(after, item, after ? after->next_ : nullptr);
  }
  // Links the item in front of `before`; at the end when `before` is null or not
  // listed.
  void LinkBefore(T* before, T* item) {
    assert(item->list_ == nullptr);
    if (!Holds(before)) {
      Link(last_, item, nullptr);
      return;
    }
    Link(before->prev_, item, before);
  }

  // Takes the item out without deleting it (the caller owns it again); returns
  // false when it is not listed.
  bool Unlink(T* item) {
    if (!Holds(item)) return false;
    if (item->prev_)
      item->prev_->next_ = item->next_;
    else
      first_ = item->next_;
    if (item->next_)
      item->next_->prev_ = item->prev_;
    else
      last_ = item->prev_;
    item->next_ = nullptr;
    item->prev_ = nullptr;
    item->list_ = nullptr;
    --count_;
    return true;
  }
  // Unlinks and deletes; false when it is not listed (nothing deleted then).
  bool Delete(T* item) {
    if (!Unlink(item)) return false;
    delete item;
    return true;
  }
  std::unique_ptr<T> TakeFirst() {
    T* item = first_;
    if (!item) return nullptr;
    Unlink(item);
    return std::unique_ptr<T>(item);
  }
  // Moves every item of the other list behind this list's items.
  void Splice(InternalList& other) {
    if (other.IsEmpty() || &other == this) return;
    for (T* p = other.first_; p; p = p->next_) p->list_ = this;
    if (last_)
      last_->next_ = other.first_;
    else
      first_ = other.first_;
    other.first_->prev_ = last_;
    last_ = other.last_;
    count_ += other.count_;
    other.first_ = other.last_ = nullptr;
    other.count_ = 0;
  }
  // Makes the chain start at `item` with the items before it moved behind the old
  // last one (a rotation of the ring); nothing when it is not listed.
  void RotateToFront(T* item) {
    if (!Holds(item) || item == first_) return;
    T* prev = item->prev_;
    last_->next_ = first_;
    first_->prev_ = last_;
    first_ = item;
    item->prev_ = nullptr;
    prev->next_ = nullptr;
    last_ = prev;
  }
  // Reverses the order of the chain.
  void Reverse() {
    for (T* p = first_; p;) {
      T* next = p->next_;
      std::swap(p->next_, p->prev_);
      p = next;
    }
    std::swap(first_, last_);
  }
  void Clear() {
    while (first_) {
      T* item = first_;
      first_ = item->next_;
      if (first_)
        first_->prev_ = nullptr;
      else
        last_ = nullptr;
      --count_;
      item->next_ = item->prev_ = nullptr;
      item->list_ = nullptr;
      delete item;
    }
    last_ = nullptr;
    count_ = 0;
  }

 private:
  // Links a free item between two neighbours (either may be null at an end).
  void Link(T* prev, T* item, T* next) {
    item->prev_ = prev;
    item->next_ = next;
    item->list_ = this;
    if (prev)
      prev->next_ = item;
    else
      first_ = item;
    if (next)
      next->prev_ = item;
    else
      last_ = item;
    ++count_;
  }
  // Takes over the other list's items; the list must be empty.
  void TakeAll(InternalList& other) {
    first_ = std::exchange(other.first_, nullptr);
    last_ = std::exchange(other.last_, nullptr);
    count_ = std::exchange(other.count_, 0);
    for (T* p = first_; p; p = p->next_) p->list_ = this;
  }

  T* first_ = nullptr;
  T* last_ = nullptr;
  std::size_t count_ = 0;
};
