// The kit's screen tests: a window's 640 x 480 client area drawn from an installation. By default
// the installation is the test one and each screen is compared with its kept picture in
// tests/datakit/pictures (ORBEL_UPDATE_PICTURES=1 writes a missing or changed one); nothing is
// written into docs/. When ORBEL_DOCS_INSTALLATION names an installation the kit built, the same
// screens are drawn from it and written into docs/datakit instead, without a comparison (its
// palette and statistics are not the test installation's).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datakit/kit.h"
#include "platform/png.h"
#include "platform/testing/testing.h"
#include "support/app_frame_fixture.h"
#include "support/installed_places_fixture.h"

namespace kit_test {

// The installation ORBEL_DOCS_INSTALLATION names (as a whole path: the tests change folders),
// empty when it is not set.
inline std::filesystem::path DocsInstallation() {
  const char* named = std::getenv("ORBEL_DOCS_INSTALLATION");
  return named && *named ? std::filesystem::absolute(named) : std::filesystem::path();
}

// The installation the screens are drawn from.
inline std::filesystem::path ScreenInstallation() {
  const std::filesystem::path docs = DocsInstallation();
  return docs.empty() ? orbel::test::kTestInstallation : docs;
}

// Whether the kit built the screens' installation (it leaves datakit.stamp there), with the reason
// when it did not.
inline ::testing::AssertionResult ScreenInstallationBuilt() {
  const std::filesystem::path docs = DocsInstallation();
  if (std::filesystem::is_regular_file(ScreenInstallation() / "datakit.stamp")) return ::testing::AssertionSuccess();
  if (docs.empty()) return ::testing::AssertionFailure() << "build the datakit_test_install target first";
  return ::testing::AssertionFailure() << "ORBEL_DOCS_INSTALLATION=" << docs.string()
                                       << " is not an installation the data kit built (it has no datakit.stamp)";
}

// The profile the screens' installation was built with, as its stamp says.
inline datakit::Profile ScreenProfile() {
  std::ifstream f(ScreenInstallation() / "datakit.stamp");
  std::string line;
  std::getline(f, line);
  return line == "profile=full" ? datakit::Profile::Full : datakit::Profile::Test;
}

// The window's client area compared with its kept picture, or written into docs/datakit when the
// screens come from ORBEL_DOCS_INSTALLATION.
inline void CheckClientScreenshot(HWND window, const char* name) {
  namespace pt = plat::testing;
  const POINT at = app_test::OnScreen(window, 0, 0);
  const std::vector<uint32_t> screen = pt::ReadScreen();
  const int width = pt::ScreenWidth();
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) pixels.push_back(screen[size_t((at.y + y) * width + at.x + x)]);
  if (!DocsInstallation().empty()) {
    const std::filesystem::path docs = std::filesystem::path(ORBEL_SOURCE_DIR) / "docs" / "datakit" / name;
    EXPECT_TRUE(plat::backend::WritePng(docs.string(), pixels.data(), 640, 640, 480)) << docs;
    return;
  }
  const std::filesystem::path kept = std::filesystem::path(ORBEL_SOURCE_DIR) / "tests" / "datakit" / "pictures" / name;
  const pt::Comparison same = pt::ComparePixels(pixels, 640, 480, kept.string());
  EXPECT_TRUE(same.same) << name << ": " << same.message;
}

}  // namespace kit_test
