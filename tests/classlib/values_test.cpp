#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "classlib/classlib.h"
#include "misuse_capture.h"

namespace {

TEST(String, HashReadsBytesSignedFromTheLastToTheFirst) {
  struct Case {
    const char* text;
    uint32_t hash;
  } cases[] = {
      {nullptr, 0}, {"", 0}, {"A", 65}, {"AB", 8513}, {"planet", 4584820},
      {"\xC8", 7624},  // 200 read as -56, then reduced modulo 8388593
      {"A\xC8", 975937},
  };
  for (const Case& c : cases) EXPECT_EQ(String(c.text).hash(), c.hash) << (c.text ? c.text : "(null)");
  EXPECT_STREQ(String(nullptr).str(), "");
}

TEST(String, LessComparesUnsignedBytesAndAPrefixOrdersFirst) {
  struct Case {
    const char* a;
    const char* b;
    int less;
  } cases[] = {
      {"ant", "ape", 1}, {"ape", "ant", 0}, {"an", "ant", 1}, {"ant", "an", 0},
      {"ant", "ant", 0}, {"\xC8", "\x64", 0}, {"\x64", "\xC8", 1}, {"", "a", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(String(c.a).less(String(c.b)), c.less) << c.a << " / " << c.b;
  EXPECT_TRUE(ObjectsEqual(String("ant"), String("ant")));
}

TEST(String, EditingAtAndPastTheEnd) {
  String s("planet");
  s.insert('s', 6);
  EXPECT_STREQ(s, "planets");
  s.insert('x', 8);
  EXPECT_STREQ(s, "planets");
  s.insert(String("--"), 0);
  EXPECT_STREQ(s, "--planets");
  s.insert(String("?"), 10);
  EXPECT_STREQ(s, "--planets");

  String e("planet");
  e.erase(2, 10);
  EXPECT_STREQ(e, "pl");
  e.erase(3, 1);
  EXPECT_STREQ(e, "pl");
  String m("planet");
  m.erase(1, 2);
  EXPECT_STREQ(m, "pnet");
  m.erase(0, 0xFFFFFFFFu);
  EXPECT_STREQ(m, "");

  String p("planet");
  EXPECT_STREQ(p.substring(1, 3), "lan");
  EXPECT_STREQ(p.substring(3, 100), "net");
  EXPECT_STREQ(p.substring(6, 2), "");
  EXPECT_STREQ(p.substring(7, 2), "");
}

TEST(String, FindConcatenateCaseAndCopies) {
  String s("Great Lakes");
  EXPECT_EQ(s.find(String("Lake")), 6);
  EXPECT_EQ(s.find(String("lake")), -1);
  EXPECT_EQ(s.find(String("")), 0);
  EXPECT_STREQ(String("ab") + String("cd"), "abcd");
  String c(s);
  c.toUpper();
  EXPECT_STREQ(c, "GREAT LAKES");
  EXPECT_STREQ(s, "Great Lakes");
  c.toLower();
  EXPECT_STREQ(c, "great lakes");
  String high("\xC9t\xE9");
  high.toUpper();
  EXPECT_STREQ(high, "\xC9T\xE9");  // only ASCII letters change
  EXPECT_STREQ(String('=', 4), "====");
}

TEST(String, AssignmentFromItsOwnTextAndFromATailOfIt) {
  String s("Mississippi");
  s = s;
  EXPECT_STREQ(s, "Mississippi");
  s = s.str();
  EXPECT_STREQ(s, "Mississippi");
  s = s.str() + 4;  // a pointer into the buffer that is about to be replaced
  EXPECT_STREQ(s, "issippi");
  s = static_cast<const char*>(nullptr);
  EXPECT_STREQ(s, "");
}

TEST(String, StreamsWriteTheTextAndReadOneBoundedWord) {
  std::ostringstream os;
  os << String("Andes");
  EXPECT_EQ(os.str(), "Andes");
  std::istringstream is("   Kilimanjaro rest " + std::string(600, 'x'));
  String a, b, c, d;
  is >> a >> b >> c >> d;
  EXPECT_STREQ(a, "Kilimanjaro");
  EXPECT_STREQ(b, "rest");
  EXPECT_EQ(c.length(), 511u);
  EXPECT_EQ(d.length(), 89u);  // the rest of the long word
}

TEST(Integer, SignedOrderAndUnsignedHash) {
  EXPECT_EQ(Integer(5).less(Integer(7)), 1);
  EXPECT_EQ(Integer(7).less(Integer(5)), 0);
  EXPECT_EQ(Integer(-1).less(Integer(0)), 1);
  EXPECT_EQ(Integer(-1).hash(), 4294967295u);
  EXPECT_EQ(RunCapturingMisuse([] { EXPECT_EQ(Integer(1).less(String("a")), 0); }), "");
}

TEST(Association, EqualExactlyWhenKeysAreEqual) {
  Integer k1(4), k2(4), k3(5);
  String v1("a"), v2("b");
  Association a(&k1, &v1), b(&k2, &v2), c(&k3, &v1);
  EXPECT_TRUE(ObjectsEqual(a, b));
  EXPECT_FALSE(ObjectsEqual(a, c));
  EXPECT_EQ(a.hash(), 4u);
  int equal = 0;
  EXPECT_EQ(RunCapturingMisuse([&] { equal = ObjectsEqual(a, v1); }),
            "Association::less -- argument type: String\n"
            "String::less -- argument type: Association\n");
  EXPECT_EQ(equal, 1);
}

}  // namespace
