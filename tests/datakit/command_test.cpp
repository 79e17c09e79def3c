// The kit's command line: asked for help it answers on standard output and succeeds; a command it
// cannot carry out gets the usage on standard error and status 2, and builds nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kKit = fs::path(ORBEL_BINARY_DIR) / "datakit" / "datakit";

struct KitRun {
  int status = -1;
  std::string out;  // standard output only
};

KitRun Kit(const std::string& arguments) {
  KitRun r;
  const std::string command = kKit.string() + " " + arguments + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[512];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) r.out.append(buffer, n);
  const int s = pclose(p);
  r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return r;
}

TEST(KitCommand, HelpSucceedsWithTheUsageOnStandardOutput) {
  ASSERT_TRUE(fs::exists(kKit)) << kKit;
  for (const char* help : {"--help", "-h"}) {
    const KitRun r = Kit(help);
    EXPECT_EQ(r.status, 0) << help;
    EXPECT_NE(r.out.find("--profile test|full --out DIR"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--pictures DIR"), std::string::npos) << r.out;
  }
}

TEST(KitCommand, ACommandItCannotCarryOutGetsStatusTwoAndBuildsNothing) {
  const fs::path out = fs::temp_directory_path() / ("orbel-kit-command-" + std::to_string(::getpid()));
  const std::vector<std::string> commands = {"--bogus", "--profile test", "--profile huge --out " + out.string(),
                                             "--profile test --out " + out.string() + " --threads 0", ""};
  for (const std::string& arguments : commands) {
    const KitRun r = Kit(arguments);
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_TRUE(r.out.empty()) << arguments << ": " << r.out;
  }
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
