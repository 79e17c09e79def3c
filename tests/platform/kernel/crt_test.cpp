/*
 * Pins down the C runtime and string calls of the platform layer by exact results: random numbers,
 * formatting, scanning, ordering and file access. The earlier tests need nothing but local
 * buffers. The CrtFiles tests run in KernelWorld, where root_ is a host folder whose work
 * subfolder is the current directory. They make files with Put or through the layer's own calls,
 * mostly under Windows-style names, and then check them by host path with Slurp or
 * std::filesystem, so a mistake in name mapping or line-end translation shows up from the other
 * side.
 */
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "kernel_fixture.h"
#include "platform/kernel/hostpath.h"
#include "platform/win.h"

namespace {

// The program's random helpers depend on the platform's own sequence.
TEST(Crt, RandIsThePlatformsGenerator) {
  // Stops the build if the host's larger RAND_MAX shows through.
  static_assert(RAND_MAX == 32767);
  srand(1);
  const int want[] = {41, 18467, 6334, 26500, 19169};
  for (int w : want) EXPECT_EQ(rand(), w);
  // Seeding again with 1 restarts the sequence at 41, and the std:: names must share it.
  std::srand(1);
  EXPECT_EQ(std::rand(), 41);
}

TEST(Crt, PrintfWritesThreeExponentDigitsAndPlatformWidths) {
  struct Case {
    std::string got, want;
  };
  char b[128];
  // Passes each argument on with its own type, which is how a 32-bit LONG and a 64-bit host long
  // can both be printed correctly by %ld in the table below.
  auto f = [&b](auto... args) {
    sprintf(b, args...);
    return std::string(b);
  };
  // Some values are worked out from the widths: %hd keeps 16 bits, so 70000 - 65536 gives 4464,
  // and %012.1e pads the nine characters of -5.0e+000 with three zeros after the sign. %p prints
  // eight digits without a prefix.
  Case cases[] = {
      {f("%1.1E", 1234.5), "1.2E+003"},
      {f("%e", 0.0), "0.000000e+000"},
      {f("%e", -1e100), "-1.000000e+100"},
      {f("%g", 1e10), "1e+010"},
      {f("%G", 1.5e-5), "1.5E-005"},
      {f("[%12.2e]", 1234.0), "[   1.23e+003]"},  // the width counts the third digit
      {f("[%-11.1E]", 5.0), "[5.0E+000   ]"},
      {f("[%012.1e]", -5.0), "[-0005.0e+000]"},
      {f("%.3f|%02d|%4d.|%.1f%%", 2.5, 7, 42, 99.44), "2.500|07|  42.|99.4%"},
      {f("%ld %lu", static_cast<LONG>(-5), static_cast<DWORD>(4000000000u)), "-5 4000000000"},
      {f("%ld", 3000000000L), "3000000000"},  // a host long prints whole
      {f("%u %x %X", -1, -1, 255), "4294967295 ffffffff FF"},
      {f("%hd %hu", 70000, 70000), "4464 4464"},
      {f("%I64d %lld", static_cast<long long>(1) << 40, -(static_cast<long long>(1) << 40)),
       "1099511627776 -1099511627776"},
      {f("[%5s|%-5s|%.2s]", "ab", "cd", "xyz"), "[   ab|cd   |xy]"},
      {f("%s", static_cast<const char*>(nullptr)), "(null)"},
      {f("%c%c", 'o', 'k'), "ok"},
      {f("%#x %#o %+d % d", 31, 8, 5, 5), "0x1f 010 +5  5"},
      {f("%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 0.25), "   1|2  |0.2"},
      {f("%p", reinterpret_cast<void*>(0x1234)), "00001234"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Goes through a real va_list, where the argument types are no longer known, so vsprintf has only
// the format to tell it how wide each value is.
int VaFormat(char* buf, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vsprintf(buf, fmt, ap);
  va_end(ap);
  return n;
}

TEST(Crt, VaListFormsReadLongAsThirtyTwoBits) {
  char buf[64];
  // The count leaves out the NUL: 2 + 1 + 10 + 1 + 13 = 27.
  EXPECT_EQ(VaFormat(buf, "%ld|%lu|%E", static_cast<LONG>(-7), static_cast<DWORD>(0xFFFFFFFF), 10.0), 27);
  EXPECT_STREQ(buf, "-7|4294967295|1.000000E+001");
}

TEST(Crt, SnprintfCutsWithoutANulWhenFull) {
  char buf[8];
  // The x filling makes the first byte after the output visible, so a NUL written there or left
  // out can be told apart.
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(_snprintf(buf, 8, "%d", 1234), 4);
  EXPECT_STREQ(buf, "1234");
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(_snprintf(buf, 4, "%s", "abcd"), 4);  // exactly full: no NUL
  // Built with an explicit length because the buffer holds no terminator at this point.
  EXPECT_EQ(std::string(buf, 5), "abcdx");
  // Text that is too long answers -1, yet the first four characters are still stored.
  EXPECT_EQ(_snprintf(buf, 4, "%s", "abcdef"), -1);
  EXPECT_EQ(std::string(buf, 5), "abcdx");
}

TEST(Crt, WsprintfKnowsOnlyItsSubset) {
  char buf[2048];
  EXPECT_EQ(wsprintf(buf, "%d %u %i %x %X %s %c", -3, 3u, 4, 254, 254, "str", 'c'), 18);
  EXPECT_STREQ(buf, "-3 3 4 fe FE str c");
  wsprintf(buf, "%ld %lu %lx %li|%-5d|%05d|%#x|%.3s", static_cast<LONG>(-1), static_cast<DWORD>(7), 255L, 9L, 12, 12, 31,
           "abcdef");
  EXPECT_STREQ(buf, "-1 7 ff 9|12   |00012|0x1f|abc");
  wsprintf(buf, "Player(%d) %f", 2, 1.5);  // no floats: the letter stands
  EXPECT_STREQ(buf, "Player(2) f");
  std::string big(3000, 'a');
  // 1023 characters and the NUL make up the 1024 bytes.
  EXPECT_EQ(wsprintf(buf, "%s", big.c_str()), 1023);  // the platform's 1024-byte limit
  EXPECT_EQ(strlen(buf), 1023u);
}

TEST(Crt, StringCallsUseThePlatformsOrder) {
  EXPECT_EQ(lstrcmpi("Time Zone", "time zone"), 0);
  EXPECT_EQ(lstrcmpi("\xC9quateur", "\xE9QUATEUR"), 0);   // É and é
  EXPECT_LT(lstrcmpi("\xC9quateur", "Ethiopia"), 0);     // accents sort with their letter
  EXPECT_GT(lstrcmpi("\xC9quateur", "Equateur"), 0);     // and after the plain one
  EXPECT_LT(lstrcmpi("apple", "Banana"), 0);
  // By bytes 'B' (0x42) would come before 'a' (0x61), the opposite result.
  EXPECT_LT(lstrcmp("apple", "Banana"), 0);  // word order, not byte order
  EXPECT_LT(lstrcmp("a", "A"), 0);
  EXPECT_GT(lstrcmp("abc", "ab"), 0);
  EXPECT_LT(lstrcmp(nullptr, ""), 0);
  char buf[8];
  // The count includes the NUL, so 5 leaves room for four characters.
  EXPECT_STREQ(lstrcpyn(buf, "abcdefghij", 5), "abcd");
  lstrcpy(buf, "ab");
  EXPECT_STREQ(lstrcat(buf, "cd"), "abcd");
  EXPECT_EQ(lstrlen(buf), 4);
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(MulDiv(10, 3, 4), 8);   // 7.5 rounds away from zero
  EXPECT_EQ(MulDiv(-10, 3, 4), -8);
  // The result would be 0x100000000, one bit too wide for 32. The same -1 reports a zero divisor,
  // so callers cannot tell the two apart.
  EXPECT_EQ(MulDiv(0x40000000, 8, 2), -1);  // does not fit
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

// The pin files' reader: "%ld" fills a LONG and never the bytes beside it.
TEST(Crt, ScanfStoresIntoEachArgumentsOwnType) {
  // guard lies directly behind lat, so storing eight bytes for %ld would overwrite it.
  struct {
    LONG lat = 0;
    LONG guard = 0x5A5A5A5A;
  } pin;
  LONG lon = 0;
  int kind = 0, icon = 0;
  char text[260], image[260];
  // The quoted name at the end has no conversion and is left unread, hence 6.
  EXPECT_EQ(sscanf("614418932 -1988809 1 196 nullpinfilename pic.bmp \"London\"", "%ld %ld %i %i %s %s", &pin.lat,
                   &lon, &kind, &icon, text, image),
            6);
  EXPECT_EQ(pin.lat, 614418932);
  EXPECT_EQ(pin.guard, 0x5A5A5A5A);
  EXPECT_EQ(lon, -1988809);
  EXPECT_EQ(kind + icon, 197);
  EXPECT_STREQ(image, "pic.bmp");

  long host = 0;  // a host long takes all 64 bits
  short s = 0;
  double d = 0;
  float fl = 0;
  EXPECT_EQ(sscanf("5000000000 70 2.5 0.25", "%ld %hd %lf %f", &host, &s, &d, &fl), 4);
  EXPECT_EQ(host, 5000000000L);
  EXPECT_EQ(s + d + fl, 72.75);

  // Counts: literal mismatches stop, %* and %n assign nothing, empty input is EOF.
  char c = 0;
  int n = 0, check = 0, consumed = 0;
  // The literal is split because C is a hex digit and would otherwise be taken into the \x1A
  // escape.
  EXPECT_EQ(sscanf("\x1A" "CRC(77)", "%cCRC(%d)", &c, &check), 2);
  EXPECT_EQ(c * 100 + check, 26 * 100 + 77);
  EXPECT_EQ(sscanf("Count = 3", "Count = %d%n", &n, &consumed), 1);
  // Nine characters are consumed and n is 3, so 3 * 100 + 9 = 309.
  EXPECT_EQ(n * 100 + consumed, 309);
  EXPECT_EQ(sscanf("Cnt = 3", "Count = %d", &n), 0);
  EXPECT_EQ(sscanf("7 8", "%*d %d", &n), 1);
  EXPECT_EQ(n, 8);
  // A ] placed right after the ^ belongs to the set; the second one closes it.
  EXPECT_EQ(sscanf("ab]cd", "%[^]]", text), 1);
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(sscanf("", "%d", &n), EOF);
  EXPECT_EQ(sscanf("  ", "%d", &n), EOF);
  // Input is present but does not match, so the answer is 0 and not EOF.
  EXPECT_EQ(sscanf("x", "%d", &n), 0);
  EXPECT_EQ(sscanf("12", "%s", &n), 0);  // a number's place given a text: refused, not overrun
}

class CrtFiles : public KernelWorld {};

TEST_F(CrtFiles, PinLinesRoundTripThroughFprintfAndFscanf) {
  FILE* f = fopen(".\\pins.pin", "wb");
  ASSERT_NE(f, nullptr);
  const LONG lat = 614418932, lon = -1988809;
  fprintf(f, "Count = %d\n", 1);
  fprintf(f, "%ld %ld %i %i %s %s \"%s\"\n", lat, lon, 1, 196, "nullpinfilename", "nullpinfilename", "London");
  fprintf(f, "%cCRC(%d)", 26, 77);
  fclose(f);

  f = fopen(".\\pins.pin", "rb");
  ASSERT_NE(f, nullptr);
  int count = 0, kind = 0, icon = 0, check = 0;
  // The third element is a guard against a store wider than LONG.
  LONG got[3] = {0, 0, 0x7777};
  char a[260], b[260], c = 0;
  EXPECT_EQ(fscanf(f, "Count = %d\n", &count), 1);
  EXPECT_EQ(fscanf(f, "%ld %ld %i %i %s %s", &got[0], &got[1], &kind, &icon, a, b), 6);
  char rest[64];
  // Takes the rest of the line, including its end. %c does not skip white space, so without this
  // the next fscanf would read the blank before the quoted name instead of the byte 26.
  ASSERT_NE(fgets(rest, sizeof rest, f), nullptr);
  EXPECT_STREQ(rest, " \"London\"\n");
  // Byte 26 is Ctrl-Z, which ends a file read as text, so the file has to be opened with "rb".
  EXPECT_EQ(fscanf(f, "%cCRC(%d)", &c, &check), 2);
  EXPECT_EQ(fscanf(f, "%d", &count), EOF);
  fclose(f);
  EXPECT_EQ(got[0], lat);
  EXPECT_EQ(got[1], lon);
  EXPECT_EQ(got[2], 0x7777);
  EXPECT_EQ(kind * 1000 + icon, 1196);
  EXPECT_EQ(c, 26);
  EXPECT_EQ(check, 77);
}

TEST_F(CrtFiles, TextModeTranslatesLineEndsBothWays) {
  FILE* f = fopen(".\\Out.txt", "wt");
  ASSERT_NE(f, nullptr);
  fprintf(f, "%d %d\n", 1, 2);
  fputs("line\n", f);
  fclose(f);
  EXPECT_EQ(Slurp(root_ + "/work/Out.txt"), "1 2\r\nline\r\n");

  f = fopen("out.TXT", "a");  // no letter: text, as the platform's default
  fputs("more\n", f);
  fclose(f);
  EXPECT_EQ(Slurp(root_ + "/work/Out.txt"), "1 2\r\nline\r\nmore\r\n");

  Put("work/In.sts", "12 34 56\r\nx\ry\r\n\r\nend\x1A" "after");
  f = fopen(".\\in.sts", "rt");
  ASSERT_NE(f, nullptr);
  int a, b, c;
  // The \n in the format skips any run of white space, which leaves the next read at the x.
  ASSERT_EQ(fscanf(f, "%d %d %d\n", &a, &b, &c), 3);
  EXPECT_EQ(a + b + c, 102);
  char line[32];
  std::vector<std::string> lines;
  while (fgets(line, sizeof line, f)) lines.push_back(line);
  fclose(f);
  EXPECT_EQ(lines, (std::vector<std::string>{"x\ry\n", "\n", "end"}));  // a lone CR stays; Ctrl-Z ends

  f = fopen(".\\in.sts", "rb");
  ASSERT_NE(f, nullptr);
  fseek(f, 0, SEEK_END);
  // 10 bytes for the numbers' line, 5 for x and y, 2 for the empty line, 3 for end, 1 for Ctrl-Z
  // and 5 after it.
  EXPECT_EQ(ftell(f), 26);  // binary reads every byte
  fclose(f);
}

// A read-only drive behaves as a CD even for a process that could write there (CI runs as root).
TEST_F(CrtFiles, NothingIsWrittenOnAReadOnlyDrive) {
  Put("cd/pins/old.pin", "old");
  Put("cd/pins/keep.txt", "k");
  // D: is laid over the cd folder and marked as a read-only CD, while C: covers the whole host
  // tree.
  SetDrives("C=/;D=" + root_ + "/cd,cdrom,ro");
  EXPECT_EQ(GetDriveType("D:\\"), static_cast<UINT>(DRIVE_CDROM));
  EXPECT_EQ(_access("D:\\pins\\old.pin", 0), 0);
  // Mode 2 asks for write access, where mode 0 asks only whether the name exists.
  EXPECT_EQ(_access("D:\\pins\\old.pin", 2), -1);
  EXPECT_EQ(_access("D:\\pins", 2), -1);
  errno = 0;
  EXPECT_EQ(fopen("D:\\pins\\new.pin", "w"), nullptr);
  EXPECT_EQ(errno, EROFS);
  EXPECT_EQ(fopen("D:\\pins\\old.pin", "a"), nullptr);
  EXPECT_EQ(fopen("D:\\pins\\old.pin", "r+"), nullptr);
  FILE* f = fopen("D:\\pins\\old.pin", "r");  // reading is fine
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(rename("D:\\pins\\old.pin", "D:\\pins\\moved.pin"), -1);
  // Moving a file off the drive is refused too, since it would remove the original.
  EXPECT_EQ(rename("D:\\pins\\old.pin", (root_ + "/work/out.pin").c_str()), -1);
  EXPECT_EQ(_unlink("D:\\pins\\keep.txt"), -1);
  EXPECT_EQ(_mkdir("D:\\new"), -1);
  EXPECT_FALSE(DeleteFile("D:\\pins\\keep.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_PROTECT));
  EXPECT_FALSE(CreateDirectory("D:\\made", nullptr));
  EXPECT_EQ(_lcreat("D:\\pins\\x.pin", 0), HFILE_ERROR);
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "D:\\pins\\p.ini"));
  EXPECT_NE(GetFileAttributes("D:\\pins\\old.pin") & FILE_ATTRIBUTE_READONLY, 0u);
  // Looks at the host folder directly to show that the refused calls left no trace.
  EXPECT_EQ(Slurp(root_ + "/cd/pins/old.pin"), "old");
  EXPECT_TRUE(std::filesystem::exists(root_ + "/cd/pins/keep.txt"));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/cd/pins/new.pin"));
  // The writable C: above it still writes.
  f = fopen((root_ + "/work/out.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
}

TEST_F(CrtFiles, FileCallsGoThroughThePathMapping) {
  Put("work/Game/Scores.DAT", "s");
  EXPECT_EQ(_access(".\\game\\scores.dat", 0), 0);
  EXPECT_EQ(_access(".\\game", 2), 0);
  EXPECT_EQ(_access(".\\game\\none.dat", 0), -1);
  EXPECT_EQ(_access("Q:\\x", 0), -1);

  EXPECT_EQ(rename("game\\SCORES.dat", "game\\new.dat"), 0);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/work/Game/new.dat"));
  Put("work/Game/other.dat");
  // A plain POSIX rename would replace the target here.
  EXPECT_EQ(rename("game\\new.dat", "GAME\\OTHER.DAT"), -1);  // never over an existing file
  EXPECT_EQ(_unlink("Game\\New.Dat"), 0);
  // The failed rename left new.dat in place for the first _unlink, and now it is gone.
  EXPECT_EQ(_unlink("Game\\New.Dat"), -1);

  EXPECT_EQ(mkdir(".\\Pins"), 0);
  EXPECT_EQ(mkdir(".\\PINS"), -1);
  EXPECT_EQ(_chdir("pins"), 0);
  char buf[MAX_PATH];
  ASSERT_NE(_getcwd(buf, sizeof buf), nullptr);
  EXPECT_EQ(plat::kernel::HostPath(buf), root_ + "/work/Pins");
  EXPECT_EQ(_getcwd(buf, 3), nullptr);
  // With a null buffer the call allocates the result, and the caller must free it.
  char* owned = _getcwd(nullptr, 0);
  ASSERT_NE(owned, nullptr);
  EXPECT_STREQ(owned, buf);
  free(owned);

  // The algorithm of the same name is untouched by the remapping.
  std::vector<int> v{1, 2, 1};
  v.erase(std::remove(v.begin(), v.end(), 1), v.end());
  EXPECT_EQ(v, std::vector<int>{2});
}

TEST_F(CrtFiles, ClassicFileHandlesAreSmallAndChecked) {
  HFILE h = _lcreat(".\\Data.bin", 0);
  ASSERT_NE(h, HFILE_ERROR);
  // Values up to 2 belong to the standard streams, and the upper bound keeps a handle within 16
  // bits.
  EXPECT_GT(h, 2);
  EXPECT_LT(h, 65536);
  EXPECT_EQ(_lwrite(h, "abcdef", 6), 6u);
  EXPECT_EQ(_llseek(h, 2, FILE_BEGIN), 2);
  EXPECT_EQ(_lwrite(h, "", 0), 0u);  // writing nothing cuts the file here
  EXPECT_EQ(_llseek(h, 0, FILE_END), 2);
  // Position 2 minus 5 would lie before the start of the file.
  EXPECT_EQ(_llseek(h, -5, FILE_CURRENT), HFILE_ERROR);
  EXPECT_EQ(_lclose(h), 0);
  EXPECT_EQ(_lclose(h), HFILE_ERROR);

  h = _lopen("DATA.BIN", OF_READ);
  char buf[8] = {};
  // Eight bytes are asked for and two remain after the cut; the zeroed buffer terminates them.
  EXPECT_EQ(_lread(h, buf, sizeof buf), 2u);
  EXPECT_STREQ(buf, "ab");
  _lclose(h);
  EXPECT_EQ(_lread(1, buf, 1), static_cast<UINT>(HFILE_ERROR));  // not a file we opened
  EXPECT_EQ(_lopen("missing.bin", OF_READ), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // OpenFile finds a bare name in the Windows directory too and names it in the OFSTRUCT.
  Put("windows/orbelhi.ini", "[x]");
  OFSTRUCT ofs{};
  // OF_EXIST only tests for the file and leaves nothing open, so the result is not closed.
  EXPECT_NE(OpenFile("ORBELHI.INI", &ofs, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(plat::kernel::HostPath(ofs.szPathName), root_ + "/windows/orbelhi.ini");
  EXPECT_NE(OpenFile(".\\data.bin", &ofs, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(OpenFile(".\\orbel.ini", &ofs, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(ofs.nErrCode, ERROR_FILE_NOT_FOUND);
}

}  // namespace
