// FindResource, LoadResource, LockResource, SizeofResource, FreeResource and LoadString over
// archives registered from scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/resource.h"
#include "platform/resource.h"
#include "support/rc_support.h"

namespace {

using orbel::test::ScopedRcScript;

// Runs the Win32 resource calls against modules registered from small scripts: lookup by name,
// type and language, string loading, bad handles and the lifetime of a module. Bytes chains
// LoadResource, LockResource and SizeofResource, so that most lookups can be checked by comparing
// contents. Many tests share kScript, whose ids and languages the expected values rely on. The
// later tests register archives directly, because they check what happens when a module is
// unregistered or stands in for the program's own.
std::string Bytes(HMODULE m, HRSRC r) {
  HGLOBAL h = LoadResource(m, r);
  // A failed load ends in a null pointer here and gives an empty string, so the caller sees a
  // mismatch instead of a crash.
  const char* p = static_cast<const char*>(LockResource(h));
  return p ? std::string(p, SizeofResource(m, r)) : std::string();
}

const char* const kScript = R"(
#include "orbelids.h"
42 RCDATA BEGIN "num" END
Named_Data RCDATA BEGIN "name" END
16100 TILE BEGIN "tile" END
DIB_PTEXTURE DIB BEGIN "dib" END
300 256 BEGIN "t256" END
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
7 RCDATA BEGIN "en-us" END
LANGUAGE LANG_GERMAN, SUBLANG_DEFAULT
7 RCDATA BEGIN "de" END
LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL
STRINGTABLE
BEGIN
  1, "Player"
  2, "Caf\xe9 \x80 and more"
  17, "second block"
END
)";

TEST(FindResource, NumericNamedAndHashIdsWithStandardAndCustomTypes) {
  ScopedRcScript s(kScript);
  HMODULE m = s.module();
  ASSERT_NE(m, nullptr);
  struct Case {
    LPCSTR name;
    LPCSTR type;
    const char* bytes;
  };
  // A name or type matches without regard to case, and "#" before decimal digits means the number:
  // "#42" finds the same resource as MAKEINTRESOURCE(42).
  const Case cases[] = {
      {MAKEINTRESOURCE(42), RT_RCDATA, "num"},
      {"#42", RT_RCDATA, "num"},
      {"named_data", RT_RCDATA, "name"},
      {"NAMED_DATA", "#10", "name"},
      {MAKEINTRESOURCE(16100), "TILE", "tile"},
      {MAKEINTRESOURCE(16100), "tile", "tile"},
      {"Dib_PTexture", "DIB", "dib"},
      {MAKEINTRESOURCE(300), MAKEINTRESOURCE(256), "t256"},
      {"#300", "#256", "t256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    HRSRC r = FindResource(m, c.name, c.type);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Bytes(m, r), c.bytes);
    EXPECT_EQ(Bytes(nullptr, r), c.bytes);  // the handle alone names its module
  }
}

TEST(FindResource, MissingResourcesSayWhatIsMissing) {
  ScopedRcScript s(kScript);
  HMODULE m = s.module();
  struct Case {
    LPCSTR name;
    LPCSTR type;
    DWORD error;
  };
  // The type is judged first: an absent type gives the type error even where the name 42 exists
  // under another type. "#70000" does not fit the 16 bits of a numeric id.
  const Case cases[] = {
      {MAKEINTRESOURCE(43), RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"42", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},  // a name "42" is not the number 42
      {MAKEINTRESOURCE(42), RT_BITMAP, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {MAKEINTRESOURCE(16100), "TILES", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"#0", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"#70000", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCE(42), MAKEINTRESOURCE(0), ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Cleared on each pass, since several cases in a row expect the same code.
    SetLastError(0);
    EXPECT_EQ(FindResource(m, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST(FindResourceEx, PicksTheLanguageAskedForOrFallsBack) {
  ScopedRcScript s(kScript);
  HMODULE m = s.module();
  auto find = [&](WORD lang) {
    // FindResourceEx takes the type before the name, the reverse of FindResource.
    HRSRC r = FindResourceEx(m, RT_RCDATA, MAKEINTRESOURCE(7), lang);
    return r ? Bytes(m, r) : std::string("<none>");
  };
  EXPECT_EQ(find(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)), "de");
  EXPECT_EQ(find(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), "en-us");
  EXPECT_EQ(find(MAKELANGID(LANG_ENGLISH, SUBLANG_NEUTRAL)), "en-us");  // any English
  // Neutral accepts some language without fixing which, so only success is checked.
  EXPECT_NE(find(MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)), "<none>");
  SetLastError(0);
  // Resource 7 exists in English and German only. A specific language with no match fails rather
  // than falling back to one of those.
  EXPECT_EQ(find(MAKELANGID(LANG_FRENCH, SUBLANG_DEFAULT)), "<none>");
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_LANG_NOT_FOUND));
  EXPECT_NE(FindResource(m, MAKEINTRESOURCE(7), RT_RCDATA), nullptr);
}

TEST(LoadString, CopiesConvertsAndTruncates) {
  ScopedRcScript s(kScript);
  HINSTANCE m = s.module();
  char buf[64];
  // The result counts the characters without the NUL.
  EXPECT_EQ(LoadString(m, 1, buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "Player");
  EXPECT_EQ(LoadString(m, 2, buf, sizeof buf), 15);
  EXPECT_STREQ(buf, "Caf\xe9 \x80 and more");  // back to Windows-1252
  // Strings are stored in blocks of 16: id 17 is in block 17 / 16 + 1 = 2, at index 1.
  EXPECT_EQ(LoadString(m, 17, buf, sizeof buf), 12);
  EXPECT_STREQ(buf, "second block");

  // Filled with a letter so that a missing terminator would show. Four bytes leave room for three
  // characters and the NUL.
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(LoadString(m, 1, small, sizeof small), 3);
  EXPECT_STREQ(small, "Pla");
  char one[1] = {'x'};
  // One byte holds only the NUL, so nothing is copied, yet the buffer is still written.
  EXPECT_EQ(LoadString(m, 1, one, 1), 0);
  EXPECT_EQ(one[0], '\0');

  // Missing: a hole in a present block, an absent block, and an id beyond any block.
  for (UINT id : {0u, 3u, 15u, 40u, 0xFFFFu}) {
    // Old contents show that a failed load empties the buffer and does not just return 0. Ids 0, 3
    // and 15 are holes in block 1, while 40 falls in block 3, which the script does not have.
    std::strcpy(buf, "stale");
    EXPECT_EQ(LoadString(m, id, buf, sizeof buf), 0) << id;
    EXPECT_STREQ(buf, "");
  }
  EXPECT_EQ(LoadString(m, 1, nullptr, 10), 0);
  EXPECT_EQ(LoadString(m, 1, buf, 0), 0);
}

TEST(ResourceHandles, BadHandlesFailWithTheLastErrorSet) {
  ScopedRcScript s(kScript);
  HMODULE m = s.module();
  // Made-up values that no call handed out; the resource calls have to recognise them as unknown.
  auto bogus_module = reinterpret_cast<HMODULE>(uintptr_t(0x1234560));
  auto bogus_res = reinterpret_cast<HRSRC>(uintptr_t(0x7654320));
  int stack_thing = 0;

  SetLastError(0);
  EXPECT_EQ(FindResource(bogus_module, MAKEINTRESOURCE(42), RT_RCDATA), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  SetLastError(0);
  EXPECT_EQ(LoadResource(m, bogus_res), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(SizeofResource(m, bogus_res), 0u);
  SetLastError(0);
  // A readable address is not enough: the pointer must be one that belongs to a loaded resource.
  EXPECT_EQ(LockResource(&stack_thing), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(LockResource(nullptr), nullptr);
  // FreeResource reports success as FALSE, so a nonzero result is the failure here.
  EXPECT_NE(FreeResource(&stack_thing), FALSE);

  HRSRC r = FindResource(m, MAKEINTRESOURCE(42), RT_RCDATA);
  ASSERT_NE(r, nullptr);
  HGLOBAL h = LoadResource(m, r);
  EXPECT_EQ(FreeResource(h), FALSE);
  EXPECT_EQ(LockResource(h), h);  // freeing changes nothing: data live as long as the module

  // A resource handle belongs to its module.
  ScopedRcScript other("1 RCDATA BEGIN 1 END");
  // The handle r is still good. It is refused only because the module passed with it is another
  // one; with a null module it would be looked up by itself, as the first test shows.
  EXPECT_EQ(LoadResource(other.module(), r), nullptr);
}

TEST(ResourceArchives, UnregisteringInvalidatesTheModuleAndItsHandles) {
  HINSTANCE m = orbel::test::RegisterRcScript("5 RCDATA BEGIN \"five\" END");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(plat::IsResourceModule(m));
  HRSRC r = FindResource(m, MAKEINTRESOURCE(5), RT_RCDATA);
  HGLOBAL h = LoadResource(m, r);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(plat::UnregisterResourceArchive(m), TRUE);
  EXPECT_FALSE(plat::IsResourceModule(m));
  EXPECT_EQ(FindResource(m, MAKEINTRESOURCE(5), RT_RCDATA), nullptr);
  // With a null module the handle alone has to be found stale.
  EXPECT_EQ(LoadResource(nullptr, r), nullptr);
  // The data pointer obtained before must be refused too, so h may not be used once its module is
  // gone.
  EXPECT_EQ(LockResource(h), nullptr);
  // A second unregistering reports failure and does no harm.
  EXPECT_EQ(plat::UnregisterResourceArchive(m), FALSE);
}

TEST(ResourceArchives, TwoArchivesAreTwoModules) {
  // Both scripts use the same id and type, so only the module can tell the two resources apart.
  ScopedRcScript a("1 RCDATA BEGIN \"a\" END");
  ScopedRcScript b("1 RCDATA BEGIN \"b\" END");
  ASSERT_NE(a.module(), b.module());
  EXPECT_EQ(Bytes(a.module(), FindResource(a.module(), MAKEINTRESOURCE(1), RT_RCDATA)), "a");
  EXPECT_EQ(Bytes(b.module(), FindResource(b.module(), MAKEINTRESOURCE(1), RT_RCDATA)), "b");
}

TEST(ResourceArchives, MainModuleReadsTheArchiveItIsGiven) {
  // Test programs embed no archive: the program's own module has no resources until told.
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(99), RT_RCDATA), nullptr);
  ScopedRcScript s("99 RCDATA BEGIN \"main\" END");
  // From here on a null module, MainModule() and GetModuleHandle(nullptr) lead to this archive,
  // until the call with null below takes it away again.
  plat::UseArchiveForMainModule(s.module());
  EXPECT_EQ(Bytes(nullptr, FindResource(nullptr, MAKEINTRESOURCE(99), RT_RCDATA)), "main");
  HMODULE main = plat::kernel::MainModule();
  EXPECT_EQ(Bytes(main, FindResource(main, MAKEINTRESOURCE(99), RT_RCDATA)), "main");
  // ResourceBytes takes type and then name, unlike FindResource above.
  auto bytes = plat::kernel::ResourceBytes(GetModuleHandle(nullptr), RT_RCDATA, MAKEINTRESOURCE(99));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "main");
  // The setting holds for the whole process, so it is undone here; otherwise later tests would
  // find resources in the main module.
  plat::UseArchiveForMainModule(nullptr);
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(99), RT_RCDATA), nullptr);
}

TEST(ResourceArchives, ArchiveFileRegistersAndAMissingFileFails) {
  std::vector<uint8_t> bytes = orbel::test::CompileRcScript("3 RCDATA BEGIN \"file\" END");
  std::string path = testing::TempDir() + "/archive-test.res";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  HINSTANCE m = plat::RegisterResourceArchiveFile(path.c_str());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Bytes(m, FindResource(m, MAKEINTRESOURCE(3), RT_RCDATA)), "file");
  plat::UnregisterResourceArchive(m);
  // Deleting the file turns the same path into the missing-file case that follows.
  std::remove(path.c_str());
  SetLastError(0);
  EXPECT_EQ(plat::RegisterResourceArchiveFile(path.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

}  // namespace
