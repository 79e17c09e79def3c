#include <gtest/gtest.h>

#include <memory>

#include "classlib/classlib.h"
#include "misuse_capture.h"

namespace {

class PlottedEntry : public Object {
 public:
  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override { return classDescriptor; }
  uint32_t hash() const override { return 7; }
  int less(const Object& other) const override { return 0; }
};
ClassDescriptor PlottedEntry::classDescriptor("DudoDerad: Plotted Country");

TEST(ObjectRoot, ClassIdentityIsTheDescriptorAddressWithNoInheritance) {
  String a("x"), b("y");
  Set set;
  Bag bag;
  EXPECT_EQ(&a.isA(), &b.isA());
  EXPECT_NE(&set.isA(), &bag.isA());
  EXPECT_STREQ(set.isA().name(), "Set");
  EXPECT_STREQ(Dictionary().isA().name(), "Dictionary");
  EXPECT_STREQ(List().isA().name(), "List");
}

TEST(ObjectRoot, LessAgainstAnotherClassReportsItsOwnTextAndAnswersZero) {
  Integer arg(3);
  String s("a");
  Bag bag;
  Vector vec(2);
  Association assoc(&arg, &arg);
  List list;
  OrderedCollection oc(2);
  struct Case {
    const Object* self;
    const char* report;
  } cases[] = {
      {&s, "String::less -- argument type: Integer\n"},
      {&bag, "Bag::less -- argument type: Integer\n"},
      {&vec, "Vector::less -- argument type: Integer\n"},
      {&theUndefined, "Undefined::less -- argument type: Integer\n"},
      {&assoc, "Association::less -- argument type: Integer\n"},
      {&list, "List::less -- argument type: Integer\n"},
      {&oc, "OrderedCollection::less -- argument type: Integer\n"},
  };
  for (const Case& c : cases) {
    int answer = -1;
    EXPECT_EQ(RunCapturingMisuse([&] { answer = c.self->less(arg); }), c.report);
    EXPECT_EQ(answer, 0) << c.report;
  }
  // The abstract base's own test rejects every argument, even its subclasses.
  EXPECT_EQ(RunCapturingMisuse([&] { oc.SequentialCollection::less(oc); }),
            "SequentialCollection::less -- argument type: OrderedCollection\n");
}

TEST(ObjectRoot, ObjectsOfDifferentClassesCountAsEqual) {
  String s("a");
  Integer i(1);
  int equal = 0;
  std::string out = RunCapturingMisuse([&] { equal = ObjectsEqual(i, s); });
  EXPECT_EQ(equal, 1);
  EXPECT_EQ(out, "String::less -- argument type: Integer\n");  // Integer's own test is silent
}

TEST(ObjectRoot, DescriptorNameWithBlanksAndColonIsPrintedUnchanged) {
  PlottedEntry entry;
  EXPECT_EQ(RunCapturingMisuse([&] { String("a").less(entry); }),
            "String::less -- argument type: DudoDerad: Plotted Country\n");
}

TEST(ObjectRoot, TheUndefinedEqualsOnlyItself) {
  String s("a");
  std::string out = RunCapturingMisuse([&] {
    EXPECT_EQ(theUndefined.less(theUndefined), 0);
    EXPECT_EQ(ObjectsEqual(theUndefined, theUndefined), 1);
    EXPECT_EQ(ObjectsEqual(theUndefined, s), 0);
    EXPECT_EQ(ObjectsEqual(s, theUndefined), 0);
  });
  EXPECT_EQ(out, "");
  EXPECT_EQ(theUndefined.hash(), 0u);
}

TEST(ObjectRoot, DeletingThroughObjectRunsTheMostDerivedDestructor) {
  static int destroyed = 0;
  struct Counted : Integer {
    Counted() : Integer(0) {}
    ~Counted() override { ++destroyed; }
  };
  std::unique_ptr<Object> p(new Counted);
  p.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(ObjectRootDeathTest, FatalMisuseEndsTheProcessWithStatusOneAndAVisibleMessage) {
  EXPECT_EXIT(Vector(0, 0), testing::ExitedWithCode(1), "Vector of size zero");
}

}  // namespace
