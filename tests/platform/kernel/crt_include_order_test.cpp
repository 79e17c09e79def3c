// The program and other areas include the layer first and the standard headers after it.
#include "platform/win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

namespace {

TEST(CrtIncludedFirst, StandardHeadersAfterTheLayerStillWork) {
  char buf[32];
  // One digit more than the host's own two-digit exponent, which shows that the qualified std::
  // name reaches the layer's formatter too.
  std::sprintf(buf, "%E", 1.0);
  EXPECT_STREQ(buf, "1.000000E+000");
  std::list<int> l{1, 2, 1, 3};
  // The list member, the algorithm and the filesystem function share their name with the C call
  // remove, so remapping that name must leave all three usable.
  l.remove(1);
  EXPECT_EQ(l.size(), 2u);
  std::vector<int> v{4, 5, 4};
  v.erase(std::remove(v.begin(), v.end(), 4), v.end());
  EXPECT_EQ(v.size(), 1u);

  std::filesystem::path p = std::filesystem::temp_directory_path() / "orbel-crt-order.txt";
  FILE* f = std::fopen(p.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("x", f);
  std::fclose(f);
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::remove(p, ec));
  EXPECT_FALSE(std::filesystem::remove(p));
  EXPECT_EQ(std::rand() <= RAND_MAX, true);
}

}  // namespace
