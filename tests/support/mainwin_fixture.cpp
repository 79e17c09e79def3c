#include "support/mainwin_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/controls.h"
#include "app/frameplayer.h"
#include "app/program.h"
#include "app/registry.h"
#include "globe/places.h"
#include "globe/tiling.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "imaging/picon.h"
#include "media/filename.h"
#include "platform/kernel.h"
#include "platform/layer.h"
#include "platform/print.h"
#include "platform/resource.h"
#include "platform/testing/testing.h"
#include "platform/user/menubar_hooks.h"
#include "platform/win.h"
#include "support/road_content.h"
#include "tools/rc/rc.h"

namespace fs = std::filesystem;

namespace orbel::test {

const std::vector<uint8_t>& ProgramArchiveOnTestInstallation() {
  static const std::vector<uint8_t> archive = [] {
    rc::Options options;
    options.include_dirs = {std::string(ORBEL_RC_SOURCE_DIR) + "/resources", (kRoadInstallation / "resources").string()};
    options.defines.emplace_back("ORBEL_GENERATED_RESOURCES", "1");
    rc::Result r = rc::CompileFile(std::string(ORBEL_RC_SOURCE_DIR) + "/resources/orbel.rc", options);
    if (!r.ok) ADD_FAILURE() << "the program's resources do not compile: " << r.error;
    return r.ok ? r.archive : std::vector<uint8_t>{};
  }();
  return archive;
}

namespace {
constexpr const char* kChildFoldersVariable = "ORBEL_TEST_CHILD_FOLDERS";
}  // namespace

ChildFolders::ChildFolders(const std::string& prefix) {
  if (const char* given = std::getenv(kChildFoldersVariable); given && *given) {
    path_ = given;  // a child: the parent's folder, the parent's to remove
    return;
  }
  std::string tmpl = prefix + "XXXXXX";
  if (!mkdtemp(tmpl.data())) {
    ADD_FAILURE() << "no folder for the test's children at " << prefix;
    return;
  }
  path_ = tmpl;
  owner_ = true;
  setenv(kChildFoldersVariable, path_.c_str(), 1);
}

ChildFolders::~ChildFolders() {
  if (!owner_) return;
  unsetenv(kChildFoldersVariable);
  std::error_code error;
  fs::remove_all(path_, error);
}

std::string ChildFolders::PrefixFor(const std::string& prefix) {
  const char* given = std::getenv(kChildFoldersVariable);
  if (!given || !*given) return prefix;
  return (fs::path(given) / fs::path(prefix).filename()).string();
}

std::vector<std::string>& ChildProblems() {
  static std::vector<std::string> list;
  return list;
}

void Check(bool ok, const std::string& what) {
  if (!ok) ChildProblems().push_back(what);
}

namespace {
[[noreturn]] void LeaveChild() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "child";
  for (const std::string& p : ChildProblems()) std::fprintf(stderr, "%s: %s\n", name.c_str(), p.c_str());
  std::fflush(stderr);
  std::_Exit(ChildProblems().empty() ? 0 : 1);
}
}  // namespace

void EndChild(int winMainAnswer) {
  Check(winMainAnswer == 1, "the run ended with " + std::to_string(winMainAnswer) + ", not File, Exit's 1");
  LeaveChild();
}

int RecordErrorBox(HWND, LPCSTR text, LPCSTR caption, UINT style) {
  Check(false, std::string("error box \"") + (caption ? caption : "") + "\": " + (text ? text : ""));
  return (style & MB_YESNO) ? IDYES : IDOK;
}

void EndedByError(ErrorEnd, int status) {
  Check(false, "the program ended by an error report (status " + std::to_string(status) + ")");
  LeaveChild();
}

bool RoadFolder::Enter(const std::string& prefix) { return Enter(prefix, kRoadInstallation); }

bool RoadFolder::Enter(const std::string& prefix, const fs::path& installation) {
  if (!fs::exists(installation / "orbel.ini")) {
    ADD_FAILURE() << "no test installation at " << installation << " (build the datakit_test_install target)";
    return false;
  }
  if (!folder_.Enter(ChildFolders::PrefixFor(prefix))) return false;
  const bool prepared = PrepareRoadFolder(installation, folder_.path());
  ResetInstallPaths();
  return prepared;
}

RealMainWindow::RealMainWindow(bool openWindow) : RealMainWindow([] { return new OrbelWin(); }, openWindow) {}

namespace {
// Moves into a folder (or back) with the install paths read again there.
void MoveTo(const fs::path& folder) {
  std::error_code error;
  fs::current_path(folder, error);
  ResetInstallPaths();
}
}  // namespace

RealMainWindow::RealMainWindow(const std::function<OrbelWin*()>& make, bool openWindow) {
  const std::vector<uint8_t>& archive = ProgramArchiveOnTestInstallation();
  module_ = archive.empty() ? nullptr : plat::RegisterResourceArchive(archive.data(), archive.size());
  if (!module_) ADD_FAILURE() << "the program's resources could not be registered";
  const fs::path testFolder = fs::current_path();
  oldInstance_ = AppInstance;
  oldMain_ = MainWindowObject;
  GlobeRecord* testGlobe = theMainGlobe;
  theMainGlobe = nullptr;
  EXPECT_TRUE(folder_.Enter());
  ResetInstallPaths();
  AppInstance = module_;
  WriteMissingRoadContent();
  LayoutMainWindow();
  RegisterBitmapButtonClass();
  window_ = make();
  ownGlobe_ = theMainGlobe;
  ownReaders_[0] = window_->globePAVI;
  ownReaders_[1] = window_->slavePAVI;
  ownReaders_[2] = window_->countryPAVI;
  ownQueue_ = window_->placeQueue;
  MainWindowObject = window_;
  if (openWindow) {
    if (!WhiteBrush) WhiteBrush = CreateSolidBrush(0xFFFFFF);
    EXPECT_EQ(window_->openDlg(MainWindowRect, WhiteBrush, GetOrbel10Font(), 0, 0xFFFFFF), 1);
    MainWindowHandle = window_->GetHandle();
  }
  // The test's own folder, instance (its place tables) and main globe from here on.
  MoveTo(testFolder);
  if (oldInstance_) AppInstance = oldInstance_;
  theMainGlobe = testGlobe;
}

RealMainWindow::~RealMainWindow() {
  const fs::path testFolder = fs::current_path();
  MoveTo(folder_.path());
  if (window_) {
    window_->globePAVI = ownReaders_[0];
    window_->slavePAVI = ownReaders_[1];
    window_->countryPAVI = ownReaders_[2];
    window_->placeQueue = ownQueue_;
    theMainGlobe = ownGlobe_;
    if (HWND h = window_->GetHandle(); h && IsWindow(h)) DestroyWindow(h);
    AppInstance = module_;
    delete window_;
    window_ = nullptr;
  }
  MainWindowObject = oldMain_;
  MainWindowHandle = oldMain_ ? oldMain_->GetHandle() : nullptr;
  theMainGlobe = nullptr;
  AppInstance = oldInstance_;
  folder_.Leave();
  MoveTo(testFolder);
  if (module_) plat::UnregisterResourceArchive(module_);
}

void MainWindowTest::SetUp() {
  plat::testing::StartOptions options;
  options.width = screenWidth;
  options.height = screenHeight;
  options.bpp = screenBits;
  ASSERT_TRUE(plat::testing::Start(options));
  plat::user::InstallDialogLayer();
  ASSERT_NE(RegisterObjectWindowClass(), 0);
  ASSERT_NE(RegisterChildWindowClass(), 0);
  RegisterBitmapButtonClass();
  const std::vector<uint8_t>& archive = ProgramArchiveOnTestInstallation();
  ASSERT_FALSE(archive.empty());
  module = plat::RegisterResourceArchive(archive.data(), archive.size());
  ASSERT_NE(module, nullptr);
  AppInstance = module;
  ASSERT_TRUE(folder.Enter());
  ResetProgramPalette();
  FreePlaceNameCache();
  WriteMissingRoadContent();
  LayoutMainWindow();
  if (!WhiteBrush) WhiteBrush = CreateSolidBrush(0xFFFFFF);
}

OrbelWin* MainWindowTest::Make(bool openWindow, const std::function<OrbelWin*()>& make) {
  window = make ? make() : new OrbelWin();
  MainWindowObject = window;
  if (openWindow) {
    EXPECT_EQ(window->openDlg(MainWindowRect, WhiteBrush, GetOrbel10Font(), 0, 0xFFFFFF), 1);
    MainWindowHandle = window->GetHandle();
    ShowWindow(MainWindowHandle, SW_SHOW);
    plat::testing::RunUntilIdle();
    // The window's activation starts the picon timer. A message box answered by steps waits
    // for a queue with nothing due, which a running timer never leaves: a test that wants the
    // picons to cycle starts the timer itself.
    window->StopPiconTimer();
  }
  return window;
}

void MainWindowTest::Delete() {
  if (!window) return;
  if (HWND h = window->GetHandle(); h && IsWindow(h)) DestroyWindow(h);
  MainWindowObject = nullptr;
  MainWindowHandle = nullptr;
  delete window;
  window = nullptr;
}

POINT MainWindowTest::Screen(int x, int y) const {
  POINT p{x, y};
  if (window && window->GetHandle()) ClientToScreen(window->GetHandle(), &p);
  return p;
}

void MainWindowTest::TearDown() {
  Delete();
  if (WhiteBrush) DeleteObject(WhiteBrush);
  WhiteBrush = nullptr;
  FreePlaceNameCache();
  ResetProgramPalette();
  folder.Leave();
  if (module) plat::UnregisterResourceArchive(module);
  module = nullptr;
  AppInstance = nullptr;
  theMainGlobe = nullptr;
  plat::testing::Stop();
}

bool StartSdl2Layer() {
  plat::LayerOptions options;
  options.backend = "sdl2";
  options.screen_width = 640;
  options.screen_height = 480;
  options.screen_bpp = 32;
  return plat::StartLayer(options);
}

LRESULT BackBufferWindow::Paint(UINT, WPARAM, LPARAM) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(GetHandle(), &paint);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, backgroundBitmap);
  BitBlt(dc, 0, 0, 640, 480, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  EndPaint(GetHandle(), &paint);
  return 0;
}

namespace {
std::function<void()>& PendingTimer() {
  static std::function<void()> action;
  return action;
}
}  // namespace

namespace {
int& InstalledGlobeFrames() {
  static int frames = 0;
  return frames;
}
}  // namespace

void NoteInstalledGlobeFrames() {
  char path[260];
  FileName("genv.avi", path);
  PAVIFILE file = nullptr;
  PAVISTREAM stream = nullptr;
  if (AVIFileOpen(&file, path, OF_READ, nullptr) == 0) {
    if (AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) == 0) {
      InstalledGlobeFrames() = static_cast<int>(AVIStreamLength(stream));
      AVIStreamRelease(stream);
    }
    AVIFileRelease(file);
  }
}

bool PastTheInstalledZoomLevels(const char* text) {
  int request = 0, last = 0;
  return text && InstalledGlobeFrames() > 0 &&
         std::sscanf(text, "getAVIFrame - Requested frame out-of-range. (Request %d, Max %d)", &request, &last) == 2 &&
         last + 1 == InstalledGlobeFrames() && request > last;
}

int RecordRoadErrorBox(HWND window, LPCSTR text, LPCSTR caption, UINT style) {
  return PastTheInstalledZoomLevels(text) ? IDYES : RecordErrorBox(window, text, caption, style);
}

void After(UINT ms, std::function<void()> action) {
  PendingTimer() = std::move(action);
  SetTimer(nullptr, 0, ms, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto action = std::move(PendingTimer());
    PendingTimer() = nullptr;
    if (action) action();
  });
}

int PiconNumberOfMode(HINSTANCE module, int32_t mode) {
  HRSRC resource = nullptr;
  HGLOBAL memory = nullptr;
  const PiconRecord* table = LoadPiconResources(module, &resource, &memory, 27000);
  if (!table) return -1;
  int found = -1;
  for (int i = 0; found < 0 && !IsPiconListTerminator(table + i); ++i)
    if (table[i].targetMode == mode) found = i;
  FreePiconResources(memory);
  return found;
}

bool IdleSteps::Next() {
  if (next_ >= steps_.size()) {
    Check(false, "the program waited with every step done");
    PostQuitMessage(0);
    return true;
  }
  const size_t number = next_++;
  if (around_)
    around_(number, steps_[number]);
  else
    steps_[number]();
  return true;
}

LRESULT CALLBACK TimeBarPlayHook::Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT && MainWindowObject && MainWindowObject->timeBarPlayer &&
      MainWindowObject->timeBarPlayer->IsPlaying()) {
    ++paints;
    if (!actions.empty()) {
      auto action = actions.front();
      actions.erase(actions.begin());
      action();
    }
  }
  return CallWindowProc(old, h, m, wp, lp);
}

std::multiset<int> ChildWindows() {
  std::multiset<int> children;
  EnumChildWindows(
      MainWindowHandle,
      [](HWND h, LPARAM list) {
        reinterpret_cast<std::multiset<int>*>(list)->insert(GetDlgCtrlID(h));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

HINSTANCE StartWin16Program(bool underWindows95, bool pngPages) {
  setenv("ORBEL_PRINT_FOLDER", (fs::current_path() / "pages").c_str(), 1);
  std::error_code error;
  fs::create_directories("pages", error);
  setenv("ORBEL_PRINT_CUPS", "0", 1);
  if (pngPages) {
    setenv("ORBEL_PRINT_PNG", "1", 1);
    setenv("ORBEL_PRINT_DPI", "300", 1);
  }
  plat::testing::StartOptions screen;
  screen.width = 640;
  screen.height = 480;
  screen.profile = "win16";
  if (!plat::testing::Start(screen)) EndChild(-1);
  plat::kernel::SetWin16UnderWindows95(underWindows95);
  plat::print::ReloadPrinters();
  WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
  WriteMissingRoadContent();
  ResetProgramPalette();
  const std::vector<uint8_t>& archive = ProgramArchiveOnTestInstallation();
  plat::UseArchiveForMainModule(plat::RegisterResourceArchive(archive.data(), archive.size()));
  return plat::kernel::MainModule();
}

}  // namespace orbel::test
