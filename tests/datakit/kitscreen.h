// A window's 640 x 480 client area as the kit's screen tests keep it: written into docs/datakit
// and compared with its kept picture in tests/datakit/pictures (ORBEL_UPDATE_PICTURES=1 writes a
// missing or changed one).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/png.h"
#include "platform/testing/testing.h"
#include "support/app_frame_fixture.h"

namespace kit_test {

inline void CheckClientScreenshot(HWND window, const char* name) {
  namespace pt = plat::testing;
  const std::filesystem::path docs = std::filesystem::path(ORBEL_SOURCE_DIR) / "docs" / "datakit";
  const std::filesystem::path kept = std::filesystem::path(ORBEL_SOURCE_DIR) / "tests" / "datakit" / "pictures";
  const POINT at = app_test::OnScreen(window, 0, 0);
  const std::vector<uint32_t> screen = pt::ReadScreen();
  const int width = pt::ScreenWidth();
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) pixels.push_back(screen[size_t((at.y + y) * width + at.x + x)]);
  EXPECT_TRUE(plat::backend::WritePng((docs / name).string(), pixels.data(), 640, 640, 480)) << name;
  const pt::Comparison same = pt::ComparePixels(pixels, 640, 480, (kept / name).string());
  EXPECT_TRUE(same.same) << name << ": " << same.message;
}

}  // namespace kit_test
