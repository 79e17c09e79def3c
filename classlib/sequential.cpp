// SequentialCollection, OrderedCollection, List and ListIterator.
#include "classlib/sequential.h"

// ---- SequentialCollection -----------------------------------------------------------------------

ClassDescriptor SequentialCollection::classDescriptor("SequentialCollection");

// Slots 0 to count-1 hold the elements and the slots above them are empty, so table and count have
// to be copied together.
SequentialCollection& SequentialCollection::operator=(const SequentialCollection& other) {
  if (this == &other) return *this;
  table = other.table;
  count = other.count;
  return *this;
}

int SequentialCollection::less(const Object& other) const {
  if (&other.isA() != &classDescriptor) {
    ClassLibReportArgumentType("SequentialCollection::less -- argument type: ", other);
    return 0;
  }
  return 0;
}

int32_t SequentialCollection::firstIndex() const {
  for (uint32_t j = 0; j < count; ++j)
    if (!IsUndefined(table.slot(j))) return static_cast<int32_t>(j);
  return -1;
}

// An index between count and the capacity reads an empty slot and answers theUndefined. An index
// at or past the capacity ends the program inside slot().
Object* SequentialCollection::at(int32_t i) const {
  if (i < 0) return &theUndefined;
  Object* e = table.slot(static_cast<uint32_t>(i));
  return e ? e : &theUndefined;
}

// The walk stops at count, not at the capacity, and skips empty slots. A -1 from an earlier call
// gives -1 again, so a finished walk stays finished.
int32_t SequentialCollection::nextIndex(int32_t i) const {
  if (i < 0) return -1;
  for (uint32_t j = static_cast<uint32_t>(i) + 1; j < count; ++j)
    if (!IsUndefined(table.slot(j))) return static_cast<int32_t>(j);
  return -1;
}

Object* SequentialCollection::elementAt(uint32_t i) const { return table.slot(i); }

void SequentialCollection::remove(const Object& x) {
  for (uint32_t i = 0; i < count; ++i) {
    Object* e = table.slot(i);
    if (IsUndefined(e) || !ObjectsEqual(*e, x)) continue;
    // Closes the gap by moving the later elements down, which keeps their order: removing b from
    // a, b, c copies c to slot 1, empties slot 2 and leaves count at 2.
    for (uint32_t j = i + 1; j < count; ++j) table.slot(j - 1) = table.slot(j);
    // The vacated slot still holds a copy of the last pointer. It must be emptied because hash,
    // includes and occurrencesOf pass straight to the table, which knows nothing of count.
    table.slot(count - 1) = &theUndefined;
    --count;
    return;
  }
}

// ---- OrderedCollection --------------------------------------------------------------------------

ClassDescriptor OrderedCollection::classDescriptor("OrderedCollection");

OrderedCollection& OrderedCollection::operator=(const OrderedCollection& other) {
  SequentialCollection::operator=(other);
  return *this;
}

const ClassDescriptor& OrderedCollection::isA() const { return classDescriptor; }

// Lexicographic: a proper prefix orders first.
int OrderedCollection::less(const Object& other) const {
  if (&other.isA() != &classDescriptor) {
    ClassLibReportArgumentType("OrderedCollection::less -- argument type: ", other);
    return 0;
  }
  const OrderedCollection& o = static_cast<const OrderedCollection&>(other);
  for (uint32_t i = 0; i < count; ++i) {
    // Reaching this point means the common part did not decide and this collection is longer, so
    // it does not order first.
    if (i == o.count) return 0;
    const Object& mine = *at(static_cast<int32_t>(i));
    const Object& theirs = *o.at(static_cast<int32_t>(i));
    // Both directions are asked because a pair where neither is less counts as equal and the walk
    // goes on to the next position.
    if (theirs.less(mine)) return 0;
    if (mine.less(theirs)) return 1;
  }
  // After the loop count is at most o.count, so a difference means this one is a proper prefix:
  // (1, 2) against (1, 2, 3) answers 1, and two equal collections answer 0.
  return count != o.count;
}

int32_t OrderedCollection::indexOf(const Object& x) const {
  for (uint32_t i = 0; i < count; ++i) {
    Object* e = table.slot(i);
    if (!IsUndefined(e) && ObjectsEqual(*e, x)) return static_cast<int32_t>(i);
  }
  return -1;
}

// Has to run before a new slot is written: with count equal to the capacity, slot(count) would end
// the program.
void OrderedCollection::growWhenFull() {
  if (count == table.capacity()) table.grow(table.capacity());
}

// Makes room but neither stores the new element nor raises count; the caller must do both at once,
// because slot index still holds its old pointer. An index equal to count moves nothing.
void OrderedCollection::openAt(uint32_t index) {
  growWhenFull();
  // Runs from the top down so that no pointer is overwritten before it has been copied. For a, b,
  // c and index 1, c goes to slot 3 and then b to slot 2.
  for (uint32_t j = count; j > index; --j) table.slot(j) = table.slot(j - 1);
}

namespace {
[[noreturn]] void BadInsertion(const char* text) {
  ClassLibWrite(text);
  ClassLibEnd(1);
}

[[noreturn]] void BadIndex(const char* text, uint32_t index) {
  ClassLibWrite(text);
  ClassLibWriteUnsigned(index);
  ClassLibWrite("\n");
  ClassLibEnd(1);
}
}  // namespace

int OrderedCollection::addafter(const Object& object, Object* x) {
  const int32_t i = indexOf(object);
  // The check must come before the cast, which would turn -1 into 4294967295.
  if (i < 0) BadInsertion("OrderedCollection::addafter -- non existent object\n");
  return addafter(static_cast<uint32_t>(i), x);
}

int OrderedCollection::addafter(uint32_t index, Object* x) {
  // The index is checked before x, so a bad index ends the program even when x is null. Past this
  // check index + 1 is at most count, which openAt accepts.
  if (index >= count) BadIndex("OrderedCollection::addafter -- bad index ", index);
  if (IsUndefined(x)) return 0;
  openAt(index + 1);
  table.slot(index + 1) = x;
  ++count;
  return 1;
}

int OrderedCollection::addbefore(const Object& object, Object* x) {
  const int32_t i = indexOf(object);
  if (i < 0) BadInsertion("OrderedCollection::addbefore -- non existent object\n");
  return addbefore(static_cast<uint32_t>(i), x);
}

int OrderedCollection::addbefore(uint32_t index, Object* x) {
  if (index >= count) BadIndex("OrderedCollection::addbefore -- bad index ", index);
  if (IsUndefined(x)) return 0;
  openAt(index);
  table.slot(index) = x;
  ++count;
  return 1;
}

int OrderedCollection::addFirst(Object* x) {
  if (IsUndefined(x)) return 0;
  openAt(0);
  table.slot(0) = x;
  ++count;
  return 1;
}

// Appending needs no shifting, so growWhenFull is enough here in place of openAt.
int OrderedCollection::addLast(Object* x) {
  if (IsUndefined(x)) return 0;
  growWhenFull();
  table.slot(count) = x;
  ++count;
  return 1;
}

// Moves every remaining element down by one slot, so the cost rises with count, whereas removeLast
// touches one slot.
void OrderedCollection::removeFirst() {
  if (count == 0) return;
  for (uint32_t j = 1; j < count; ++j) table.slot(j - 1) = table.slot(j);
  table.slot(count - 1) = &theUndefined;
  --count;
}

void OrderedCollection::removeLast() {
  if (count == 0) return;
  table.slot(count - 1) = &theUndefined;
  --count;
}

// ---- List ---------------------------------------------------------------------------------------

ClassDescriptor List::classDescriptor("List");

// Linking the sentinel to itself spares linkAfter and unlink any null checks at the ends. Its
// value is theUndefined, so a ListIterator that has reached the end answers that from current().
List::Node* List::newSentinel() {
  Node* n = new Node{&theUndefined, nullptr, nullptr};
  n->prev = n->next = n;
  return n;
}

// The elements live in the nodes. The inherited table gets one slot because a Vector of size 0
// ends the program.
List::List(int ownsElements) : OrderedCollection(1, ownsElements), sentinel(newSentinel()) {}

List::List(const List& other) : OrderedCollection(32, 0), sentinel(newSentinel()) { copyNodes(other); }

List& List::operator=(const List& other) {
  if (this == &other) return *this;
  // freeNodes leaves sentinel null, so a new one must be in place before copyNodes links anything.
  // Without the self-assignment test above, the nodes to be copied would already be gone.
  freeNodes();
  sentinel = newSentinel();
  copyNodes(other);
  return *this;
}

List::~List() { freeNodes(); }

void List::copyNodes(const List& other) {
  count = 0;
  // sentinel->prev is the last node, so each value is appended and the order of the other list is
  // kept. The nodes are new, the values are shared.
  for (const Node* n = other.sentinel->next; n != other.sentinel; n = n->next) linkAfter(sentinel->prev, n->value);
}

void List::freeNodes() {
  Node* n = sentinel->next;
  while (n != sentinel) {
    // The link is read before the node is deleted, since it cannot be read afterwards.
    Node* next = n->next;
    delete n;
    n = next;
  }
  delete sentinel;
  sentinel = nullptr;
  count = 0;
}

const ClassDescriptor& List::isA() const { return classDescriptor; }

// XOR makes the result independent of order, and two equal hashes cancel: 5 and 3 give 6 either
// way round, 5 and 5 give 0.
uint32_t List::hash() const {
  uint32_t h = 0;
  for (const Node* n = sentinel->next; n != sentinel; n = n->next)
    if (!IsUndefined(n->value)) h ^= n->value->hash();
  return h;
}

int List::less(const Object& other) const {
  if (&other.isA() != &classDescriptor) {
    ClassLibReportArgumentType("List::less -- argument type: ", other);
    return 0;
  }
  const List& o = static_cast<const List&>(other);
  const Node* theirs = o.sentinel->next;
  for (const Node* mine = sentinel->next; mine != sentinel; mine = mine->next, theirs = theirs->next) {
    // This list has a node left and the other has none, so this one is longer and does not order
    // first.
    if (theirs == o.sentinel) return 0;
    const Object& a = mine->value ? *mine->value : theUndefined;
    const Object& b = theirs->value ? *theirs->value : theUndefined;
    if (a.less(b)) return 1;
    if (b.less(a)) return 0;
  }
  return theirs != o.sentinel;
}

List::Node* List::nodeAt(uint32_t i) const {
  // Without this test the walk below would pass the sentinel and come round the ring again. Access
  // by index costs a walk from the front each time; ListIterator follows the links directly.
  if (i >= count) return nullptr;
  Node* n = sentinel->next;
  while (i-- > 0) n = n->next;
  return n;
}

List::Node* List::find(const Object& x) const {
  for (Node* n = sentinel->next; n != sentinel; n = n->next)
    if (!IsUndefined(n->value) && ObjectsEqual(x, *n->value)) return n;
  return nullptr;
}

void List::linkAfter(Node* n, Object* x) {
  Node* fresh = new Node{x, n, n->next};
  // The old neighbour is reached through n->next, so its back link is set before n->next is
  // overwritten.
  n->next->prev = fresh;
  n->next = fresh;
  ++count;
}

// n must be an element's node, never the sentinel; removeFirst and removeLast test count for this
// reason. The value itself is not deleted.
void List::unlink(Node* n) {
  n->prev->next = n->next;
  n->next->prev = n->prev;
  delete n;
  --count;
}

int List::includes(const Object& x) const { return find(x) != nullptr; }

uint32_t List::occurrencesOf(const Object& x) const {
  uint32_t k = 0;
  for (const Node* n = sentinel->next; n != sentinel; n = n->next)
    if (!IsUndefined(n->value) && ObjectsEqual(x, *n->value)) ++k;
  return k;
}

int32_t List::firstIndex() const { return count ? 0 : -1; }

Object* List::at(int32_t i) const {
  if (i < 0) return &theUndefined;
  return elementAt(static_cast<uint32_t>(i));
}

int32_t List::nextIndex(int32_t i) const {
  // Adding 1 to i rather than subtracting from count avoids wrapping when the list is empty. With
  // three nodes, 1 leads to 2 and 2 leads to -1.
  if (i < 0 || static_cast<uint32_t>(i) + 1 >= count) return -1;
  return i + 1;
}

Object* List::elementAt(uint32_t i) const {
  const Node* n = nodeAt(i);
  return n ? n->value : &theUndefined;
}

void List::remove(const Object& x) {
  if (Node* n = find(x)) unlink(n);
}

int List::addafter(const Object& object, Object* x) {
  Node* n = find(object);
  if (!n || IsUndefined(x)) return 0;
  linkAfter(n, x);
  return 1;
}

int List::addafter(uint32_t index, Object* x) {
  Node* n = nodeAt(index);
  if (!n || IsUndefined(x)) return 0;
  linkAfter(n, x);
  return 1;
}

int List::addbefore(const Object& object, Object* x) {
  Node* n = find(object);
  if (!n || IsUndefined(x)) return 0;
  // For the first node n->prev is the sentinel, so inserting at the front needs no case of its
  // own.
  linkAfter(n->prev, x);
  return 1;
}

int List::addbefore(uint32_t index, Object* x) {
  Node* n = nodeAt(index);
  if (!n || IsUndefined(x)) return 0;
  linkAfter(n->prev, x);
  return 1;
}

int List::addFirst(Object* x) {
  if (IsUndefined(x)) return 0;
  linkAfter(sentinel, x);
  return 1;
}

int List::addLast(Object* x) {
  if (IsUndefined(x)) return 0;
  linkAfter(sentinel->prev, x);
  return 1;
}

void List::removeFirst() {
  if (count) unlink(sentinel->next);
}

void List::removeLast() {
  if (count) unlink(sentinel->prev);
}
