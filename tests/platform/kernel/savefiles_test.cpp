// What a careful save stands on: a rename that replaces its target in one step, the full and the
// resolved form of a path, and the failures a test can inject into writes, flushes and renames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "kernel_fixture.h"
#include "platform/testing/testing.h"
#include "platform/win.h"

namespace {

namespace pt = plat::testing;

using SaveFiles = KernelWorld;

// The refused move must leave both files as they were, because the second move uses them again.
TEST_F(SaveFiles, MoveFileExReplacesOnlyWhenAsked) {
  Put("work/new.txt", "new");
  Put("work/old.txt", "old");
  EXPECT_FALSE(MoveFileEx("new.txt", "old.txt", 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileEx("new.txt", "old.txt", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(Slurp(root_ + "/work/old.txt"), "new");
  // The source is gone, so the file was moved and not copied.
  EXPECT_FALSE(std::filesystem::exists(root_ + "/work/new.txt"));
}

// The full path is worked out from the text alone, while the resolved path asks the file system
// where links lead. Neither needs the last name to exist.
TEST_F(SaveFiles, FullPathsDropDotsAndResolvedPathsFollowLinks) {
  std::filesystem::create_directories(root_ + "/outside");
  std::filesystem::create_directory_symlink(root_ + "/outside", root_ + "/work/link");
  char full[MAX_PATH], resolved[MAX_PATH];
  ASSERT_GT(GetFullPathName(".\\a\\..\\b.txt", sizeof full, full, nullptr), 0u);
  ASSERT_GT(GetResolvedPathName(".\\a\\..\\b.txt", sizeof resolved, resolved), 0u);
  EXPECT_STREQ(full, resolved);  // no link on the way
  std::string work = full;
  // The last 11 characters are "\\work" with 5 and "\\b.txt" with 6, so "a\\.." has cancelled out.
  EXPECT_EQ(work.substr(work.size() - 11), "\\work\\b.txt");
  ASSERT_GT(GetFullPathName("link\\x.txt", sizeof full, full, nullptr), 0u);
  ASSERT_GT(GetResolvedPathName("link\\x.txt", sizeof resolved, resolved), 0u);
  EXPECT_NE(std::string(full).find("\\work\\link\\x.txt"), std::string::npos) << full;
  EXPECT_NE(std::string(resolved).find("\\outside\\x.txt"), std::string::npos) << resolved;
}

// The number given when arming says which call from then on fails. That call uses the fault up,
// and later ones work again.
TEST_F(SaveFiles, TheArmedCallFailsOnceWithItsError) {
  FILE* f = fopen("f.bin", "wb");
  ASSERT_NE(f, nullptr);
  // Armed for the second write: "a" goes through, "b" fails and "c" goes through, which is why the
  // file ends up as "ac".
  pt::FailFileCall(pt::FileCall::Write, 2, ENOSPC);
  EXPECT_EQ(plat_fwrite("a", 1, 1, f), 1u);
  EXPECT_EQ(plat_fwrite("b", 1, 1, f), 0u);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(plat_fwrite("c", 1, 1, f), 1u);
  pt::FailFileCall(pt::FileCall::Flush, 1, EIO);
  EXPECT_EQ(plat_fflush(f), EOF);
  // The flush before it used up the fault, so this one succeeds.
  EXPECT_EQ(_commit(_fileno(f)), 0);
  std::fclose(f);
  EXPECT_EQ(Slurp(root_ + "/work/f.bin"), "ac");
  pt::FailFileCall(pt::FileCall::Rename, 1, EACCES);
  EXPECT_FALSE(MoveFileEx("f.bin", "g.bin", MOVEFILE_REPLACE_EXISTING));
  // Armed once more and cleared before any rename, so the last move must succeed.
  pt::FailFileCall(pt::FileCall::Rename, 1, EACCES);
  pt::ClearFileFaults();
  EXPECT_TRUE(MoveFileEx("f.bin", "g.bin", MOVEFILE_REPLACE_EXISTING));
}

}  // namespace
