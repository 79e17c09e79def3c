// The SDL2 back end's window as the desktop sees it: the program's icon 1 as the window's icon
// (the largest image of the icon, as the icon file holds it) and the window class the desktop
// file names (its StartupWMClass). On SDL's off-screen driver the icon given to the window is read back; where Xvfb
// and xprop are there, a child on a real X server checks WM_CLASS and _NET_WM_ICON.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl2/sdl2.h"
#include "platform/layer.h"
#include "platform/resource.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "tools/rc/rc.h"

namespace {

const char* const kSource = ORBEL_SOURCE_DIR;

// The largest 32-bit image of the icon file, read straight from the file: 0xAARRGGBB, top row
// first, transparent where the AND mask keeps the background.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
};

uint32_t Rd(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}

Picture LargestImageOfIconFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Picture best;
  size_t best_at = 0;
  const int count = static_cast<int>(Rd(b, 4, 2));
  for (int i = 0; i < count; ++i) {
    const size_t e = 6 + 16 * static_cast<size_t>(i);
    const int w = b.at(e) ? b.at(e) : 256;
    if (Rd(b, e + 6, 2) == 32 && w > best.w) {
      best.w = best.h = w;
      best_at = Rd(b, e + 12, 4);
    }
  }
  if (best.w == 0) return best;
  const size_t pixels = best_at + Rd(b, best_at, 4);
  const size_t mask = pixels + 4 * static_cast<size_t>(best.w) * best.h;
  const size_t mask_stride = ((best.w + 31) / 32) * 4;
  best.argb.assign(static_cast<size_t>(best.w) * best.h, 0);
  for (int row = 0; row < best.h; ++row)  // bottom row first in the file
    for (int x = 0; x < best.w; ++x) {
      const int y = best.h - 1 - row;
      const bool keep = (b.at(mask + mask_stride * row + x / 8) >> (7 - x % 8)) & 1;
      const uint32_t bgra = Rd(b, pixels + 4 * (static_cast<size_t>(row) * best.w + x), 4);
      if (!keep) best.argb[static_cast<size_t>(y) * best.w + x] = 0xFF000000u | (bgra & 0xFFFFFFu);
    }
  return best;
}

// The program's resource script compiled, as the deliverables embed it.
HINSTANCE ProgramResources() {
  rc::Options options;
  options.include_dirs.push_back(std::string(kSource) + "/resources");
  rc::Result r = rc::CompileFile(std::string(kSource) + "/resources/orbel.rc", options);
  EXPECT_TRUE(r.ok) << r.error;
  return r.ok ? plat::RegisterResourceArchive(r.archive.data(), r.archive.size()) : nullptr;
}

// The layer on SDL with one shown top-level window of a class whose icon is the program's icon 1.
class ProgramWindow {
 public:
  explicit ProgramWindow(const char* title) {
    module_ = ProgramResources();
    plat::LayerOptions options;
    options.backend = "sdl2";
    options.screen_width = 320;
    options.screen_height = 240;
    options.screen_bpp = 32;
    started_ = module_ && plat::StartLayer(options);
    if (!started_) return;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = module_;
    wc.hIcon = LoadIcon(module_, MAKEINTRESOURCE(IDI_APPICON));
    wc.lpszClassName = "Sdl2IconFrame";
    RegisterClass(&wc);
    window_ = CreateWindowEx(0, "Sdl2IconFrame", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                             nullptr, nullptr, module_, nullptr);
    MSG msg;
    for (int round = 0; round < 3; ++round)
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  ~ProgramWindow() {
    if (window_) DestroyWindow(window_);
    if (started_) plat::StopLayer();
    UnregisterClass("Sdl2IconFrame", module_);
    plat::backend::Select("headless");
    if (module_) plat::UnregisterResourceArchive(module_);
  }
  bool Ready() const { return started_ && window_ != nullptr; }

 private:
  HINSTANCE module_ = nullptr;
  bool started_ = false;
  HWND window_ = nullptr;
};

// The class the desktop file names for the program's windows.
std::string DesktopFileClass() {
  std::ifstream in(std::string(kSource) + "/resources/desktop/orbel.desktop");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("StartupWMClass=", 0) == 0) return line.substr(15);
  return "";
}

TEST(Sdl2Icon, TheWindowShowsTheLargestImageOfIconOne) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const Picture want = LargestImageOfIconFile(std::string(kSource) + "/resources/icons/orbel.ico");
  ASSERT_EQ(want.w, 64);
  ProgramWindow program("Frame");
  ASSERT_TRUE(program.Ready()) << SDL_GetError();
  Picture got;
  ASSERT_TRUE(plat::backend::sdl2::WindowIcon(&got.argb, &got.w, &got.h));
  EXPECT_EQ(got.w, want.w);
  EXPECT_EQ(got.h, want.h);
  EXPECT_TRUE(got.argb == want.argb) << "the window's icon is not icon 1's 64 x 64 image";
}

// SDL takes the class when its video starts, once a process: each case runs in a child of its own.
void StartWithClassAndExit(const char* preset, const char* expected) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (preset)
    setenv(plat::backend::sdl2::kClassVariable, preset, 1);
  else
    unsetenv(plat::backend::sdl2::kClassVariable);
  plat::LayerOptions options;
  options.backend = "sdl2";
  options.screen_width = 320;
  options.screen_height = 240;
  if (!plat::StartLayer(options)) {
    std::fprintf(stderr, "the layer did not start: %s\n", SDL_GetError());
    std::_Exit(2);
  }
  const char* cls = std::getenv(plat::backend::sdl2::kClassVariable);
  if (!cls || std::string(cls) != expected) {
    std::fprintf(stderr, "the window's class is \"%s\", not \"%s\"\n", cls ? cls : "(unset)", expected);
    std::_Exit(1);
  }
  std::_Exit(0);
}

TEST(Sdl2Icon, TheWindowCarriesTheDesktopFilesClassUnlessTheUserGaveOne) {
  const std::string desktop_class = DesktopFileClass();
  EXPECT_EQ(desktop_class, plat::backend::sdl2::kWindowClass);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartWithClassAndExit(nullptr, desktop_class.c_str()), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(StartWithClassAndExit("mine", "mine"), testing::ExitedWithCode(0), "");
}

// ---- on a real X server --------------------------------------------------------------------

const char* const kChildVariable = "ORBEL_SDL2_ICON_X_CHILD";
const char* const kChildTitle = "Orbel icon check";

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) {
    *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = pclose(p);
  *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

bool OnPath(const char* tool) {
  int status = 0;
  RunCommand(std::string("command -v ") + tool + " >/dev/null 2>&1", &status);
  return status == 0;
}

// Runs only as the child the next test starts under xvfb-run: SDL's X11 driver, the program's
// window, then what xprop reads of it.
TEST(Sdl2Icon, XChild) {
  if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs as the child of TheXWindowHasTheClassAndTheIcon";
  unsetenv("SDL_VIDEODRIVER");
  unsetenv(plat::backend::sdl2::kClassVariable);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ProgramWindow program(kChildTitle);
  ASSERT_TRUE(program.Ready()) << SDL_GetError();
  int status = 0;
  const std::string props =
      RunCommand(std::string("xprop -name '") + kChildTitle + "' WM_CLASS _NET_WM_ICON 2>&1 | head -3", &status);
  const std::string cls = DesktopFileClass();
  EXPECT_NE(props.find("WM_CLASS(STRING) = \"" + cls + "\", \"" + cls + "\""), std::string::npos) << props;
  EXPECT_NE(props.find("Icon (64 x 64)"), std::string::npos) << props;
}

TEST(Sdl2Icon, TheXWindowHasTheClassAndTheIcon) {
  if (std::getenv(kChildVariable)) GTEST_SKIP() << "the child itself";
  if (!OnPath("xvfb-run") || !OnPath("xprop"))
    GTEST_SKIP() << "xvfb-run or xprop is not installed (scripts/setup installs xvfb and x11-utils)";
  // The child's leaks are the X libraries' own and not this check's business.
  // The child writes no test report of its own over this program's (GTEST_OUTPUT).
  const std::string command = "env -u GTEST_OUTPUT " + std::string(kChildVariable) +
                              "=1 ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 640x480x24' "
                              "/proc/" + std::to_string(getpid()) + "/exe --gtest_filter=Sdl2Icon.XChild 2>&1";
  int status = 0;
  const std::string out = RunCommand(command, &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

}  // namespace
