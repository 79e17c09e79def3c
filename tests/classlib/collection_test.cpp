#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "classlib/classlib.h"
#include "misuse_capture.h"

namespace {

// Integers live in a pool so the containers can hold plain pointers to them.
struct Pool {
  std::vector<std::unique_ptr<Integer>> items;
  Integer* operator()(int32_t v) {
    items.push_back(std::make_unique<Integer>(v));
    return items.back().get();
  }
};

TEST(Bag, DoublesItsTableBeforeItIsThreeQuartersFull) {
  Pool n;
  Bag bag;
  for (int i = 0; i < 24; ++i) bag.add(n(i));
  EXPECT_EQ(bag.capacity(), 32u);
  bag.add(n(24));
  EXPECT_EQ(bag.capacity(), 64u);
  EXPECT_EQ(bag.size(), 25u);
  for (int i = 0; i < 25; ++i) EXPECT_TRUE(bag.includes(Integer(i))) << i;
  EXPECT_FALSE(bag.includes(Integer(25)));
}

TEST(Set, DuplicateAtTheThresholdStillDoublesButIsNotStored) {
  Pool n;
  Set set;
  for (int i = 0; i < 24; ++i) set.add(n(i));
  set.add(n(3));
  EXPECT_EQ(set.capacity(), 64u);
  EXPECT_EQ(set.size(), 24u);
}

TEST(HashedCollections, BagKeepsDuplicatesAndSetDoesNot) {
  String a("Nile"), b("Nile");
  Bag bag;
  Set set;
  for (Bag* c : {&bag, static_cast<Bag*>(&set)}) {
    c->add(&a);
    c->add(&b);
  }
  EXPECT_EQ(bag.size(), 2u);
  EXPECT_EQ(bag.occurrencesOf(String("Nile")), 2u);
  EXPECT_EQ(set.size(), 1u);
  EXPECT_EQ(set.occurrencesOf(String("Nile")), 1u);
  bag.remove(String("Nile"));
  EXPECT_EQ(bag.size(), 1u);
  EXPECT_EQ(bag.occurrencesOf(String("Nile")), 1u);
}

// Keys that collide in a 32-slot table, including runs that wrap past the last slot; after each
// removal every remaining key must still be found and every removed one must be gone.
TEST(HashedCollections, RemovalInsideCollidingRunsKeepsEveryOtherElementReachable) {
  const std::vector<int32_t> keys = {30, 62, 94, 31, 63, 0, 32, 1, 95, 2, 33, 126, 29};
  const std::vector<std::vector<int32_t>> orders = {
      {62, 0, 94, 31, 1, 126, 30, 63, 32, 95, 2, 33, 29},
      {30, 31, 32, 33, 29, 2, 1, 0, 126, 95, 94, 63, 62},
      {95, 63, 31, 126, 94, 62, 30, 33, 32, 29, 2, 1, 0},
  };
  for (const auto& order : orders) {
    Pool n;
    Set set;
    for (int32_t k : keys) set.add(n(k));
    ASSERT_EQ(set.capacity(), 32u);
    std::set<int32_t> alive(keys.begin(), keys.end());
    for (int32_t k : order) {
      set.remove(Integer(k));
      alive.erase(k);
      ASSERT_EQ(set.size(), alive.size());
      for (int32_t key : keys) ASSERT_EQ(set.includes(Integer(key)), alive.count(key) ? 1 : 0) << "key " << key << " after removing " << k;
    }
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(set.firstIndex(), -1);
  }
}

TEST(Dictionary, FirstValueWinsAndLookUpsAnswerTheUndefined) {
  Integer k1(21), k2(21), k3(22);
  String v1("globe"), v2("legend"), v3("picon");
  Dictionary d;
  EXPECT_EQ(d.atPut(&k1, &v1), 1);
  EXPECT_EQ(d.atPut(&k2, &v2), 0);  // the duplicate pair is freed again (no leak)
  EXPECT_EQ(d.atPut(&k3, &v3), 1);
  EXPECT_EQ(d.size(), 2u);
  EXPECT_EQ(d.at(Integer(21)), &v1);
  EXPECT_EQ(d.at(Integer(99)), &theUndefined);
  EXPECT_EQ(d.associationAt(Integer(99)), &theUndefined);
  EXPECT_EQ(d.keyAtValue(String("picon")), &k3);
  EXPECT_EQ(d.keyAtValue(String("none")), &theUndefined);

  // Removal by a stack association with an equal key; the caller frees what was stored.
  Object* stored = d.associationAt(Integer(22));
  Association probe(&k3, nullptr);
  d.remove(probe);
  delete stored;
  EXPECT_EQ(d.at(Integer(22)), &theUndefined);
  EXPECT_EQ(d.size(), 1u);
  delete d.associationAt(Integer(21));
}

TEST(CollectionIterator, WalksEachElementOnceAndAnEmptyContainerNotAtAll) {
  Dictionary empty;
  CollectionIterator none(empty);
  EXPECT_TRUE(none.done());

  Pool n;
  Dictionary d;
  std::vector<Integer*> keys;
  for (int i = 0; i < 40; ++i) {  // past one rehash
    keys.push_back(n(i * 7));
    d.atPut(keys.back(), keys.back());
  }
  std::multiset<int32_t> seen;
  for (CollectionIterator it(d); !it.done(); it.advance())
    seen.insert(static_cast<Integer*>(static_cast<Association*>(it.current())->key)->value);
  EXPECT_EQ(seen.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(seen.count(i * 7), 1u);
  for (CollectionIterator it(d); !it.done(); it.advance()) delete it.current();
}

TEST(HashedCollections, LessMeansContainedInAndAcceptsOnlyABag) {
  Pool n;
  Bag small, big;
  small.add(n(1));
  big.add(n(1));
  big.add(n(2));
  EXPECT_EQ(small.less(big), 1);
  EXPECT_EQ(big.less(small), 0);
  EXPECT_EQ(Bag().less(small), 1);
  Set s1, s2;
  int answer = -1;
  EXPECT_EQ(RunCapturingMisuse([&] { answer = s1.less(s2); }), "Bag::less -- argument type: Set\n");
  EXPECT_EQ(answer, 0);
}

TEST(Hashes, BagOrsAndVectorXorsTheElementHashes) {
  Integer one(1), two(2), three(3);
  Bag b12, b31;
  Vector v12(4), v31(4);
  b12.add(&one), b12.add(&two), b31.add(&three), b31.add(&one);
  v12.slot(0) = &one, v12.slot(3) = &two, v31.slot(1) = &three, v31.slot(2) = &one;
  EXPECT_EQ(b12.hash(), 3u);
  EXPECT_EQ(v12.hash(), 3u);
  EXPECT_EQ(b31.hash(), 3u);
  EXPECT_EQ(v31.hash(), 2u);
  EXPECT_EQ(Bag().hash(), 0u);
  EXPECT_EQ(Vector(3).hash(), 0u);
}

TEST(Vector, SlotOutsideTheCapacityEndsTheProgramWithTheIndexUnsigned) {
  Vector v(32);
  struct Case {
    uint32_t index;
    const char* message;
  } cases[] = {
      {32, "Vector index (32) outwith permissible range (32)\n"},
      {static_cast<uint32_t>(-1), "Vector index (4294967295) outwith permissible range (32)\n"},
  };
  for (const Case& c : cases) {
    int status = 0;
    EXPECT_EQ(RunCapturingMisuse([&] { v.slot(c.index); }, &status), c.message);
    EXPECT_EQ(status, 1);
  }
  int status = 0;
  EXPECT_EQ(RunCapturingMisuse([&] { v.elementAt(40); }, &status), "Vector index (40) outwith permissible range (32)\n");
  EXPECT_EQ(RunCapturingMisuse([] { Vector zero(0, 0); }, &status), "Vector of size zero\n");
  EXPECT_EQ(status, 1);
}

// An empty slot is not an element: it matches no argument.
TEST(Vector, EmptySlotsAreNotCountedAsMatches) {
  String a("Alps");
  Vector v(2);
  v.slot(0) = &a;
  EXPECT_EQ(v.includes(String("Alps")), 1);
  EXPECT_EQ(v.includes(String("Andes")), 0);
  EXPECT_EQ(v.includes(theUndefined), 0);
  EXPECT_EQ(v.occurrencesOf(String("Andes")), 0u);
  EXPECT_EQ(v.occurrencesOf(String("Alps")), 1u);
  EXPECT_EQ(v.size(), 1u);
  EXPECT_EQ(v.capacity(), 2u);
}

TEST(Vector, IndexWalkGrowAndLess) {
  Integer one(1), two(2);
  Vector v(5);
  EXPECT_TRUE(v.isEmpty());
  EXPECT_EQ(v.firstIndex(), -1);
  v.slot(1) = &one;
  v.slot(4) = &two;
  EXPECT_EQ(v.firstIndex(), 1);
  EXPECT_EQ(v.nextIndex(1), 4);
  EXPECT_EQ(v.nextIndex(4), -1);
  EXPECT_EQ(v.nextIndex(-3), -1);
  EXPECT_EQ(v.at(-1), &theUndefined);
  EXPECT_EQ(v.at(4), &two);
  v.grow(3);
  EXPECT_EQ(v.capacity(), 8u);
  EXPECT_EQ(v.at(4), &two);
  EXPECT_EQ(v.at(7), &theUndefined);

  Vector a(2), b(2), longer(3);
  a.slot(0) = &one, a.slot(1) = &one;
  b.slot(0) = &one, b.slot(1) = &two;
  longer.slot(0) = &one, longer.slot(1) = &one, longer.slot(2) = &one;
  EXPECT_EQ(a.less(b), 1);
  EXPECT_EQ(b.less(a), 0);
  EXPECT_EQ(a.less(longer), 1);
  EXPECT_EQ(longer.less(a), 0);
}

TEST(Vector, OwningVectorDeletesItsElementsAndItsCopiesDoNot) {
  static int destroyed = 0;
  struct Counted : Integer {
    Counted() : Integer(0) {}
    ~Counted() override { ++destroyed; }
  };
  {
    Vector owner(3, 1);
    owner.slot(0) = new Counted;
    owner.slot(2) = new Counted;
    Vector copy(owner);
    EXPECT_EQ(copy.ownsElements(), 0);
    EXPECT_EQ(copy.at(2), owner.at(2));
    Vector assigned(1);
    assigned = owner;
    EXPECT_EQ(assigned.at(0), owner.at(0));
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(SetAlgebra, UnionIntersectionDifferenceAndSubset) {
  Pool n;
  Set a;
  Bag b;
  for (int i : {1, 2, 3}) a.add(n(i));
  for (int i : {3, 4, 4}) b.add(n(i));
  Set u = setUnion(a, b), i = setIntersection(a, b), d = setDifference(a, b);
  EXPECT_EQ(u.size(), 4u);
  EXPECT_EQ(i.size(), 1u);
  EXPECT_TRUE(i.includes(Integer(3)));
  EXPECT_EQ(d.size(), 2u);
  EXPECT_FALSE(d.includes(Integer(3)));
  EXPECT_EQ(isSubsetOf(i, a), 1);
  EXPECT_EQ(isSubsetOf(a, b), 0);
  EXPECT_EQ(isSubsetOf(Set(), b), 1);
  EXPECT_EQ(a.size(), 3u);  // the union's table is its own
}

}  // namespace
