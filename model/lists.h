#pragma once
// The program's own list templates.
//
// TIDoubleListImp<T>: a head pointer and a singly linked chain of nodes, each
// holding one item pointer. Adding an item puts it at the front; searches walk
// from the front. A list made as owning deletes its items when they are removed
// or when the list is flushed or destroyed; a non-owning list never deletes them.
//
// InternalList<T>: an owning chain linked through the items themselves (each T
// holds its own `next_` link and declares `template <class> friend class
// InternalList;`). It keeps the first and the last item, so appending is cheap;
// it is the form of an object's point chain, its plaid points, the drawing's
// object list and a symbol's parts. An item belongs to at most one list.
//
// A walk over either list must not remove the item it stands on.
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
      : head_(std::exchange(other.head_, nullptr)), owns_(other.owns_) {}
  TIDoubleListImp& operator=(TIDoubleListImp&& other) noexcept {
    if (this != &other) {
      Flush(owns_);
      head_ = std::exchange(other.head_, nullptr);
      owns_ = other.owns_;
    }
    return *this;
  }

  bool OwnsItems() const { return owns_; }
  bool IsEmpty() const { return head_ == nullptr; }
  iterator begin() const { return iterator(head_); }
  iterator end() const { return iterator(); }

  // Puts the item at the front of the chain.
  void Add(T* item) { head_ = new Node{item, head_}; }
  void Add(std::unique_ptr<T> item) { Add(item.release()); }

  // Walks to the end and links the item there.
  void Append(T* item) {
    Node* node = new Node{item, nullptr};
    if (!head_) {
      head_ = node;
      return;
    }
    Node* last = head_;
    while (last->next) last = last->next;
    last->next = node;
  }
  void Append(std::unique_ptr<T> item) { Append(item.release()); }

  // Links the item just after `after`; at the end when `after` is not listed.
  void InsertAfter(const T* after, T* item) {
    for (Node* n = head_; n; n = n->next) {
      if (n->item == after) {
        n->next = new Node{item, n->next};
        return;
      }
    }
    Append(item);
  }

  T* First() const { return head_ ? head_->item : nullptr; }
  T* Last() const {
    Node* n = head_;
    if (!n) return nullptr;
    while (n->next) n = n->next;
    return n->item;
  }
  std::size_t Count() const {
    std::size_t count = 0;
    for (Node* n = head_; n; n = n->next) ++count;
    return count;
  }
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
    for (Node** link = &head_; *link; link = &(*link)->next) {
      if ((*link)->item == item) {
        Node* node = *link;
        *link = node->next;
        delete node;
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
  }
  void Flush() { Flush(owns_); }

 private:
  Node* head_ = nullptr;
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
  InternalList(InternalList&& other) noexcept
      : first_(std::exchange(other.first_, nullptr)), last_(std::exchange(other.last_, nullptr)) {}
  InternalList& operator=(InternalList&& other) noexcept {
    if (this != &other) {
      Clear();
      first_ = std::exchange(other.first_, nullptr);
      last_ = std::exchange(other.last_, nullptr);
    }
    return *this;
  }

  T* First() const { return first_; }
  T* Last() const { return last_; }
  bool IsEmpty() const { return first_ == nullptr; }
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(); }

  std::size_t Count() const {
    std::size_t count = 0;
    for (T* p = first_; p; p = p->next_) ++count;
    return count;
  }
  bool Contains(const T* item) const {
    if (!item) return false;
    for (T* p = first_; p; p = p->next_)
      if (p == item) return true;
    return false;
  }
  // 0-based position, -1 when absent.
  int IndexOf(const T* item) const {
    int index = 0;
    for (T* p = first_; p; p = p->next_, ++index)
      if (p == item) return index;
    return -1;
  }
  T* At(std::size_t index) const {
    for (T* p = first_; p; p = p->next_, --index)
      if (index == 0) return p;
    return nullptr;
  }
  // The item before the given one: null for the first item and for an item that
  // is not listed; for a null item, the last item.
  T* Previous(const T* item) const {
    if (!item) return last_;
    T* prev = nullptr;
    for (T* p = first_; p; prev = p, p = p->next_)
      if (p == item) return prev;
    return nullptr;
  }

  // Ownership passes to the list. The item must not be in any list.
  void Add(T* item) {
    item->next_ = first_;
    first_ = item;
    if (!last_) last_ = item;
  }
  void Append(T* item) {
    item->next_ = nullptr;
    if (last_)
      last_->next_ = item;
    else
      first_ = item;
    last_ = item;
  }
  // Links the item after `after`, which must be listed (null: at the front).
  void LinkAfter(T* after, T* item) {
    if (!after) {
      Add(item);
      return;
    }
    item->next_ = after->next_;
    after->next_ = item;
    if (last_ == after) last_ = item;
  }
  // Links the item in front of `before`; at the end when `before` is null or not
  // listed.
  void LinkBefore(T* before, T* item) {
    if (before && before == first_) {
      Add(item);
      return;
    }
    T* prev = before ? Previous(before) : nullptr;
    if (prev)
      LinkAfter(prev, item);
    else
      Append(item);
  }

  // Takes the item out without deleting it (the caller owns it again); returns
  // false when it is not listed.
  bool Unlink(T* item) {
    if (!item) return false;
    T* prev = nullptr;
    for (T* p = first_; p; prev = p, p = p->next_) {
      if (p != item) continue;
      if (prev)
        prev->next_ = p->next_;
      else
        first_ = p->next_;
      if (last_ == p) last_ = prev;
      p->next_ = nullptr;
      return true;
    }
    return false;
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
    first_ = item->next_;
    if (!first_) last_ = nullptr;
    item->next_ = nullptr;
    return std::unique_ptr<T>(item);
  }
  // Moves every item of the other list behind this list's items.
  void Splice(InternalList& other) {
    if (other.IsEmpty()) return;
    if (last_)
      last_->next_ = other.first_;
    else
      first_ = other.first_;
    last_ = other.last_;
    other.first_ = other.last_ = nullptr;
  }
  // Makes the chain start at `item` with the items before it moved behind the old
  // last one (a rotation of the ring); nothing when it is not listed.
  void RotateToFront(T* item) {
    if (!item || item == first_ || !Contains(item)) return;
    T* prev = Previous(item);
    last_->next_ = first_;
    first_ = item;
    prev->next_ = nullptr;
    last_ = prev;
  }
  // Reverses the order of the chain.
  void Reverse() {
    T* prev = nullptr;
    T* p = first_;
    last_ = first_;
    while (p) {
      T* next = p->next_;
      p->next_ = prev;
      prev = p;
      p = next;
    }
    first_ = prev;
  }
  void Clear() {
    while (first_) {
      T* item = first_;
      first_ = item->next_;
      delete item;
    }
    last_ = nullptr;
  }

 private:
  T* first_ = nullptr;
  T* last_ = nullptr;
};
