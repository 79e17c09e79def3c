#include <gtest/gtest.h>

#include <string>

#include "classlib/classlib.h"
#include "misuse_capture.h"

namespace {

std::string Walk(const List& l) {
  std::string s;
  for (ListIterator it(l); !it.done(); it.advance()) s += static_cast<const String*>(it.current())->str();
  return s;
}

std::string Walk(const OrderedCollection& c) {
  std::string s;
  for (CollectionIterator it(c); !it.done(); it.advance()) s += static_cast<const String*>(it.current())->str();
  return s;
}

struct Letters {
  String a{"a"}, b{"b"}, c{"c"}, d{"d"}, x{"x"};
};

TEST(List, AddPrependsAndAddLastAppends) {
  Letters t;
  List l;
  l.addLast(&t.a), l.addLast(&t.b), l.addLast(&t.c);
  l.add(&t.d);
  EXPECT_EQ(Walk(l), "dabc");
  EXPECT_EQ(l.elementAt(1), &t.a);
  EXPECT_EQ(l.elementAt(4), &theUndefined);
  EXPECT_EQ(l.first(), &t.d);
  EXPECT_EQ(l.size(), 4u);
  EXPECT_EQ(l.capacity(), 4u);
}

TEST(List, RemoveTakesOnlyTheFirstEqualValue) {
  Letters t;
  String a2("a");
  List l;
  l.addLast(&t.a), l.addLast(&t.b), l.addLast(&a2);
  l.remove(String("a"));
  EXPECT_EQ(l.size(), 2u);
  EXPECT_EQ(l.occurrencesOf(String("a")), 1u);
  EXPECT_EQ(l.first(), &t.b);
  l.remove(String("zz"));
  EXPECT_EQ(l.size(), 2u);
}

TEST(OrderedContainers, RemoveFirstAndLastOnEmptyChangeNothing) {
  List l;
  OrderedCollection oc(2);
  l.removeFirst(), l.removeLast(), oc.removeFirst(), oc.removeLast();
  EXPECT_EQ(l.size(), 0u);
  EXPECT_EQ(oc.size(), 0u);
  EXPECT_EQ(l.first(), &theUndefined);
  Letters t;
  l.addLast(&t.a), l.addLast(&t.b), l.addLast(&t.c);
  l.removeFirst();
  l.removeLast();
  EXPECT_EQ(Walk(l), "b");
}

TEST(OrderedContainers, InsertionsByIndexAtTheEdges) {
  Letters t;
  List l;
  OrderedCollection oc(4);
  for (OrderedCollection* c : {static_cast<OrderedCollection*>(&l), &oc}) {
    c->addLast(&t.a), c->addLast(&t.b);
    EXPECT_EQ(c->addafter(c->size() - 1, &t.c), 1);
    EXPECT_EQ(c->addbefore(0u, &t.d), 1);
    EXPECT_EQ(c->addafter(String("a"), &t.x), 1);
  }
  EXPECT_EQ(Walk(l), "daxbc");
  EXPECT_EQ(Walk(oc), "daxbc");

  // Past the count the List ignores the request; the OrderedCollection ends the program.
  EXPECT_EQ(l.addafter(5u, &t.x), 0);
  EXPECT_EQ(l.addbefore(String("zz"), &t.x), 0);
  EXPECT_EQ(l.size(), 5u);
  struct Case {
    std::function<void()> request;
    const char* message;
  } cases[] = {
      {[&] { oc.addafter(5u, &t.x); }, "OrderedCollection::addafter -- bad index 5\n"},
      {[&] { oc.addbefore(static_cast<uint32_t>(-1), &t.x); }, "OrderedCollection::addbefore -- bad index 4294967295\n"},
      {[&] { oc.addafter(String("zz"), &t.x); }, "OrderedCollection::addafter -- non existent object\n"},
      {[&] { oc.addbefore(String("zz"), &t.x); }, "OrderedCollection::addbefore -- non existent object\n"},
  };
  for (const Case& c : cases) {
    int status = 0;
    EXPECT_EQ(RunCapturingMisuse(c.request, &status), c.message);
    EXPECT_EQ(status, 1);
  }
  EXPECT_EQ(Walk(oc), "daxbc");
}

TEST(OrderedCollection, TableDoublesWhenFullAndAddFirstShifts) {
  Letters t;
  OrderedCollection oc(1);
  oc.addLast(&t.a);
  EXPECT_EQ(oc.capacity(), 1u);
  oc.addLast(&t.b);
  EXPECT_EQ(oc.capacity(), 2u);
  oc.addFirst(&t.x);
  EXPECT_EQ(oc.capacity(), 4u);
  EXPECT_EQ(Walk(oc), "xab");
  EXPECT_EQ(oc.size(), 3u);
  // The free slot is no match for an absent value.
  EXPECT_EQ(oc.includes(String("q")), 0);
  EXPECT_EQ(oc.includes(String("b")), 1);
  oc.remove(String("a"));
  EXPECT_EQ(Walk(oc), "xb");
  oc.removeFirst();
  EXPECT_EQ(Walk(oc), "b");
  // elementAt checks against the capacity, not the count.
  EXPECT_EQ(oc.elementAt(3), &theUndefined);
  int status = 0;
  EXPECT_EQ(RunCapturingMisuse([&] { oc.elementAt(4); }, &status), "Vector index (4) outwith permissible range (4)\n");
  int ended = 0;
  RunCapturingMisuse([] { OrderedCollection zero(0); }, &ended);
  EXPECT_EQ(ended, 1);
}

TEST(OrderedContainers, LexicographicLess) {
  Letters t;
  String a2("a"), b2("b");
  List ab, ab2, abc, b;
  ab.addLast(&t.a), ab.addLast(&t.b);
  ab2.addLast(&a2), ab2.addLast(&b2);
  abc.addLast(&t.a), abc.addLast(&t.b), abc.addLast(&t.c);
  b.addLast(&t.b);
  EXPECT_EQ(ab.less(ab2), 0);
  EXPECT_EQ(ab2.less(ab), 0);
  EXPECT_EQ(ab.less(abc), 1);
  EXPECT_EQ(abc.less(ab), 0);
  EXPECT_EQ(ab.less(b), 1);
  EXPECT_EQ(b.less(ab), 0);

  OrderedCollection o1(2), o2(2);
  o1.addLast(&t.a), o2.addLast(&t.a), o2.addLast(&t.c);
  EXPECT_EQ(o1.less(o2), 1);
  EXPECT_EQ(o2.less(o1), 0);
  EXPECT_EQ(RunCapturingMisuse([&] { o1.less(ab); }), "OrderedCollection::less -- argument type: List\n");
}

TEST(List, CopiesHaveTheirOwnNodes) {
  Letters t;
  List l;
  l.addLast(&t.a), l.addLast(&t.b), l.addLast(&t.c);
  List copy(l);
  EXPECT_EQ(Walk(copy), "abc");
  EXPECT_EQ(copy.size(), 3u);
  while (!copy.isEmpty()) copy.removeFirst();
  EXPECT_EQ(Walk(l), "abc");
  List assigned;
  assigned.addLast(&t.x);
  assigned = l;
  EXPECT_EQ(Walk(assigned), "abc");
  assigned = assigned;
  EXPECT_EQ(Walk(assigned), "abc");
  EXPECT_EQ(l.hash(), String("a").hash() ^ String("b").hash() ^ String("c").hash());
}

TEST(List, TheIndexWalkVisitsEveryNode) {
  Letters t;
  List l;
  l.addLast(&t.a), l.addLast(&t.b), l.addLast(&t.c);
  std::string s;
  for (CollectionIterator it(l); !it.done(); it.advance()) s += static_cast<const String*>(it.current())->str();
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(l.at(-1), &theUndefined);
  EXPECT_TRUE(CollectionIterator(List()).done());
}

}  // namespace
