// Printing to a CUPS queue: the test starts a CUPS daemon of its own on a Unix socket in a
// temporary folder, with one queue whose backend writes each job to a file, and finds the page
// there with its title and copies; with the daemon gone the document stays in the file printer's
// folder and EndDoc fails. Skipped, saying why, where no daemon can start.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/print.h"
#include "platform/testing/testing.h"
#include "platform/win.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen((cmd + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool WaitFor(const std::string& path, int ms) {
  for (int i = 0; i < ms / 50; ++i) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return fs::exists(path);
}

class CupsDaemon {
 public:
  // Answers "" when the daemon runs with its queue "orbelq", else why not.
  std::string Start() {
    if (access("/usr/sbin/cupsd", X_OK) != 0) return "no cupsd is installed";
    char tmpl[] = "/tmp/orbel-cups-XXXXXX";
    if (!mkdtemp(tmpl)) return "no temporary folder";
    dir_ = tmpl;
    chmod(dir_.c_str(), 0755);
    for (const char* d : {"spool", "tmp", "cache", "state", "out", "bin/backend", "bin/filter", "bin/daemon"})
      fs::create_directories(dir_ + "/" + d);
    // The daemon starts every backend through its helper in the server's own folder.
    std::error_code ec;
    fs::create_symlink("/usr/lib/cups/daemon/cups-exec", dir_ + "/bin/daemon/cups-exec", ec);
    chmod((dir_ + "/tmp").c_str(), 01777);
    chmod((dir_ + "/out").c_str(), 0777);
    socket_ = dir_ + "/cups.sock";
    std::ofstream(dir_ + "/cupsd.conf") << "Listen " << socket_ << "\nLogLevel warn\nWebInterface No\nBrowsing Off\n"
                                        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";
    std::ofstream(dir_ + "/cups-files.conf")
        << "ServerRoot " << dir_ << "\nRequestRoot " << dir_ << "/spool\nTempDir " << dir_ << "/tmp\nCacheDir " << dir_
        << "/cache\nStateDir " << dir_ << "/state\nErrorLog " << dir_ << "/error_log\nAccessLog " << dir_
        << "/access_log\nPageLog " << dir_ << "/page_log\nServerBin " << dir_ << "/bin\nDataDir /usr/share/cups\n";
    // The queue's backend: each job's file, with its title and copies beside it.
    std::string backend = dir_ + "/bin/backend/capture";
    std::ofstream(backend) << "#!/bin/sh\n"
                              "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                              "out=\"${DEVICE_URI#capture:}\"\n"
                              "if [ $# -ge 6 ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
                              "printf '%s\\n%s\\n' \"$3\" \"$4\" > \"$out.info\"\n"
                              "mv \"$out.part\" \"$out\"\n";
    chmod(backend.c_str(), 0700);
    std::string conf = dir_ + "/cupsd.conf", files = dir_ + "/cups-files.conf";
    const char* argv[] = {"cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
    if (posix_spawn(&pid_, "/usr/sbin/cupsd", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      pid_ = 0;
      return "cupsd could not be started";
    }
    if (!WaitFor(socket_, 5000)) return "cupsd did not open its socket: " + Slurp(dir_ + "/error_log");
    std::string added = Shell("CUPS_SERVER=" + socket_ + " lpadmin -p orbelq -E -v capture:" + dir_ + "/out/job.pdf -m raw");
    if (Shell("CUPS_SERVER=" + socket_ + " lpstat -p orbelq").find("orbelq") == std::string::npos)
      return "the test queue could not be made: " + added;
    return "";
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = 0;
    }
  }
  ~CupsDaemon() {
    Stop();
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  const std::string& dir() const { return dir_; }
  const std::string& socket() const { return socket_; }

 private:
  std::string dir_, socket_;
  pid_t pid_ = 0;
};

int PrintOnePage(HDC dc) {
  DOCINFO di{};
  di.cbSize = DOCINFO_SIZE_32;
  di.lpszDocName = "3D Orbel";
  if (StartDoc(dc, &di) <= 0) return SP_ERROR;
  StartPage(dc);
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 10, 10, 110, 60);
  SelectObject(dc, old);
  EndPage(dc);
  return EndDoc(dc);
}

}  // namespace

TEST(Cups, AJobReachesTheQueueWithItsTitleAndCopiesAndAFailureKeepsThePdf) {
  CupsDaemon cups;
  std::string why = cups.Start();
  if (!why.empty()) GTEST_SKIP() << "no CUPS daemon of the test's own: " << why;
  std::string folder = cups.dir() + "/kept";
  setenv("CUPS_SERVER", cups.socket().c_str(), 1);
  setenv("ORBEL_PRINT_CUPS", "1", 1);
  setenv("ORBEL_PRINT_DPI", "60", 1);
  setenv("ORBEL_PRINT_FOLDER", folder.c_str(), 1);
  plat::print::ReloadPrinters();
  ASSERT_TRUE(plat::testing::Start());

  bool listed = false;
  for (const auto& p : plat::print::Printers()) listed |= p.name == "orbelq" && p.driver == "CUPS";
  EXPECT_TRUE(listed);
  DEVMODE dm{};
  std::strcpy(reinterpret_cast<char*>(dm.dmDeviceName), "orbelq");
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_COPIES | DM_PAPERSIZE;
  dm.dmCopies = 2;
  dm.dmPaperSize = DMPAPER_A4;
  HDC dc = CreateDC("CUPS", "orbelq", "orbelq", &dm);
  ASSERT_NE(dc, nullptr);
  EXPECT_GT(PrintOnePage(dc), 0);
  std::string job = cups.dir() + "/out/job.pdf";
  ASSERT_TRUE(WaitFor(job, 10000)) << Slurp(cups.dir() + "/error_log");
  EXPECT_EQ(Slurp(job).rfind("%PDF-1.4", 0), 0u);
  EXPECT_EQ(Slurp(job + ".info"), "3D Orbel\n2\n");
  EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));  // nothing kept after a good spool

  // The daemon gone: EndDoc fails and the document stays in the file printer's folder.
  cups.Stop();
  testing::internal::CaptureStderr();
  EXPECT_EQ(PrintOnePage(dc), SP_ERROR);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::exists(folder + "/3D Orbel.pdf")) << said;
  EXPECT_NE(said.find(folder + "/3D Orbel.pdf"), std::string::npos) << said;
  DeleteDC(dc);
  plat::testing::Stop();
  for (const char* v : {"CUPS_SERVER", "ORBEL_PRINT_CUPS", "ORBEL_PRINT_DPI", "ORBEL_PRINT_FOLDER"}) unsetenv(v);
  plat::print::ReloadPrinters();
}
