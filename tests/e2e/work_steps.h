// What the work steps of the end-to-end suite share (places and distance, map pins, statistics and
// printing): the steps run when the program waits, the menu bar and its menus clicked by their
// texts, a single click, text typed over a field, the screen against a kept picture, and a run of
// the program on the test installation in this child, with the user's folder given by the parent.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "platform/kernel/drives.h"
#include "platform/layer.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/user/menu_track.h"
#include "platform/win.h"
#include "support/mainwin_fixture.h"

namespace e2e_work {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using orbel::test::Check;
using orbel::test::EndChild;

inline const fs::path kPictures = fs::path(ORBEL_SOURCE_DIR) / "tests" / "e2e" / "pictures";

// ---- driving the program as a person does ---------------------------------------------------------

inline orbel::test::IdleSteps& Steps() {
  static orbel::test::IdleSteps steps([](size_t number, const std::function<void()>& step) {
    pt::SetAutoRun(false);
    if (std::getenv("ORBEL_E2E_TRACE")) std::fprintf(stderr, "e2e work: step %zu\n", number);
    step();
    pt::SetAutoRun(true);
  });
  return steps;
}
inline bool NextStep() { return Steps().Next(); }

inline std::string Plain(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += c;
  const size_t tab = out.find('\t');
  return tab == std::string::npos ? out : out.substr(0, tab);
}

// Clicks the menu bar's item of that text (compared without '&').
inline bool ClickMenuBar(const std::string& text) {
  HWND owner = MainWindowHandle;
  HMENU bar = GetMenu(owner);
  const RECT barRect = plat::user::menu::BarRectOf(owner);
  int height = 0;
  const std::vector<RECT> rects = plat::user::menu::LayoutBar(owner, bar, POINT{barRect.left, barRect.top},
                                                              barRect.right - barRect.left, &height);
  RECT window{};
  GetWindowRect(owner, &window);
  for (int i = 0; i < GetMenuItemCount(bar) && i < static_cast<int>(rects.size()); ++i) {
    char item[128] = "";
    GetMenuString(bar, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
    if (Plain(item) != Plain(text)) continue;
    const RECT& r = rects[static_cast<size_t>(i)];
    pt::Click(window.left + (r.left + r.right) / 2, window.top + (r.top + r.bottom) / 2);
    return true;
  }
  Check(false, "the menu bar has no item " + text);
  return false;
}

// While a menu is open: clicks the item of that text in the innermost open menu.
inline bool ClickOpenMenuItem(const std::string& text) {
  const int level = pt::OpenMenuLevels() - 1;
  HMENU menu = level >= 0 ? plat::user::menu::OpenMenuAt(level) : nullptr;
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
    char item[128] = "";
    GetMenuString(menu, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
    if (Plain(item) == Plain(text)) return pt::ClickMenuItem(level, i);
  }
  std::string seen;
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
    char item[128] = "";
    GetMenuString(menu, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
    seen += std::string(" [") + item + "]";
  }
  Check(false, "no open menu holds " + text + " (level " + std::to_string(level) + ":" + seen + ")");
  return false;
}

// The steps of a menu choice: the bar's item, then each item of the path.
inline void AddMenuSteps(const std::string& barItem, const std::vector<std::string>& items) {
  Steps().Add([barItem] { ClickMenuBar(barItem); });
  for (const std::string& item : items) Steps().Add([item] { ClickOpenMenuItem(item); });
}

// A click on its own: the clock first moves past the double-click time, so that a click soon
// after another at the same place is not taken as a double click.
inline void SingleClick(POINT at) {
  pt::AdvanceClock(GetDoubleClickTime() + 10);
  pt::Click(at.x, at.y);
}

// The client point on the screen.
inline POINT OnScreen(POINT client) {
  ClientToScreen(MainWindowHandle, &client);
  return client;
}

// The captions of the visible top-level windows other than the main window.
inline std::vector<std::string> OtherWindows() {
  std::vector<std::string> captions;
  EnumWindows(
      [](HWND window, LPARAM found) -> BOOL {
        if (window != MainWindowHandle && IsWindowVisible(window)) {
          char caption[128] = "";
          GetWindowText(window, caption, sizeof caption);
          reinterpret_cast<std::vector<std::string>*>(found)->push_back(caption);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&captions));
  return captions;
}

inline void CheckScreen(const char* name) {
  const pt::Comparison same = pt::CompareScreen((kPictures / name).string());
  Check(same.same, std::string(name) + ": " + same.message);
}

inline std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A run of the program in this child: the layer, the road folder over the test installation with
// the user's Windows folder (and so the user data folder) in `user`, the program's resources.
inline HINSTANCE StartRun(orbel::test::RoadFolder& folder, const fs::path& user) {
  pt::StartOptions screen;
  screen.width = 640;
  screen.height = 480;
  if (!pt::Start(screen)) EndChild(-1);
  if (!folder.Enter("/tmp/orbel_e2e_work_")) EndChild(-1);
  fs::create_directories(user / "windows");
  // The file printer writes each document into the user's folder's "printed" (the parent reads it).
  fs::create_directories(user / "printed");
  setenv("ORBEL_PRINT_FOLDER", (user / "printed").c_str(), 1);
  setenv("ORBEL_PRINT_CUPS", "0", 1);
  setenv("ORBEL_WINDOWS_DIR", (user / "windows").c_str(), 1);
  // The installation's pin lists as the installed program meets them: on D:, read-only.
  setenv("ORBEL_DRIVES", ("D=" + orbel::test::kRoadInstallation.string() + ",ro").c_str(), 1);
  plat::kernel::ReloadDriveTable();
  WritePrivateProfileString("InstallPaths", "pins", "D:\\pins\\", ".\\orbel.ini");
  ResetInstallPaths();
  WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
  orbel::test::WriteMissingRoadContent();
  orbel::test::NoteInstalledGlobeFrames();
  ResetProgramPalette();
  const std::vector<uint8_t>& archive = orbel::test::ProgramArchiveOnTestInstallation();
  HINSTANCE module = plat::RegisterResourceArchive(archive.data(), archive.size());
  SetErrorBoxFunction(orbel::test::RecordRoadErrorBox);
  SetErrorEndHook(orbel::test::EndedByError);
  pt::SetIdleHook(NextStep);
  return module;
}

// File, Exit, and the end of the child.
inline void AddExitSteps() {
  AddMenuSteps("&File", {"E&xit"});
}

// Types into a dialog's edit field in place of what it holds: a click into it, its text selected
// from the end to the start by the page and line keys (the pin text takes no Ctrl moves), then
// the keys.
inline void ReplaceField(HWND dialog, int id, const std::string& text) {
  const POINT at = pt::CenterOf(GetDlgItem(dialog, id));
  pt::Click(at.x, at.y);
  for (int i = 0; i < 3; ++i) pt::PressKey(VK_NEXT);
  pt::PressKey(VK_END);
  for (int i = 0; i < 3; ++i) pt::PressKey(VK_PRIOR, true);
  pt::PressKey(VK_HOME, true);
  pt::TypeText(text);
}

// While a menu is open: clicks the item of that command in the innermost open menu.
inline bool ClickOpenMenuCommand(UINT id) {
  const int level = pt::OpenMenuLevels() - 1;
  HMENU menu = level >= 0 ? plat::user::menu::OpenMenuAt(level) : nullptr;
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
    if (GetMenuItemID(menu, i) == id) return pt::ClickMenuItem(level, i);
  Check(false, "no open menu holds the command " + std::to_string(id));
  return false;
}


}  // namespace e2e_work
