// Shared set-up for the GDI tests: a screen of a chosen depth and small memory DCs.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/screen.h"

class GdiScreen : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(plat::gdi::InitScreen(64, 48, Depth())); }
  void TearDown() override {
    for (HDC dc : dcs_) DeleteDC(dc);
    for (HGDIOBJ o : objs_) DeleteObject(o);
    plat::gdi::ShutdownScreen();
  }
  virtual int Depth() const { return 32; }

  // A memory DC holding a new bitmap compatible with the screen (or monochrome).
  HDC MemDC(int w, int h, bool mono = false) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(Display(), w, h);
    SelectObject(dc, bm);
    dcs_.push_back(dc);
    objs_.push_back(bm);
    return dc;
  }
  HDC Display() {
    if (!display_) {
      display_ = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
      dcs_.push_back(display_);
    }
    return display_;
  }
  template <typename T>
  T Keep(T obj) {
    objs_.push_back(obj);
    return obj;
  }
  void Fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
    HBRUSH br = CreateSolidBrush(c);
    RECT rc{l, t, r, b};
    FillRect(dc, &rc, br);
    DeleteObject(br);
  }

  std::vector<HDC> dcs_;
  std::vector<HGDIOBJ> objs_;
  HDC display_ = nullptr;
};

class GdiScreen8 : public GdiScreen {
 protected:
  int Depth() const override { return 8; }
};
