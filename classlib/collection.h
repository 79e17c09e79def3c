// The container protocol (Collection), the growable array of object pointers (Vector), the
// iterator over any container (CollectionIterator) and the hashed containers Bag, Set and
// Dictionary, with the set algebra. Containers hold pointers to Objects, compare them only by the
// library's equality (ObjectsEqual) and never delete their elements unless a Vector is built
// owning them. An empty slot holds theUndefined; a null pointer is treated as an empty slot and
// adding a null pointer stores nothing.
#pragma once

#include <cstdint>

#include "classlib/object.h"

class Collection : public Object {
 public:
  virtual void grow(uint32_t n) = 0;
  virtual int isEmpty() const = 0;
  virtual int includes(const Object& x) const = 0;
  virtual uint32_t capacity() const = 0;
  virtual uint32_t size() const = 0;
  virtual uint32_t occurrencesOf(const Object& x) const = 0;
  virtual int32_t firstIndex() const = 0;
  // The element at index i; theUndefined for a negative i.
  virtual Object* at(int32_t i) const = 0;
  virtual int32_t nextIndex(int32_t i) const = 0;
};

class IndexedCollection : public Collection {
 public:
  // The element at index i, range-checked (a bad index ends the program).
  virtual Object* elementAt(uint32_t i) const = 0;
};

class Vector : public IndexedCollection {
 public:
  // A size of 0 writes "Vector of size zero" and ends the program.
  explicit Vector(uint32_t size, int ownsElements = 0);
  // Copies share the element pointers; a copy never owns its elements.
  Vector(const Vector& other);
  Vector& operator=(const Vector& other);
  ~Vector() override;

  // Slot i for reading and writing; an index at or past the capacity writes
  // "Vector index (i) outwith permissible range (capacity)" and ends the program.
  Object*& slot(uint32_t i) const;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  int less(const Object& other) const override;

  void grow(uint32_t n) override;
  int isEmpty() const override;
  int includes(const Object& x) const override;
  uint32_t capacity() const override { return cap; }
  uint32_t size() const override;
  uint32_t occurrencesOf(const Object& x) const override;
  int32_t firstIndex() const override;
  Object* at(int32_t i) const override;
  int32_t nextIndex(int32_t i) const override;
  Object* elementAt(uint32_t i) const override;

  int ownsElements() const { return owns; }

 private:
  int32_t firstFrom(uint32_t j) const;  // lowest index from j on holding an element, or -1
  // Frees the array (not its elements) and takes `fresh` of `capacity` slots in its place.
  void replaceArray(Object** fresh, uint32_t capacity);

  Object** array;
  uint32_t cap;
  int owns;
};

class HashedCollection : public Collection {
 public:
  virtual void add(Object* x) = 0;
  virtual void remove(const Object& x) = 0;
};

class Bag : public HashedCollection {
 public:
  Bag();
  Bag(const Bag& other);
  Bag& operator=(const Bag& other);
  ~Bag() override = default;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  // Contained in or equal to `other`; the argument must be a Bag itself (not a Set or Dictionary).
  int less(const Object& other) const override;

  void grow(uint32_t n) override;
  int isEmpty() const override { return count == 0; }
  int includes(const Object& x) const override;
  uint32_t capacity() const override { return table.capacity(); }
  uint32_t size() const override { return count; }
  uint32_t occurrencesOf(const Object& x) const override;
  int32_t firstIndex() const override;
  Object* at(int32_t i) const override;
  int32_t nextIndex(int32_t i) const override;
  // Stores x even when an equal element is present.
  void add(Object* x) override;
  // Takes out (without deleting) the first element equal to x on its probe path.
  void remove(const Object& x) override;

 protected:
  uint32_t homeSlot(const Object& x) const { return x.hash() % table.capacity(); }
  uint32_t nextSlot(uint32_t i) const { return i + 1 == table.capacity() ? 0 : i + 1; }
  // Doubles the table when it has reached three quarters; answers x's home slot afterwards.
  uint32_t makeRoomFor(const Object& x);
  // Stores x unless an equal element is present; 1 when stored.
  int addUnique(Object* x);

  Vector table;
  uint32_t count;
};

class Set : public Bag {
 public:
  Set() = default;
  Set(const Set& other) = default;
  Set& operator=(const Set& other);
  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  // Stores nothing when an equal element is present.
  void add(Object* x) override;
};

class Dictionary : public Set {
 public:
  Dictionary() = default;
  Dictionary(const Dictionary& other) = default;
  Dictionary& operator=(const Dictionary& other);
  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;

  // Stores a new Association (key, value) unless one with an equal key is present; then the old
  // pair stays and the new one is freed again. 1 when stored. Key and value stay the caller's.
  int atPut(Object* key, Object* value);
  // The stored Association whose key equals `key`, or theUndefined.
  Object* associationAt(const Object& key) const;
  // The value stored under `key`, or theUndefined.
  Object* at(const Object& key) const;
  using Bag::at;
  // The key of the first association (in slot order) whose value equals `value`, or theUndefined.
  Object* keyAtValue(const Object& value) const;
};

class CollectionIterator {
 public:
  explicit CollectionIterator(const Collection& c) : collection(&c), index(c.firstIndex()) {}
  virtual ~CollectionIterator() = default;
  virtual int done() const { return index < 0; }
  virtual Object* current() const { return collection->at(index); }
  virtual int32_t advance() { return index = collection->nextIndex(index); }

 private:
  const Collection* collection;
  int32_t index;
};

// Set algebra over any containers; the results are Sets of 32 slots to begin with.
Set setUnion(const Set& a, const Collection& b);
Set setIntersection(const Collection& a, const Collection& b);
Set setDifference(const Collection& a, const Collection& b);
int isSubsetOf(const Collection& a, const Collection& b);
