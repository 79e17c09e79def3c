// datakit --profile test|full --out DIR [--threads N] [--keep-full]
// datakit --pictures DIR --out DIR
// Builds the sample installation. --keep-full leaves a complete full installation of this
// version alone (the test build then has nothing to do). --pictures writes PNG pictures of a
// few frames of an installation already built.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "datakit/build.h"
#include "datakit/kit.h"
#include "datakit/pictures.h"

namespace {

constexpr const char* kUsage =
    "usage: datakit --profile test|full --out DIR [--threads N] [--keep-full]\n"
    "       datakit --pictures DIR --out DIR\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool FullInstallationPresent(const std::filesystem::path& out) {
  std::ifstream f(out / "datakit.stamp");
  std::string a, b;
  std::getline(f, a);
  std::getline(f, b);
  return a == "profile=full" && b == std::string("version=") + datakit::kKitVersion;
}

}  // namespace

int main(int argc, char** argv) {
  std::string profile, out, pictures;
  int threads = static_cast<int>(std::thread::hardware_concurrency());
  bool keepFull = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--profile" && i + 1 < argc) {
      profile = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--threads" && i + 1 < argc) {
      threads = std::atoi(argv[++i]);
    } else if (a == "--pictures" && i + 1 < argc) {
      pictures = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--keep-full") {
      keepFull = true;
    } else {
      return Usage();
    }
  }
  if (!pictures.empty() && !out.empty()) {
    std::string error;
    if (datakit::WritePictures(out, pictures, &error)) return 0;
    std::fprintf(stderr, "datakit: %s\n", error.c_str());
    return 1;
  }
  if ((profile != "test" && profile != "full") || out.empty() || threads < 1) return Usage();
  if (threads > 8) threads = 8;
  if (keepFull && profile == "test" && FullInstallationPresent(out)) {
    std::fprintf(stderr, "datakit: %s holds a full installation; kept\n", out.c_str());
    return 0;
  }
  datakit::Kit kit = datakit::MakeKit(profile == "full" ? datakit::Profile::Full : datakit::Profile::Test, out);
  kit.threads = threads;
  return datakit::BuildInstallation(kit);
}
