// A small program that shows the SDL2 backend at work: it opens the screen in a real window,
// paints a test card into the screen image, presents it, follows the mouse with a marker and
// answers keys, until the window is closed, Escape is pressed or the given seconds have passed.
//
//   demo_sdl2 [seconds] [screenshot.png]
//
// With a screenshot path it saves what the window shows (after scaling) before it ends.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl2/sdl2.h"

namespace {

constexpr int kEscape = 0x1B;

struct Screen {
  int w, h;
  std::vector<uint32_t> px;
  void Fill(int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) px[static_cast<size_t>(y) * w + x] = c;
  }
};

// The 16 colours of the VGA palette as bars, a grey ramp, and a window-like frame in the middle.
void PaintTestCard(Screen& s) {
  static const uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                   0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  s.Fill(0, 0, s.w, s.h, 0x008080);  // the desktop's teal
  for (int i = 0; i < 16; ++i) s.Fill(i * s.w / 16, 0, (i + 1) * s.w / 16, s.h / 8, vga[i]);
  for (int x = 0; x < s.w; ++x) {
    uint32_t g = static_cast<uint32_t>(x * 255 / std::max(s.w - 1, 1));
    s.Fill(x, s.h / 8, x + 1, s.h / 8 + 24, g << 16 | g << 8 | g);
  }
  int x0 = s.w / 4, y0 = s.h / 3, x1 = s.w * 3 / 4, y1 = s.h * 5 / 6;
  s.Fill(x0, y0, x1, y1, 0xC0C0C0);                 // frame face
  s.Fill(x0, y0, x1, y0 + 1, 0xFFFFFF);             // highlight
  s.Fill(x0, y0, x0 + 1, y1, 0xFFFFFF);
  s.Fill(x0, y1 - 1, x1, y1, 0x000000);             // shadow
  s.Fill(x1 - 1, y0, x1, y1, 0x000000);
  s.Fill(x0 + 3, y0 + 3, x1 - 3, y0 + 21, 0x000080);  // caption
  s.Fill(x0 + 6, y0 + 26, x1 - 6, y1 - 6, 0xFFFFFF);  // client area
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  std::string shot = argc > 2 ? argv[2] : "";
  if (!plat::backend::Select("sdl2")) return 1;
  const plat::backend::Backend& b = plat::backend::Current();
  plat::backend::ScreenConfig cfg = plat::backend::ScreenSettings();
  if (!cfg.error.empty()) std::fprintf(stderr, "demo: %s\n", cfg.error.c_str());
  if (!b.open_screen(cfg.width, cfg.height, cfg.scale)) {
    std::fprintf(stderr, "demo: cannot open a window (is DISPLAY set?)\n");
    return 1;
  }
  b.set_title("3D Orbel - backend demo");
  Screen s{cfg.width, cfg.height, std::vector<uint32_t>(static_cast<size_t>(cfg.width) * cfg.height)};
  PaintTestCard(s);
  b.present(s.px.data(), s.w, s.w, s.h, 0, 0, s.w, s.h);

  const uint64_t end = b.clock_ms() + static_cast<uint64_t>(seconds) * 1000;
  int mx = -1, my = -1;
  bool quit = false;
  while (!quit && b.clock_ms() < end) {
    plat::backend::Event e;
    if (!b.wait_event(&e, static_cast<int64_t>(end - b.clock_ms()))) continue;
    switch (e.kind) {
      case plat::backend::EventKind::Quit: quit = true; break;
      case plat::backend::EventKind::KeyDown:
        std::printf("key down vk=0x%02X\n", e.vkey);
        if (e.vkey == kEscape) quit = true;
        break;
      case plat::backend::EventKind::MouseDown:
        std::printf("button %d down at %d,%d\n", e.button, e.x, e.y);
        s.Fill(e.x - 4, e.y - 4, e.x + 4, e.y + 4, 0xFF0000);
        b.present(s.px.data(), s.w, s.w, s.h, e.x - 4, e.y - 4, e.x + 4, e.y + 4);
        break;
      case plat::backend::EventKind::MouseMove:
        mx = e.x, my = e.y;
        s.Fill(mx - 1, my - 1, mx + 1, my + 1, 0x000000);
        b.present(s.px.data(), s.w, s.w, s.h, mx - 1, my - 1, mx + 1, my + 1);
        break;
      case plat::backend::EventKind::DropFiles:
        for (const std::string& f : e.files) std::printf("dropped %s\n", f.c_str());
        break;
      default: break;
    }
  }
  int status = 0;
  if (!shot.empty() && !plat::backend::sdl2::SaveWindowPng(shot.c_str())) {
    std::fprintf(stderr, "demo: cannot save %s\n", shot.c_str());
    status = 1;
  }
  b.close_screen();
  return status;
}
