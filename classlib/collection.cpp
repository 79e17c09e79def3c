// Vector, Bag, Set and Dictionary, their iterator and set algebra, on the library's equality.
#include "classlib/collection.h"

#include "classlib/values.h"

namespace {
// A slot may hold a null pointer. Mapping it to theUndefined lets Vector::less compare by
// reference without a null test.
const Object& Content(const Object* p) { return p ? *p : theUndefined; }
}  // namespace

// ---- Vector -------------------------------------------------------------------------------------

ClassDescriptor Vector::classDescriptor("Vector");

// Slots start at theUndefined, the mark of an empty slot that the hashed collections probe for as
// the end of a run.
Vector::Vector(uint32_t size, int ownsElements) : array(nullptr), cap(size), owns(ownsElements ? 1 : 0) {
  if (size == 0) {
    ClassLibWrite("Vector of size zero\n");
    ClassLibEnd(1);
  }
  array = new Object*[size];
  for (uint32_t i = 0; i < size; ++i) array[i] = &theUndefined;
}

// The copy shares the element pointers and never owns them, so the elements are not deleted a
// second time when the copy goes.
Vector::Vector(const Vector& other) : array(new Object*[other.cap]), cap(other.cap), owns(0) {
  for (uint32_t i = 0; i < cap; ++i) array[i] = other.array[i];
}

Vector& Vector::operator=(const Vector& other) {
  if (this == &other) return *this;
  // The new array is filled before the old one is freed, so a failed allocation leaves this vector
  // as it was.
  Object** fresh = new Object*[other.cap];
  for (uint32_t i = 0; i < other.cap; ++i) fresh[i] = other.array[i];
  replaceArray(fresh, other.cap);
  owns = 0;
  return *this;
}

// Elements are deleted while the array is still there. Empty slots are skipped because
// theUndefined is one shared object. An owning vector must not hold the same object in two slots.
Vector::~Vector() {
  if (owns) {
    for (uint32_t i = 0; i < cap; ++i)
      if (!IsUndefined(array[i])) delete array[i];
  }
  replaceArray(nullptr, 0);
}

// Takes over the fresh array and frees the old one, but not the objects it points to; that is what
// lets grow and assignment carry elements across.
void Vector::replaceArray(Object** fresh, uint32_t capacity) {
  delete[] array;
  array = fresh;
  cap = capacity;
}

// Returns a reference to the pointer itself, even from a const vector, so the hashed collections
// can both read and overwrite a slot through it.
Object*& Vector::slot(uint32_t i) const {
  if (i >= cap) {
    ClassLibWrite("Vector index (");
    ClassLibWriteUnsigned(i);
    ClassLibWrite(") outwith permissible range (");
    ClassLibWriteUnsigned(cap);
    ClassLibWrite(")\n");
    ClassLibEnd(1);
  }
  return array[i];
}

const ClassDescriptor& Vector::isA() const { return classDescriptor; }

// XOR makes the result independent of order and of empty slots, so growing keeps it unchanged. Two
// elements of equal hash cancel each other.
uint32_t Vector::hash() const {
  uint32_t h = 0;
  for (uint32_t i = 0; i < cap; ++i)
    if (!IsUndefined(array[i])) h ^= array[i]->hash();
  return h;
}

// Dictionary order, slot by slot over the capacity: the first pair that differs decides. With
// equal leading slots the shorter vector is less, so (1, 2) comes before (1, 2, 3), and equal
// vectors give 0.
int Vector::less(const Object& other) const {
  if (&other.isA() != &classDescriptor) {
    ClassLibReportArgumentType("Vector::less -- argument type: ", other);
    return 0;
  }
  const Vector& o = static_cast<const Vector&>(other);
  for (uint32_t i = 0; i < cap; ++i) {
    if (i >= o.cap) return 0;
    if (Content(array[i]).less(Content(o.array[i]))) return 1;
    if (Content(o.array[i]).less(Content(array[i]))) return 0;
  }
  return o.cap > cap;
}

// Adds n empty slots at the end; elements keep their index.
void Vector::grow(uint32_t n) {
  if (n == 0) return;
  const uint32_t bigger = cap + n;
  Object** fresh = new Object*[bigger];
  for (uint32_t i = 0; i < cap; ++i) fresh[i] = array[i];
  for (uint32_t i = cap; i < bigger; ++i) fresh[i] = &theUndefined;
  replaceArray(fresh, bigger);
}

int Vector::isEmpty() const { return firstIndex() < 0; }

// Empty slots are not elements: they match nothing, not even theUndefined.
int Vector::includes(const Object& x) const {
  for (uint32_t i = 0; i < cap; ++i)
    if (!IsUndefined(array[i]) && ObjectsEqual(x, *array[i])) return 1;
  return 0;
}

uint32_t Vector::size() const {
  uint32_t n = 0;
  for (uint32_t i = 0; i < cap; ++i)
    if (!IsUndefined(array[i])) ++n;
  return n;
}

uint32_t Vector::occurrencesOf(const Object& x) const {
  uint32_t n = 0;
  for (uint32_t i = 0; i < cap; ++i)
    if (!IsUndefined(array[i]) && ObjectsEqual(x, *array[i])) ++n;
  return n;
}

int32_t Vector::firstIndex() const { return firstFrom(0); }

// Out of range is an ordinary answer here, theUndefined, while elementAt goes through slot and
// reports it as an error.
Object* Vector::at(int32_t i) const {
  if (i < 0 || static_cast<uint32_t>(i) >= cap) return &theUndefined;
  return array[i] ? array[i] : &theUndefined;
}

// Returns -1 at the end, and -1 again when given a negative index, so a finished walk stays
// finished.
int32_t Vector::nextIndex(int32_t i) const {
  if (i < 0) return -1;
  return firstFrom(static_cast<uint32_t>(i) + 1);
}

int32_t Vector::firstFrom(uint32_t j) const {
  for (; j < cap; ++j)
    if (!IsUndefined(array[j])) return static_cast<int32_t>(j);
  return -1;
}

Object* Vector::elementAt(uint32_t i) const { return slot(i); }

// ---- Bag, Set, Dictionary -----------------------------------------------------------------------

ClassDescriptor Bag::classDescriptor("Bag");
ClassDescriptor Set::classDescriptor("Set");
ClassDescriptor Dictionary::classDescriptor("Dictionary");

// 32 slots to start with, and a table that does not own: a bag never deletes its elements.
Bag::Bag() : table(32, 0), count(0) {}

Bag::Bag(const Bag& other) : HashedCollection(other), table(other.table), count(other.count) {}

Bag& Bag::operator=(const Bag& other) {
  if (this == &other) return *this;
  table = other.table;
  count = other.count;
  return *this;
}

Set& Set::operator=(const Set& other) {
  Bag::operator=(other);
  return *this;
}

Dictionary& Dictionary::operator=(const Dictionary& other) {
  Bag::operator=(other);
  return *this;
}

const ClassDescriptor& Bag::isA() const { return classDescriptor; }
const ClassDescriptor& Set::isA() const { return classDescriptor; }
const ClassDescriptor& Dictionary::isA() const { return classDescriptor; }

// OR does not depend on order or repetition. Slot order varies with capacity and insertion
// history, so an order-dependent mix would give equal bags different hashes.
uint32_t Bag::hash() const {
  uint32_t h = 0;
  for (CollectionIterator it(*this); !it.done(); it.advance()) h |= it.current()->hash();
  return h;
}

// A subset test, not an ordering: 1 when each element here is also in the other bag. Repeats are
// not counted, so a bag holding an object twice is less than one holding it once, and an empty bag
// is less than any bag.
int Bag::less(const Object& other) const {
  if (&other.isA() != &Bag::classDescriptor) {
    ClassLibReportArgumentType("Bag::less -- argument type: ", other);
    return 0;
  }
  const Bag& o = static_cast<const Bag&>(other);
  for (CollectionIterator it(*this); !it.done(); it.advance())
    if (!o.includes(*it.current())) return 0;
  return 1;
}

// Rehash into cap + n slots, walking the old slots in ascending order.
void Bag::grow(uint32_t n) {
  if (n == 0) return;
  Vector fresh(table.capacity() + n, 0);
  const uint32_t freshCap = fresh.capacity();
  for (uint32_t i = 0; i < table.capacity(); ++i) {
    Object* e = table.slot(i);
    if (IsUndefined(e)) continue;
    // The home slot depends on the capacity, so each element must be placed anew: hash 40 belongs
    // in slot 8 of 32 but in slot 40 of 64.
    uint32_t j = e->hash() % freshCap;
    while (!IsUndefined(fresh.slot(j))) j = j + 1 == freshCap ? 0 : j + 1;
    fresh.slot(j) = e;
  }
  // Copies the pointers. The temporary does not own them, so its destruction leaves the elements
  // alive.
  table = fresh;
}

int Bag::includes(const Object& x) const {
  if (&x == &theUndefined) return 0;
  // Walks the probe run from the home slot to the first empty one. The loop has no other end, so
  // the table must always keep an empty slot, which makeRoomFor sees to.
  for (uint32_t i = homeSlot(x);; i = nextSlot(i)) {
    Object* e = table.slot(i);
    if (IsUndefined(e)) return 0;
    if (ObjectsEqual(*e, x)) return 1;
  }
}

uint32_t Bag::occurrencesOf(const Object& x) const {
  if (&x == &theUndefined) return 0;
  uint32_t n = 0;
  for (uint32_t i = homeSlot(x);; i = nextSlot(i)) {
    Object* e = table.slot(i);
    if (IsUndefined(e)) return n;
    // Goes on after a match, because equal objects added to a bag each take a slot of the same
    // run.
    if (ObjectsEqual(*e, x)) ++n;
  }
}

int32_t Bag::firstIndex() const { return count == 0 ? -1 : table.firstIndex(); }

Object* Bag::at(int32_t i) const {
  if (i < 0) return &theUndefined;
  Object* e = table.slot(static_cast<uint32_t>(i));
  return e ? e : &theUndefined;
}

int32_t Bag::nextIndex(int32_t i) const { return table.nextIndex(i); }

// Doubles the table once it is three quarters full: with 32 slots, the insertion that finds 24
// elements grows it to 64. The home slot is worked out after that, since growing changes it.
uint32_t Bag::makeRoomFor(const Object& x) {
  const uint32_t cap = table.capacity();
  if (count >= static_cast<uint32_t>(3ull * cap / 4)) grow(cap);
  return homeSlot(x);
}

void Bag::add(Object* x) {
  if (IsUndefined(x)) return;
  uint32_t i = makeRoomFor(*x);
  while (!IsUndefined(table.slot(i))) i = nextSlot(i);
  table.slot(i) = x;
  ++count;
}

// Returns 1 when x was inserted and 0 when it is undefined or an equal object is present. The run
// must be searched to its end before inserting, and the table may grow even if x is then refused.
int Bag::addUnique(Object* x) {
  if (IsUndefined(x)) return 0;
  uint32_t i = makeRoomFor(*x);
  for (; !IsUndefined(table.slot(i)); i = nextSlot(i))
    if (ObjectsEqual(*table.slot(i), *x)) return 0;
  table.slot(i) = x;
  ++count;
  return 1;
}

// Deletion without tombstones: after the hole is made, later members of the probe run move back
// into it unless their home slot lies cyclically after the hole, up to their own slot.
void Bag::remove(const Object& x) {
  // An absent object leaves the bag unchanged. A present one loses its first match in the run, and
  // the object itself is not deleted.
  if (&x == &theUndefined || count == 0) return;
  uint32_t hole = homeSlot(x);
  for (;; hole = nextSlot(hole)) {
    Object* e = table.slot(hole);
    if (IsUndefined(e)) return;
    if (ObjectsEqual(*e, x)) break;
  }
  --count;
  table.slot(hole) = &theUndefined;
  for (uint32_t j = nextSlot(hole);; j = nextSlot(j)) {
    Object* e = table.slot(j);
    if (IsUndefined(e)) return;
    const uint32_t k = homeSlot(*e);
    // With homes 5, 5, 6 in slots 5, 6, 7, removing the first moves the second to 5 and the third
    // to 6, and slot 7 ends empty. The other branch serves a run that wraps: with the hole at 31
    // of 32, an element in slot 0 with home 0 stays, one with home 31 moves back.
    const bool stays = hole < j ? (hole < k && k <= j) : (k > hole || k <= j);
    if (stays) continue;
    table.slot(hole) = e;
    table.slot(j) = &theUndefined;
    hole = j;
  }
}

void Set::add(Object* x) { addUnique(x); }

int Dictionary::atPut(Object* key, Object* value) {
  if (IsUndefined(key)) return 0;
  // The pair is made first because addUnique compares whole objects. If it is refused the pair is
  // deleted and 0 returned, leaving the table's contents as they were.
  Association* pair = new Association(key, value);
  if (addUnique(pair)) return 1;
  delete pair;
  return 0;
}

Object* Dictionary::associationAt(const Object& key) const {
  if (&key == &theUndefined) return &theUndefined;
  // The probe starts from the key's own hash, so it relies on an Association hashing as its key
  // does.
  for (uint32_t i = homeSlot(key);; i = nextSlot(i)) {
    Object* e = table.slot(i);
    if (IsUndefined(e)) return &theUndefined;
    // Another kind of object in the run is stepped over, not taken as its end, since the pair may
    // lie beyond it.
    if (&e->isA() != &Association::classDescriptor) continue;
    const Association* pair = static_cast<const Association*>(e);
    if (pair->key && ObjectsEqual(*pair->key, key)) return e;
  }
}

// A null value reads as theUndefined, just like a missing key; associationAt tells the two apart.
Object* Dictionary::at(const Object& key) const {
  Object* e = associationAt(key);
  if (e == &theUndefined) return e;
  Object* value = static_cast<Association*>(e)->value;
  return value ? value : &theUndefined;
}

// Values play no part in the hashing here, so this scans the whole table. If several keys share
// the value, the one in the lowest slot is returned.
Object* Dictionary::keyAtValue(const Object& value) const {
  for (uint32_t i = 0; i < table.capacity(); ++i) {
    Object* e = table.slot(i);
    if (IsUndefined(e) || &e->isA() != &Association::classDescriptor) continue;
    const Association* pair = static_cast<const Association*>(e);
    if (pair->value && pair->key && ObjectsEqual(*pair->value, value)) return pair->key;
  }
  return &theUndefined;
}

// ---- set algebra --------------------------------------------------------------------------------

Set setUnion(const Set& a, const Collection& b) {
  Set result;
  // Starting from a copy of a means that where b holds an equal object, the one from a stays. The
  // result shares its elements with both.
  result = a;
  for (CollectionIterator it(b); !it.done(); it.advance()) result.add(it.current());
  return result;
}

// The members of the result are the objects of a, even where b holds equal ones.
Set setIntersection(const Collection& a, const Collection& b) {
  Set result;
  for (CollectionIterator it(a); !it.done(); it.advance())
    if (b.includes(*it.current())) result.add(it.current());
  return result;
}

Set setDifference(const Collection& a, const Collection& b) {
  Set result;
  for (CollectionIterator it(a); !it.done(); it.advance())
    if (!b.includes(*it.current())) result.add(it.current());
  return result;
}

// Stops at the first element missing from b. An empty a is a subset of anything, and repeats in a
// are not counted.
int isSubsetOf(const Collection& a, const Collection& b) {
  for (CollectionIterator it(a); !it.done(); it.advance())
    if (!b.includes(*it.current())) return 0;
  return 1;
}
