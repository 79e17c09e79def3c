// The main window for benchmarks, made as start-up makes it: the layer on a 640 x 480 screen, the
// program's embedded resources, a working folder over the test installation with the road's
// content (removed when the program ends), and the main window object with its window, made once
// on first use. One per benchmark program.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/buttons.h"
#include "app/controls.h"
#include "app/program.h"
#include "app/registry.h"
#include "globe/tiling.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/layer.h"
#include "platform/testing/testing.h"
#include "platform/user/menubar_hooks.h"
#include "platform/win.h"
#include "support/road_content.h"

namespace road_bench {

// Starts the layer (headless, or on the SDL2 back end with `sdl2`) and moves into a fresh road
// folder; false when there is no test installation.
inline bool StartRoad(bool sdl2 = false) {
  if (sdl2) {
    plat::LayerOptions options;
    options.backend = "sdl2";
    options.screen_width = 640;
    options.screen_height = 480;
    options.screen_bpp = 32;
    if (!plat::StartLayer(options)) return false;
  } else {
    plat::testing::StartOptions screen;
    screen.width = 640;
    screen.height = 480;
    if (!plat::testing::Start(screen)) return false;
  }
  plat::user::InstallDialogLayer();
  RegisterObjectWindowClass();
  RegisterChildWindowClass();
  RegisterBitmapButtonClass();
  std::string folder = std::filesystem::temp_directory_path().string() + "/orbel_bench_XXXXXX";
  if (!mkdtemp(folder.data())) return false;
  // The road folders go when the program ends.
  static std::vector<std::string> folders;
  if (folders.empty())
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
      for (const std::string& f : folders) std::filesystem::remove_all(f, ignored);
    });
  folders.push_back(folder);
  if (!orbel::test::PrepareRoadFolder(std::filesystem::path(ORBEL_BINARY_DIR) / "install", folder)) return false;
  std::filesystem::current_path(folder);
  ResetInstallPaths();
  // The program's settings as the test installation gives them, with music off: no transition
  // sound waits inside a change of mode.
  WritePrivateProfileString("Sounds", "Music", "0", ".\\orbel.ini");
  orbel::test::WriteMissingRoadContent();
  ResetProgramPalette();
  AppInstance = GetModuleHandle(nullptr);
  LayoutMainWindow();
  if (!WhiteBrush) WhiteBrush = CreateSolidBrush(0xFFFFFF);
  return true;
}

// The main window object and its window, shown and painted once.
inline OrbelWin* MakeMainWindow() {
  OrbelWin* window = new OrbelWin();
  MainWindowObject = window;
  window->openDlg(MainWindowRect, WhiteBrush, GetOrbel10Font(), 0, 0xFFFFFF);
  MainWindowHandle = window->GetHandle();
  ShowWindow(MainWindowHandle, SW_SHOW);
  UpdateWindow(MainWindowHandle);
  return window;
}

// The road started once per benchmark program and its main window, made on first use; null when
// there is no test installation. A benchmark that remakes the window keeps the new one here.
inline OrbelWin*& Road() {
  static OrbelWin* window = StartRoad() ? MakeMainWindow() : nullptr;
  return window;
}

inline void DeleteMainWindow(OrbelWin* window) {
  if (!window) return;
  if (HWND h = window->GetHandle(); h && IsWindow(h)) DestroyWindow(h);
  MainWindowObject = nullptr;
  MainWindowHandle = nullptr;
  delete window;
}

}  // namespace road_bench
