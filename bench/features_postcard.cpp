// One turn of a postcards page by the forward button: the next frame of the country's postcard
// movie drawn onto the main window's background (or, once round, the flag page with its small
// flag and texture), its caption and the page copied to the screen, beside one plain copy of a
// 416 x 312 page to the screen. The pages cycle through a country of five postcards, as a user
// turning them goes round.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/errors.h"
#include "bench/yardstick.h"
#include "features/postcard.h"
#include "mainwin/orbelwin.h"
#include "platform/aviwriter.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "road_bench.h"
#include "support/app_frame_fixture.h"
#include "support/media_fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPostcards = 5;
std::string firstBox;

// A country folder as the data kit makes one: the movie of its postcards, the page texture, a
// flag, the spoken name, the captions and the flag names.
bool WriteCountry(const fs::path& dir) {
  fs::create_directories(dir);
  plat::vfw::AviVideoOptions video;
  video.width = kPostcardPageWidth;
  video.height = kPostcardPageHeight;
  video.bits = 8;
  for (int i = 0; i < 256; ++i) video.palette.push_back(static_cast<uint32_t>(i * 0x010101));
  plat::vfw::AviWriter writer;
  if (!writer.Create((dir / "postcard.avi").string(), video)) return false;
  std::vector<uint8_t> frame(static_cast<size_t>(kPostcardPageWidth * kPostcardPageHeight));
  for (int i = 0; i < kPostcards; ++i) {
    for (size_t p = 0; p < frame.size(); ++p) frame[p] = static_cast<uint8_t>((p / 7 + p / 416 + 31 * i) & 0xFF);
    if (!writer.AddFrame(frame.data(), kPostcardPageWidth)) return false;
  }
  if (!writer.Close()) return false;
  if (!app_test::WriteSolidBmp((dir / "type.bmp").string(), kPostcardPageWidth, kPostcardPageHeight, RGB(200, 190, 150)))
    return false;
  if (!media_fixtures::WriteWave((dir / "country.wav").string(), 11025, 2000, [](int i) { return int16_t((i % 50) * 400); }))
    return false;
  if (!app_test::WriteSolidBmp((dir / "flag.bmp").string(), 60, 40, RGB(200, 20, 20))) return false;
  std::string captions, names;
  for (int i = 1; i <= kPostcards; ++i) captions += "A view of the country, postcard " + std::to_string(i) + "\r";
  names = "National flag\rCivil ensign\r";
  std::ofstream(dir / "captions.txt", std::ios::binary) << captions;
  std::ofstream(dir / "flgnames.txt", std::ios::binary) << names;
  return true;
}

void BM_PostcardPageFlip(benchmark::State& state) {
  if (!road_bench::StartRoad()) {
    state.SkipWithError("no test installation");
    return;
  }
  const fs::path road = fs::current_path();
  OrbelWin* window = road_bench::MakeMainWindow();
  if (!WriteCountry(fs::current_path() / "postcard" / "Benchland")) {
    state.SkipWithError("the country's postcards could not be written");
    road_bench::DeleteMainWindow(window);
    plat::testing::Stop();
    return;
  }
  // A box would wait for an answer no one gives: the first one told ends the run with its text.
  SetErrorBoxFunction([](HWND, LPCSTR text, LPCSTR, UINT) {
    if (firstBox.empty()) firstBox = text ? text : "";
    return IDYES;
  });
  window->modeParameters.infoLineFlag = 1;  // the captions show, as in the postcards mode
  OpenPostcardFolder(AppInstance, window, "postcard\\Benchland\\");
  if (!firstBox.empty()) state.SkipWithError(firstBox.c_str());
  else if (GetPostcardPageState().pageCount != kPostcards) state.SkipWithError("the postcard movie did not open");
  HWND main = window->GetHandle();
  HDC screen = GetDC(main);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP page = CreateCompatibleBitmap(screen, kPostcardPageWidth, kPostcardPageHeight);
  HGDIOBJ old = SelectObject(memory, page);
  yardstick::Compare(
      state, 0,  // no aim is set: the figure is for the closing note
      [&] { NextPostcardPage(window); },
      [&] {
        BitBlt(screen, kPostcardPageX, kPostcardPageY, kPostcardPageWidth, kPostcardPageHeight, memory, 0, 0, SRCCOPY);
      });
  state.counters["pages"] = kPostcards + 1;  // the flag page and the postcards
  SelectObject(memory, old);
  DeleteObject(page);
  DeleteDC(memory);
  ReleaseDC(main, screen);
  SetErrorBoxFunction(nullptr);
  ClosePostcardMovie();
  RemovePostcardButtons(window);
  FreePostcardPictures();
  road_bench::DeleteMainWindow(window);
  plat::testing::Stop();
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(road);
}
BENCHMARK(BM_PostcardPageFlip)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
