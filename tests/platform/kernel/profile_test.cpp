/*
 * Checks reading and writing of INI files through the Windows profile calls, against real files in
 * a scratch folder. Each test starts from a fresh copy of one sample text, reads it through the
 * calls, and after a write compares the bytes on disk. Reads cover matching, trimming, defaults
 * and what a short buffer receives; writes cover which lines may change, when the file is replaced
 * and how failures are reported. The calls are given Windows names, while the checks open the same
 * files by their host paths.
 */
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "kernel_fixture.h"
#include "platform/win.h"

namespace {

// Comments, blank lines, quotes, blanks, a line without '=' and a duplicate key, in CR LF.
const char kIni[] =
    "; settings of the program\r\n"
    "[Preferences]\r\n"
    "  Time Zone  =  \"  +01:00 \"  \r\n"
    "Sound=1\r\n"
    "sound=2\r\n"
    "; a comment inside\r\n"
    "Volume = 7x\r\n"
    "\r\n"
    "[Others]\r\n"
    "RunCount=-3\r\n"
    "Junk line without equals\r\n"
    "Name='quoted'\r\n"
    "[Empty]\r\n";

class ProfileTest : public KernelWorld {
 protected:
  // The base comes first: it makes the scratch folder that Put writes into and enters its work
  // folder, where ".\\orbel.ini" is looked up.
  void SetUp() override {
    KernelWorld::SetUp();
    ini_ = Put("work/orbel.ini", kIni);
  }
  // Reads one value and builds the result from the returned length, not from the ending NUL. The
  // buffer is filled with 0x7f beforehand, so a count that is too large brings filler into the
  // string and fails the comparison.
  std::string Get(const char* section, const char* key, const char* def = "", DWORD size = 260) {
    std::string buf(size, '\x7f');
    DWORD n = GetPrivateProfileString(section, key, def, buf.data(), size, ".\\orbel.ini");
    last_return_ = n;
    return std::string(buf.data(), n);
  }
  // The host path of the sample file, for checks that go past the profile calls and look at the
  // file itself.
  std::string ini_;
  DWORD last_return_ = 0;
};

TEST_F(ProfileTest, ValuesAreTrimmedUnquotedAndMatchedWithoutCase) {
  struct Case {
    const char *section, *key, *def, *want;
  } cases[] = {
      {"preferences", "time zone", "", "  +01:00 "},  // blanks inside the quotes stay
      {"PREFERENCES", "SOUND", "", "1"},               // the first of two equal keys wins
      {"Others", "name", "", "quoted"},                // single quotes too
      {"Preferences", "Missing", "dflt  \t ", "dflt"},  // the default loses trailing blanks
      {"NoSuch", "Sound", "d", "d"},                   // a missing section
      {"Others", "Junk line without equals", "d", "d"},
      {"Preferences", "; a comment inside", "d", "d"},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.section, c.key, c.def), c.want) << c.section << "/" << c.key;
  // A null default counts as an empty one.
  EXPECT_EQ(Get("Preferences", "Missing", nullptr), "");
}

TEST_F(ProfileTest, MissingFileGivesTheDefaults) {
  char buf[16] = "xxxxxxxxxxxxxx";
  // The default has four characters and loses its trailing blank, so 3 is returned.
  EXPECT_EQ(GetPrivateProfileString("A", "B", "def ", buf, sizeof buf, ".\\absent.ini"), 3u);
  EXPECT_STREQ(buf, "def");
  EXPECT_EQ(GetPrivateProfileInt("A", "B", 42, ".\\absent.ini"), 42u);
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, ".\\absent.ini"), 0u);
  EXPECT_EQ(buf[0], '\0');
  // The call before left "def" in the buffer, so this byte was 'e'. It is NUL now only because an
  // empty list still ends with two of them.
  EXPECT_EQ(buf[1], '\0');
}

TEST_F(ProfileTest, IntegersReadLeadingDigitsWithASign) {
  EXPECT_EQ(GetPrivateProfileInt("Preferences", "Volume", 0, ".\\orbel.ini"), 7u);
  // The result is unsigned, so -3 arrives as 4294967293 and needs the cast back.
  EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Others", "RunCount", 0, ".\\orbel.ini")), -3);
  // The default 5 is for a missing key only. Here the key exists and its text has no leading
  // digits, which gives 0.
  EXPECT_EQ(GetPrivateProfileInt("Others", "Name", 5, ".\\orbel.ini"), 0u);  // not a number
  EXPECT_EQ(GetPrivateProfileInt("Others", "Absent", 5, ".\\orbel.ini"), 5u);
}

// A null key asks for the key names of a section, and a null section for all section names. The
// returned count takes in the NUL after each name but not the final one.
TEST_F(ProfileTest, KeyAndSectionListsEndWithTwoNuls) {
  char buf[260];
  DWORD n = GetPrivateProfileString("preferences", nullptr, "", buf, sizeof buf, ".\\orbel.ini");
  // The names with their NULs take 10 + 6 + 6 + 7 = 29 bytes, and the closing NUL makes 30. Both
  // spellings of "sound" are listed, although a read finds only the first.
  EXPECT_EQ(std::string(buf, n + 1), std::string("Time Zone\0Sound\0sound\0Volume\0", 30));
  EXPECT_EQ(buf[n], '\0');
  n = GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, ".\\orbel.ini");
  EXPECT_EQ(std::string(buf, n + 1), std::string("Preferences\0Others\0Empty\0\0", 26));
  n = GetPrivateProfileString("Empty", nullptr, "", buf, sizeof buf, ".\\orbel.ini");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(std::string(buf, 2), std::string("\0\0", 2));
}

// A value needs one NUL at its end and a list needs two, so a cut value answers size - 1 and a cut
// list size - 2.
TEST_F(ProfileTest, CutAnswersSizeLessOneForValuesAndLessTwoForLists) {
  char buf[16];
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(GetPrivateProfileString("Preferences", "Time Zone", "", buf, 4, ".\\orbel.ini"), 3u);
  EXPECT_STREQ(buf, "  +");

  memset(buf, 'x', sizeof buf);
  // Of 8 bytes two go to the NULs, which leaves six for "Time Z".
  EXPECT_EQ(GetPrivateProfileString("Preferences", nullptr, "", buf, 8, ".\\orbel.ini"), 6u);
  EXPECT_EQ(std::string(buf, 8), std::string("Time Z\0\0", 8));

  memset(buf, 'x', sizeof buf);
  // "Preferences" and its NUL take 12 bytes, so one letter of "Others" still fits: 13 in all, then
  // the two NULs.
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, 15, ".\\orbel.ini"), 13u);
  EXPECT_EQ(std::string(buf, 15), std::string("Preferences\0O\0\0", 15));
  EXPECT_EQ(buf[15], 'x');  // nothing written past the buffer

  // Names that fill the buffer to its last byte leave no room for the next one.
  Put("work/two.ini", "[AB]\r\n[]\r\n[C]\r\n");
  memset(buf, 'x', sizeof buf);
  // "AB" and the two NULs use up all 4 bytes. Byte five must still hold its 'x'.
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, 4, ".\\two.ini"), 2u);
  EXPECT_EQ(std::string(buf, 5), std::string("AB\0\0x", 5));
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, ".\\two.ini"), 5u);  // "[]" is no name
  EXPECT_EQ(std::string(buf, 6), std::string("AB\0C\0\0", 6));
}

// Covers the four kinds of write: a changed value keeps the key's old spelling, a new key goes
// after the last line of its section but before the blank line, a null value removes the line, and
// a new section goes to the end behind a blank line.
TEST_F(ProfileTest, WritesChangeOnlyTheirLines) {
  ASSERT_TRUE(WritePrivateProfileString("preferences", "SOUND", "0", ".\\orbel.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Preferences", "Music", "1", ".\\orbel.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Others", "RunCount", nullptr, ".\\orbel.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Windows 95", "WarningDialog", "0", ".\\orbel.ini"));
  EXPECT_EQ(Slurp(ini_),
            "; settings of the program\r\n"
            "[Preferences]\r\n"
            "  Time Zone  =  \"  +01:00 \"  \r\n"
            "Sound=0\r\n"
            "sound=2\r\n"
            "; a comment inside\r\n"
            "Volume = 7x\r\n"
            "Music=1\r\n"
            "\r\n"
            "[Others]\r\n"
            "Junk line without equals\r\n"
            "Name='quoted'\r\n"
            "[Empty]\r\n"
            "\r\n"
            "[Windows 95]\r\n"
            "WarningDialog=0\r\n");
  // A null key removes the whole section, including the line that had no '='.
  ASSERT_TRUE(WritePrivateProfileString("OTHERS", nullptr, nullptr, ".\\orbel.ini"));
  EXPECT_EQ(Get("Others", "Name", "gone"), "gone");
  EXPECT_EQ(Get("Empty", "x", "still"), "still");
  // Looks at the bytes, because the read just above gives its default whether or not the section
  // is still there.
  EXPECT_NE(Slurp(ini_).find("[Empty]\r\n\r\n[Windows 95]"), std::string::npos);
  // Deleting what is not there changes nothing and is no failure.
  std::string before = Slurp(ini_);
  EXPECT_TRUE(WritePrivateProfileString("Nope", "x", nullptr, ".\\orbel.ini"));
  EXPECT_EQ(Slurp(ini_), before);
}

TEST_F(ProfileTest, AWriteThatChangesNothingLeavesTheFileAlone) {
  // The inode number tells whether this is still the same file. Writing in place would keep it,
  // while renaming a new file over the old one changes it.
  auto inode = [this] {
    struct stat st {};
    return stat(ini_.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  // Puts the key in place first, so that the next write really is a repeat.
  ASSERT_TRUE(WritePrivateProfileString("Preferences", "Music", "1", ".\\orbel.ini"));
  const auto written = inode();
  const std::string before = Slurp(ini_);
  // The same value again (the key matched without case): the file is not replaced.
  EXPECT_TRUE(WritePrivateProfileString("preferences", "MUSIC", "1", ".\\orbel.ini"));
  EXPECT_EQ(inode(), written);
  EXPECT_EQ(Slurp(ini_), before);
  // Another value is written through a new file.
  EXPECT_TRUE(WritePrivateProfileString("Preferences", "Music", "0", ".\\orbel.ini"));
  // The new file is made while the old one still exists, so the two cannot have the same inode
  // number.
  EXPECT_NE(inode(), written);
  EXPECT_EQ(Get("Preferences", "Music"), "0");
}

TEST_F(ProfileTest, BareNamesLiveInTheWindowsDirectoryAndFilesAreCreated) {
  ASSERT_TRUE(WritePrivateProfileString("Names", "Player(1)", "Ann", "orbelhi.ini"));
  // The other spelling has to reach the file made by the line before, even where host file names
  // differ by case.
  ASSERT_TRUE(WritePrivateProfileString("NumNames", "number_of_names", "1", "ORBELHI.INI"));
  EXPECT_EQ(Slurp(root_ + "/windows/orbelhi.ini"), "[Names]\r\nPlayer(1)=Ann\r\n\r\n[NumNames]\r\nnumber_of_names=1\r\n");
  EXPECT_EQ(GetPrivateProfileInt("numnames", "NUMBER_OF_NAMES", 0, "orbelhi.ini"), 1u);
  // Written through a temporary file: nothing else is left beside it.
  int files = 0;
  // A temporary file left behind would raise this count to 2.
  for (auto& e : std::filesystem::directory_iterator(root_ + "/windows")) files += e.path().filename() != "platform.ini";
  EXPECT_EQ(files, 1);
  // Done after the count, because the call writes to a settings file of its own.
  ASSERT_TRUE(WriteProfileString("Desktop", "Wallpaper", "(None)"));
  char buf[32];
  EXPECT_EQ(GetProfileString("desktop", "wallpaper", "", buf, sizeof buf), 6u);
}

TEST_F(ProfileTest, AWriteThatCannotHappenFailsWithTheLastError) {
  // Cleared so that a nonzero error below must come from the failed write.
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileString("A", "B", "C", ".\\no\\such\\folder\\x.ini"));
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_FALSE(WritePrivateProfileString(nullptr, "B", "C", ".\\orbel.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The last line of the file has no line end. The write must add one before the new key, or the
// result would read "x=1y=2", and it uses the file's own LF, not CR LF.
TEST_F(ProfileTest, LineEndsOfTheFileAreKeptForNewLines) {
  std::string path = Put("work/unix.ini", "[A]\nx=1");
  ASSERT_TRUE(WritePrivateProfileString("A", "y", "2", ".\\unix.ini"));
  EXPECT_EQ(Slurp(path), "[A]\nx=1\ny=2\n");
}

}  // namespace
