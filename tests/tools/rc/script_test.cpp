// The script language around the statements: ids and names, the preprocessor, and errors that
// name the file and line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/tools/rc/rc_test_util.h"

using namespace rctest;
using testing::HasSubstr;

namespace {

TEST(RcScript, NamesAreStoredUpperCaseAndNumbersStayNumbers) {
  Compiled c = Compile(R"(
menu_appw RCDATA BEGIN 1 END
"Dlg_Quoted" RCDATA BEGIN 2 END
42 RCDATA BEGIN 3 END
"#43" RCDATA BEGIN 4 END
)");
  ASSERT_TRUE(c.result.ok) << c.result.error;
  EXPECT_TRUE(c.Get(10, S("MENU_APPW")));
  EXPECT_TRUE(c.Get(10, S("DLG_QUOTED")));
  EXPECT_TRUE(c.Get(10, N(42)));
  EXPECT_FALSE(c.Get(10, S("42")));
  EXPECT_TRUE(c.Get(10, N(43)));  // "#43" is how the platform spells the number 43
}

TEST(RcScript, HeadersGiveTheirDefinesAndTheirCDeclarationsAreSkipped) {
  TempDir dir;
  dir.Write("ids.h", R"(// ids shared with the code
#ifndef IDS_H
#define IDS_H
#define IDD_MAIN 300
#define IDM_BASE 0x100
#define IDM_NEXT (IDM_BASE + 2)  /* a comment */
#define CAST_ID ((WORD)7)
#define LONG_DEF \
    9
#define FN(x) ((x)+1)
typedef struct { int a; } Foo;
extern int bar(void);
#endif
)");
  Compiled c = Compile(R"(#include "ids.h"
#include "ids.h"
#ifdef IDD_MAIN
IDD_MAIN RCDATA BEGIN IDM_NEXT, CAST_ID, LONG_DEF END
#else
1 RCDATA BEGIN 0 END
#endif
#if defined(IDM_BASE) && IDM_BASE > 0x80
mixedCase RCDATA BEGIN 1 END
#elif 1
nope RCDATA BEGIN 1 END
#endif
#ifndef FROM_COMMAND_LINE
missing RCDATA BEGIN 1 END
#else
given RCDATA BEGIN FROM_COMMAND_LINE END
#endif
)", dir.path(), rc::Options{{}, {{"FROM_COMMAND_LINE", "5"}}});
  ASSERT_TRUE(c.result.ok) << c.result.error;
  EXPECT_EQ(c.Get(10, N(300)), (std::vector<uint8_t>{0x02, 0x01, 7, 0, 9, 0}));
  EXPECT_TRUE(c.Get(10, S("MIXEDCASE")));
  EXPECT_FALSE(c.Get(10, S("NOPE")));
  EXPECT_FALSE(c.Get(10, N(1)));
  EXPECT_FALSE(c.Get(10, S("MISSING")));
  EXPECT_EQ(c.Get(10, S("GIVEN")), (std::vector<uint8_t>{5, 0}));
  EXPECT_THAT(c.result.dependencies, testing::Contains(testing::EndsWith("ids.h")));
}

TEST(RcScript, IncludesAreFoundThroughTheIncludeFolders) {
  TempDir dir;
  dir.Write("inc/shared.h", "#define SHARED_ID 77\n");
  Compiled c = Compile("#include <shared.h>\nSHARED_ID RCDATA BEGIN 1 END\n", "", rc::Options{{dir.path() + "/inc"}, {}});
  ASSERT_TRUE(c.result.ok) << c.result.error;
  EXPECT_TRUE(c.Get(10, N(77)));
}

TEST(RcScript, LanguageStatementsTagTheResources) {
  Compiled c = Compile(R"(
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
1 RCDATA BEGIN 1 END
2 RCDATA LANGUAGE LANG_GERMAN, SUBLANG_DEFAULT CHARACTERISTICS 3 VERSION 4 BEGIN 2 END
)");
  ASSERT_TRUE(c.result.ok) << c.result.error;
  ASSERT_EQ(c.entries.size(), 2u);
  EXPECT_EQ(c.entries[0].language, 0x0409);
  EXPECT_EQ(c.entries[1].language, 0x0407);
}

struct BrokenScript {
  const char* script;
  int line;
  const char* message;
};

class RcErrors : public testing::TestWithParam<BrokenScript> {};

TEST_P(RcErrors, NameTheFileTheLineAndTheFault) {
  const BrokenScript& b = GetParam();
  Compiled c = Compile(b.script);
  ASSERT_FALSE(c.result.ok);
  EXPECT_THAT(c.result.error, testing::StartsWith("test.rc:" + std::to_string(b.line) + ": error: "));
  EXPECT_THAT(c.result.error, HasSubstr(b.message));
  EXPECT_TRUE(c.result.archive.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RcErrors,
    testing::Values(
        BrokenScript{"1 RCDATA BEGIN \"abc END", 1, "string not closed"},
        BrokenScript{"1 DIALOG 0,0,10,10\nBEGIN\n  FOO 1, 2\nEND", 3, "unknown control statement 'FOO'"},
        BrokenScript{"\n1 DIALOG 0,0,10,10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 5, 5\n", 2, "dialog not closed"},
        BrokenScript{"1 DIALOG 0,0,1,1\nSTYLE WS_POPUP\nBEGIN\n PUSHBUTTON \"a\" 1, 0,0,1,1\nEND", 4, "expected ','"},
        BrokenScript{"1 DIALOG 0, 0, 40000, 10 BEGIN END", 1, "dialog width 40000 is out of range"},
        BrokenScript{"#include \"missing.h\"", 1, "cannot find include file 'missing.h'"},
        BrokenScript{"#endif", 1, "#endif without #if"},
        BrokenScript{"\n#ifdef X\n1 RCDATA BEGIN 1 END", 2, "#if without #endif"},
        BrokenScript{"#if 1\n#else\n#else\n#endif", 3, "second #else"},
        BrokenScript{"#frobnicate", 1, "unknown directive '#frobnicate'"},
        BrokenScript{"#error stop here", 1, "#error stop here"},
        BrokenScript{"/* open\n\n1 RCDATA BEGIN 1 END", 1, "comment not closed"},
        BrokenScript{"1 RCDATA BEGIN 1 END\n1 RCDATA BEGIN 2 END", 2, "duplicate resource"},
        BrokenScript{"STRINGTABLE BEGIN\n 1 \"a\"\n 1 \"b\"\nEND", 3, "duplicate string id 1"},
        BrokenScript{"1 RCDATA BEGIN 70000 END", 1, "does not fit in a word"},
        BrokenScript{"1 RCDATA BEGIN 99999999999 END", 1, "does not fit in 32 bits"},
        BrokenScript{"1 RCDATA BEGIN 12abc END", 1, "malformed number"},
        BrokenScript{"1 RCDATA BEGIN 1/0 END", 1, "division by zero"},
        BrokenScript{"1 RCDATA BEGIN\n UNKNOWN_ID\nEND", 2, "'UNKNOWN_ID' is not a defined number"},
        BrokenScript{"1 RCDATA BEGIN 1", 1, "data block not closed"},
        BrokenScript{"0 RCDATA BEGIN 1 END", 1, "out of range"},
        BrokenScript{"1 RCDATA BEGIN 1 END\n@", 2, "unexpected character '@'"},
        BrokenScript{"1 VERSIONINFO BEGIN END", 1, "not supported"},
        BrokenScript{"1 MENU BEGIN\n POPUP \"x\" BEGIN END\nEND", 2, "popup menu has no items"},
        BrokenScript{"1 MENU BEGIN END", 1, "menu has no items"},
        BrokenScript{"1 MENU BEGIN\n MENUITEM \"a\", 1, BOGUS\nEND", 2, "expected a menu option"},
        BrokenScript{"1 MENU BEGIN\n MENUITEM \"a\"\nEND", 3, "expected ','"},
        BrokenScript{"1 ACCELERATORS BEGIN END", 1, "no entries"},
        BrokenScript{"1 ACCELERATORS BEGIN\n \"^C\", 1, VIRTKEY\nEND", 2, "cannot be a VIRTKEY"},
        BrokenScript{"1 ACCELERATORS BEGIN\n \"AB\", 1\nEND", 2, "must be one character"},
        BrokenScript{"1 ACCELERATORS BEGIN\n \"A\", 1, VIRTKEY, CTRL\nEND", 2, "expected an accelerator option"},
        BrokenScript{"1 BITMAP \"nothere.bmp\"", 1, "cannot find file 'nothere.bmp'"},
        BrokenScript{"1 ICON 5", 1, "expected a quoted file name"},
        BrokenScript{"STRINGTABLE BEGIN\n 1\nEND", 3, "expected a quoted string"},
        BrokenScript{"1", 1, "expected a resource type"},
        BrokenScript{"1 RCDATA BEGIN ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
                     "(((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
                     "((((((((((((((((((((((((((((((((((((((((((((((((( 1 END", 1, "nested too deeply"}));

TEST(RcErrorsInMenus, DeepNestingIsAnErrorNotACrash) {
  std::string script = "1 MENU\n";
  for (int i = 0; i < 40; ++i) script += "BEGIN POPUP \"p\"\n";
  Compiled c = Compile(script);
  ASSERT_FALSE(c.result.ok);
  EXPECT_THAT(c.result.error, HasSubstr("menus nested too deeply"));
}

TEST(RcErrorsInHeaders, NameTheHeaderAndItsLine) {
  TempDir dir;
  dir.Write("bad.h", "#define A 1\n#if A\n");
  Compiled c = Compile("#include \"bad.h\"\n", dir.path());
  ASSERT_FALSE(c.result.ok);
  EXPECT_THAT(c.result.error, HasSubstr("bad.h:2: error: #if without #endif"));
}

TEST(RcErrorsInFiles, BitmapThatIsNotABmpIsRefused) {
  TempDir dir;
  dir.Write("fake.bmp", "GIF89a and more bytes than a header");
  Compiled c = Compile("\n1 BITMAP \"fake.bmp\"", dir.path());
  ASSERT_FALSE(c.result.ok);
  EXPECT_THAT(c.result.error, HasSubstr("test.rc:2: error:"));
  EXPECT_THAT(c.result.error, HasSubstr("is not a bitmap file"));
}

TEST(RcErrorsInFiles, IconWhoseDirectoryPointsOutsideTheFileIsRefused) {
  TempDir dir;
  std::vector<uint8_t> f;
  Put16(f, 0);
  Put16(f, 1);
  Put16(f, 1);
  f.insert(f.end(), {16, 16, 0, 0});
  Put16(f, 1);
  Put16(f, 4);
  Put32(f, 1000);
  Put32(f, 22);
  dir.Write("short.ico", f);
  Compiled c = Compile("1 ICON \"short.ico\"", dir.path());
  ASSERT_FALSE(c.result.ok);
  EXPECT_THAT(c.result.error, HasSubstr("lies outside the file"));
}

// The command the build runs: it fails the build step on a broken script and writes the archive
// (and the dependency file) otherwise.
TEST(OrbelRc, ExitsNonZeroWithTheMessageOrWritesTheArchive) {
  TempDir dir;
  std::string tool = std::string(ORBEL_BINARY_DIR) + "/tools/rc/orbelrc";
  std::string broken = dir.Write("broken.rc", "1 RCDATA BEGIN 1 END\n1 MENU BEGIN END\n");
  std::string out = dir.path() + "/out.res", err = dir.path() + "/err.txt";
  int status = std::system((tool + " -o " + out + " " + broken + " 2>" + err).c_str());
  EXPECT_NE(status, 0);
  std::ifstream e(err);
  std::string message((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
  EXPECT_THAT(message, HasSubstr("broken.rc:2: error: menu has no items"));
  EXPECT_FALSE(std::filesystem::exists(out));

  dir.Write("ids.h", "#define MY_ID 9\n");
  std::string good = dir.Write("good.rc", "#include \"ids.h\"\nMY_ID RCDATA BEGIN 1 END\n");
  std::string dep = dir.path() + "/good.d";
  status = std::system((tool + " -D X=1 --depfile " + dep + " -o " + out + " " + good).c_str());
  ASSERT_EQ(status, 0);
  std::ifstream a(out, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.substr(0, 8), "ORBELRES");
  std::ifstream d(dep);
  std::string deps((std::istreambuf_iterator<char>(d)), std::istreambuf_iterator<char>());
  EXPECT_THAT(deps, HasSubstr("good.rc"));
  EXPECT_THAT(deps, HasSubstr("ids.h"));
}

}  // namespace
