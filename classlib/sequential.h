// The ordered containers: SequentialCollection (abstract), OrderedCollection (elements in
// insertion positions inside a growable Vector) and List (a doubly linked ring of nodes behind a
// sentinel), with ListIterator, the walker of a List. Values are never deleted by the containers
// (an OrderedCollection whose table owns its elements excepted).
#pragma once

#include <cstdint>

#include "classlib/collection.h"

class SequentialCollection : public IndexedCollection {
 public:
  SequentialCollection(uint32_t capacity, int ownsElements) : table(capacity, ownsElements), count(0) {}
  SequentialCollection(const SequentialCollection& other) : IndexedCollection(other), table(other.table), count(other.count) {}
  SequentialCollection& operator=(const SequentialCollection& other);

  // Declared, but no object answers it: isA stays pure.
  static ClassDescriptor classDescriptor;
  uint32_t hash() const override { return table.hash(); }
  int less(const Object& other) const override;

  void grow(uint32_t n) override { table.grow(n); }
  int isEmpty() const override { return count == 0; }
  int includes(const Object& x) const override { return table.includes(x); }
  uint32_t capacity() const override { return table.capacity(); }
  uint32_t size() const override { return count; }
  uint32_t occurrencesOf(const Object& x) const override { return table.occurrencesOf(x); }
  int32_t firstIndex() const override;
  Object* at(int32_t i) const override;
  int32_t nextIndex(int32_t i) const override;
  // Range-checked against the table's capacity, not against the count.
  Object* elementAt(uint32_t i) const override;

  virtual void add(Object* x) = 0;
  // Takes out (without deleting) the first element equal to x.
  virtual void remove(const Object& x);

 protected:
  Vector table;
  uint32_t count;
};

class OrderedCollection : public SequentialCollection {
 public:
  // A capacity of 0 ends the program with "Vector of size zero".
  explicit OrderedCollection(uint32_t capacity = 32, int ownsElements = 0)
      : SequentialCollection(capacity, ownsElements) {}
  OrderedCollection(const OrderedCollection& other) : SequentialCollection(other) {}
  OrderedCollection& operator=(const OrderedCollection& other);

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  int less(const Object& other) const override;

  void add(Object* x) override { addLast(x); }
  // The insertions answer 1 when x was stored. A missing reference object or an index at or past
  // the count ends the program with the OrderedCollection's message; null x stores nothing.
  virtual int addafter(const Object& object, Object* x);
  virtual int addafter(uint32_t index, Object* x);
  virtual int addbefore(const Object& object, Object* x);
  virtual int addbefore(uint32_t index, Object* x);
  virtual int addFirst(Object* x);
  virtual int addLast(Object* x);

  void removeFirst();
  void removeLast();

 protected:
  int32_t indexOf(const Object& x) const;  // lowest index below count equal to x, or -1
  void growWhenFull();
  void openAt(uint32_t index);             // moves index..count-1 up by one
};

class List : public OrderedCollection {
  struct Node {
    Object* value;
    Node* prev;
    Node* next;
  };

 public:
  explicit List(int ownsElements = 0);
  List(const List& other);
  List& operator=(const List& other);
  ~List() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  int less(const Object& other) const override;

  void grow(uint32_t n) override {}
  int includes(const Object& x) const override;
  uint32_t capacity() const override { return count; }
  uint32_t occurrencesOf(const Object& x) const override;
  // The index walk visits the nodes in order: indices 0 to count - 1.
  int32_t firstIndex() const override;
  Object* at(int32_t i) const override;
  int32_t nextIndex(int32_t i) const override;
  // theUndefined when i is at or past the count.
  Object* elementAt(uint32_t i) const override;

  // x becomes the first node.
  void add(Object* x) override { addFirst(x); }
  void remove(const Object& x) override;
  // Bad requests (no such object, index at or past the count) are ignored and answer 0.
  int addafter(const Object& object, Object* x) override;
  int addafter(uint32_t index, Object* x) override;
  int addbefore(const Object& object, Object* x) override;
  int addbefore(uint32_t index, Object* x) override;
  int addFirst(Object* x) override;
  int addLast(Object* x) override;

  Object* first() const { return count ? sentinel->next->value : &theUndefined; }
  void removeFirst();
  void removeLast();

 private:
  friend class ListIterator;
  Node* nodeAt(uint32_t i) const;
  Node* find(const Object& x) const;
  void linkAfter(Node* n, Object* x);
  void unlink(Node* n);
  void copyNodes(const List& other);
  void freeNodes();
  // A sentinel linked to itself: the ring of an empty list.
  static Node* newSentinel();

  Node* sentinel;
};

class ListIterator {
 public:
  explicit ListIterator(const List& l) : node(l.sentinel->next), sentinel(l.sentinel) {}
  virtual ~ListIterator() = default;
  virtual int done() const { return node == sentinel; }
  virtual Object* current() const { return node->value; }
  // Moves to the next node; answers the value that was current.
  virtual Object* advance() {
    Object* was = node->value;
    node = node->next;
    return was;
  }

 private:
  const List::Node* node;
  const List::Node* sentinel;
};
