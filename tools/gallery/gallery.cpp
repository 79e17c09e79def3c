// orbel_gallery --installation DIR --out DIR
// The screenshot gallery: the program run in this process on the headless layer over a full
// installation, driven as the end-to-end roads drive it (menus, buttons, keys, the virtual
// clock), the screen saved to PNG at each sight worth showing. Every road runs in a child
// process of its own (the program starts once per process); the same installation gives the same
// bytes. A picture of a 256-colour screen is written as a palette PNG.
#include <png.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "app/errors.h"
#include "app/program.h"
#include "game/game.h"
#include "features/mappindialog.h"
#include "features/pindialog.h"
#include "features/prefs.h"
#include "globe/labels.h"
#include "globe/measure.h"
#include "imaging/palette.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "media/mcimovie.h"
#include "platform/layer.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "support/mainwin_fixture.h"
#include "support/quiz_play.h"
#include "tools/rc/rc.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using orbel::test::Check;
using orbel::test::After;
using orbel::test::Later;

struct Options {
  fs::path installation, out;
};
Options options;

// ---- pictures ----------------------------------------------------------------------------------

// Writes rows of `channels` bytes a pixel (1: indices into `table`, 3: RGB) as a PNG into `png`.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void FlushNothing(png_structp) {}
bool WritePngRows(std::vector<uint8_t>* bytes, int w, int h, const std::vector<png_color>& table,
                  const std::vector<uint8_t>& data, int channels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, bytes, AppendBytes, FlushNothing);
  if (channels == 1) {
    const int bits = table.size() <= 2 ? 1 : table.size() <= 4 ? 2 : table.size() <= 16 ? 4 : 8;
    png_set_IHDR(png, info, w, h, bits, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, table.data(), static_cast<int>(table.size()));
    png_write_info(png, info);
    if (bits < 8) png_set_packing(png);
  } else {
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
  }
  for (int y = 0; y < h; ++y) png_write_row(png, data.data() + size_t(y) * w * channels);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes pixels (0x00RRGGBB, top row first) as a PNG: with a palette when asked and they hold at
// most 256 colours (the entries in the order the colours first appear), else as RGB.
bool WritePng(const fs::path& path, const std::vector<uint32_t>& pixels, int w, int h, bool palette) {
  std::vector<png_color> table;
  std::map<uint32_t, int> index;
  std::vector<uint8_t> data;
  if (palette) {
    for (uint32_t p : pixels) {
      const uint32_t c = p & 0xFFFFFF;
      auto [at, added] = index.emplace(c, static_cast<int>(table.size()));
      if (added) {
        if (table.size() == 256) {
          palette = false;
          break;
        }
        table.push_back(png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
      }
      data.push_back(static_cast<uint8_t>(at->second));
    }
  }
  if (!palette) {
    data.clear();
    for (uint32_t p : pixels)
      for (int shift : {16, 8, 0}) data.push_back(static_cast<uint8_t>(p >> shift));
  }
  // Written by the host's streams: the program's own file calls see its drive letters.
  std::vector<uint8_t> bytes;
  if (!WritePngRows(&bytes, w, h, table, data, palette ? 1 : 3)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

int screenBits = 32;
std::vector<std::string>& Written() {
  static std::vector<std::string> names;
  return names;
}

// The whole screen as docs/gallery/NAME, with a line about it for the index.
void Shot(const std::string& name, const std::string& caption) {
  const std::vector<uint32_t> screen = pt::ReadScreen();
  const bool ok = WritePng(options.out / name, screen, pt::ScreenWidth(), pt::ScreenHeight(), screenBits <= 8);
  Check(ok, "the picture " + name + " is written");
  if (ok) Written().push_back(name + "\t" + caption);
}

// ---- driving the program -----------------------------------------------------------------------

// ORBEL_GALLERY_TRACE=1 names each step on the error stream as it runs.
orbel::test::IdleSteps& Steps() {
  static orbel::test::IdleSteps steps([](size_t number, const std::function<void()>& step) {
    if (std::getenv("ORBEL_GALLERY_TRACE")) std::fprintf(stderr, "gallery: step %zu at %llu ms\n", number,
                                                         static_cast<unsigned long long>(pt::Now()));
    const size_t before = orbel::test::ChildProblems().size();
    step();
    if (std::getenv("ORBEL_GALLERY_TRACE"))
      for (size_t i = before; i < orbel::test::ChildProblems().size(); ++i)
        std::fprintf(stderr, "gallery:   %s\n", orbel::test::ChildProblems()[i].c_str());
  });
  return steps;
}

void Queued(const std::function<void()>& input) { Later(input); }

int MenuIndex(HMENU menu, const std::string& text) {
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
    char item[128] = "";
    GetMenuString(menu, UINT(i), item, sizeof item, MF_BYPOSITION);
    if (text == item) return i;
  }
  return -1;
}

// The steps that choose a menu item as a person does: Alt and the top menu's mnemonic, then a
// click on each item of the path below it (texts as the menu spells them, '&' included).
void Choose(const std::vector<std::string>& path) {
  Steps().Add([top = path[0]] {
    const size_t amp = top.find('&');
    const char letter = amp == std::string::npos ? top[0] : static_cast<char>(std::toupper(top[amp + 1]));
    Queued([letter] { pt::PressKey(letter, false, false, true); });
  });
  for (size_t level = 1; level < path.size(); ++level)
    Steps().Add([path, level] {
      HMENU menu = GetMenu(MainWindowHandle);
      for (size_t i = 0; i < level && menu; ++i) menu = GetSubMenu(menu, MenuIndex(menu, path[i]));
      const int at = MenuIndex(menu, path[level]);
      Check(at >= 0 && pt::OpenMenuLevels() >= 1, "the menu holds \"" + path[level] + "\"");
      Queued([at] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, at); });
    });
}

// The steps that choose an item of the Contents menu (owner-drawn: by position), and a subitem.
void ChooseContents(int item, int subitem = -1) {
  Steps().Add([] { Queued([] { pt::PressKey('C', false, false, true); }); });
  Steps().Add([item] {
    Check(pt::OpenMenuLevels() >= 1, "Alt+C opens the Contents menu");
    Queued([item] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, item); });
  });
  if (subitem >= 0)
    Steps().Add([subitem] {
      Check(pt::OpenMenuLevels() >= 2, "the Contents item opens its submenu");
      Queued([subitem] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, subitem); });
    });
}
void ChooseContentsMode(int32_t mode) {
  Steps().Add([] { Queued([] { pt::PressKey('C', false, false, true); }); });
  Steps().Add([mode] {
    const int at = orbel::test::ContentsPosition(mode);
    Check(at >= 0 && pt::OpenMenuLevels() >= 1, "the Contents menu holds mode " + std::to_string(mode));
    Queued([at] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, at); });
  });
}

// The step that saves the screen once the program shows `mode`.
void ShotOfMode(int32_t mode, const std::string& name, const std::string& caption) {
  Steps().Add([mode, name, caption] {
    OrbelWin* w = MainWindowObject;
    Check(w && w->modeParameters.mode == mode, name + ": the program shows mode " + std::to_string(mode) + " (" +
                                                   std::to_string(w ? w->modeParameters.mode : -1) + ")");
    Shot(name, caption);
  });
}

// A field of a dialog given new text as a person gives it: all its text selected, then typed over.
void TypeOver(HWND dialog, int id, const std::string& text) {
  Queued([dialog, id, text] {
    HWND field = GetDlgItem(dialog, id);
    Check(field != nullptr, "the dialog has field " + std::to_string(id));
    SetFocus(field);
    SendMessage(field, EM_SETSEL, 0, -1);
    pt::TypeText(text);
  });
}

// A click on the picon the picon place shows.
void ClickThePicon(const std::string& what) {
  const Picon* picon = MainWindowObject ? MainWindowObject->currentPicon : nullptr;
  Check(picon && picon->shown, "the picon place shows " + what);
  if (!picon) return;
  POINT middle{(picon->rect.left + picon->rect.right) / 2, (picon->rect.top + picon->rect.bottom) / 2};
  ClientToScreen(MainWindowHandle, &middle);
  Queued([middle] { pt::Click(middle.x, middle.y); });
}

// The steps that choose the item at `index` of a top menu (its items named at run time).
void ChooseByPosition(const std::string& top, int index) {
  Steps().Add([top] {
    const size_t amp = top.find('&');
    const char letter = static_cast<char>(std::toupper(top[amp + 1]));
    Queued([letter] { pt::PressKey(letter, false, false, true); });
  });
  Steps().Add([top, index] {
    Check(pt::OpenMenuLevels() >= 1, "the " + top + " menu opens");
    Queued([index] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, index); });
  });
}

void ClickControl(int id) {
  Queued([id] { Check(pt::PressButton(MainWindowHandle, id), "control " + std::to_string(id) + " can be clicked"); });
}
void GoBack() {
  Steps().Add([] { ClickControl(kGoBackButton); });
}

void ExitByMenu() {
  Steps().Add([] { Queued([] { pt::PressKey('F', false, false, true); }); });
  Steps().Add([] {
    HMENU file = GetSubMenu(GetMenu(MainWindowHandle), 0);
    Queued([file] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, GetMenuItemCount(file) - 1); });
  });
  // A road that changed the pins is asked to save them: No.
  Steps().Add([] {
    HWND box = pt::OpenDialog();
    Check(box && pt::BoxText(box).find("save the map") != std::string::npos,
          "the exit waits only to ask about the changed pins (" + pt::BoxText(box) + ")");
    if (box) Queued([box] { pt::PressButton(box, IDNO); });
  });
}

// ---- the roads ---------------------------------------------------------------------------------

// The globes, the statistics' charts, one mode of each group and the quiz.
void MainRoad() {
  Steps().Add([] { Shot("globe-environmental.png", "The environmental globe at the start, on the home view."); });
  // Zoomed in by the keys, the labels of the view's places; a drag from one place's icon to
  // another's measures the distance between them (the info line gives it).
  Steps().Add([] { PostMessage(MainWindowHandle, WM_COMMAND, IDM_CITIES, 0); });
  Steps().Add([] { Queued([] { pt::PressKey(VK_OEM_PLUS, false, true); }); });
  Steps().Add([] { Queued([] { pt::PressKey(VK_OEM_PLUS, false, true); }); });
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    const PlaceQueue* queue = w ? w->placeQueue : nullptr;
    const QueuedPlace* from = nullptr;
    const QueuedPlace* to = nullptr;
    for (int i = 0; queue && i < queue->count && !to; ++i) {
      const QueuedPlace& p = queue->places[i];
      if (p.iconId <= 0) continue;
      if (!from)
        from = &p;
      else if (std::abs(p.icon.x - from->icon.x) + std::abs(p.icon.y - from->icon.y) > 80)
        to = &p;
    }
    Check(to != nullptr, "the zoomed view shows two places apart to measure between");
    if (!to) return;
    POINT a{from->icon.x + 8, from->icon.y + 8}, b{to->icon.x + 8, to->icon.y + 8};
    ClientToScreen(MainWindowHandle, &a);
    ClientToScreen(MainWindowHandle, &b);
    Queued([a, b] { pt::Drag(a.x, a.y, b.x, b.y, 8); });
  });
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w && w->distanceMeasure && w->distanceMeasure->hasEnd(), "the drag measures a distance");
    Shot("globe-zoomed.png", "Zoomed in two levels: the places' labels and a distance measured by a drag.");
  });
  Steps().Add([] { Queued([] { pt::PressKey(VK_OEM_MINUS, false, true); }); });
  Steps().Add([] { Queued([] { pt::PressKey(VK_OEM_MINUS, false, true); }); });
  Steps().Add([] { PostMessage(MainWindowHandle, WM_COMMAND, IDM_CITIES, 0); });
  ChooseContentsMode(kModePhysical);
  ShotOfMode(kModePhysical, "globe-physical.png", "The physical globe, chosen in the Contents menu.");
  ChooseContentsMode(kModePolitical);
  ShotOfMode(kModePolitical, "globe-political.png", "The political globe: the countries in their colours.");
  // A country chosen in the places list shows its picon, which opens its postcards; the Flags
  // menu shows a flag's page.
  Steps().Add([] {
    const POINT edit = pt::CenterOf(GetMainSearchEdit(MainWindowHandle));
    Queued([edit] {
      pt::Click(edit.x, edit.y);
      pt::TypeText("Spain");
      pt::PressKey(VK_RETURN);
    });
  });
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w && w->currentPicon && w->currentPicon->target < kModeEnvironmental,
          "the political globe shows the picon of the country chosen");
    ClickThePicon("Spain's picon");
  });
  ShotOfMode(kModePostcards, "postcard.png", "A country's postcard (Spain), opened by a click on its picon.");
  ChooseByPosition("F&lags", 0);
  ShotOfMode(kModePostcards, "postcard-flag.png", "A flag's page, chosen in the Flags menu.");
  GoBack();

  ChooseContentsMode(kModeStatistics);
  ShotOfMode(kModeStatistics, "stats-globe.png", "Statistics: a statistic on the shaded globe (globe chart).");
  const struct {
    const char* item;
    const char* name;
    const char* caption;
  } kCharts[] = {{"&Line Chart", "stats-line.png", "Statistics: the line chart of the same statistic."},
                 {"&Ranking Table", "stats-ranking.png", "Statistics: the ranking table."},
                 {"&Scatter Chart", "stats-scatter.png", "Statistics: the scatter chart."}};
  for (const auto& chart : kCharts) {
    Choose({"S&tatistics", chart.item});
    ShotOfMode(kModeStatistics, chart.name, chart.caption);
  }
  ChooseContentsMode(kModePhysical);

  // A new map pin in its dialog (modeless), named and placed with OK; its information dialog.
  Choose({"&Edit", "&New Map Pin..."});
  Steps().Add([] {
    HWND dialog = GetMapPinDialog();
    Check(dialog != nullptr, "Edit, New Map Pin opens the map pin dialog");
    if (!dialog) return;
    TypeOver(dialog, kPinNameField, "Field trip");
  });
  Steps().Add([] {
    Shot("pins-new-map-pin.png", "The map pin dialog: a new pin named, its cross-hairs on the globe.");
    Queued([] { pt::PressButton(GetMapPinDialog(), IDOK); });
  });
  Choose({"&Edit", "&Show Map Pin Info"});
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog != nullptr, "Edit, Show Map Pin Info opens the pin's information");
    if (!dialog) return;
    TypeOver(dialog, kPinInfoText, "Meet at the station at nine.");
  });
  Steps().Add([] {
    Shot("pins-information.png", "The pin's information dialog with a note typed in.");
    Queued([] { pt::PressButton(pt::OpenDialog(), IDCANCEL); });
  });
  // The Open dialog of the pin lists (after No to saving the changed list), left by Cancel.
  Choose({"&File", "&Open Map Pin List..."});
  Steps().Add([] {
    HWND box = pt::OpenDialog();
    Check(box && pt::BoxText(box).find("save the map-pin file") != std::string::npos,
          "the changed pin list asks to be saved first");
    if (box) Queued([box] { pt::PressButton(box, IDNO); });
  });
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog != nullptr, "File, Open Map Pin List opens the Open dialog");
    Shot("dialog-open.png", "The Open dialog of the map pin lists.");
    if (dialog) Queued([dialog] { pt::PressButton(dialog, IDCANCEL); });
  });
  // File, Print on the file printer: the page it wrote, rendered (see WritePrintedPage).
  Choose({"&File", "&Print..."});
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && pt::Caption(dialog) == "Print", "File, Print asks for the printer");
    if (dialog) Queued([dialog] { pt::PressButton(dialog, IDOK); });
  });
  Steps().Add([] { Check(pt::OpenDialog() == nullptr, "the print ends without a box"); });

  // One mode of each group of the Contents menu, each left by its go-back button.
  const struct {
    int item, subitem;
    int32_t mode;
    const char* name;
    const char* caption;
  } kModes[] = {
      {3, 0, 2101, "mode-topic-atmosphere.png", "An Earth-science topic: the Atmosphere, with its date bar."},
      {4, 0, 2201, "mode-fly-over-alps.png", "A fly-over: the Alps."},
      {5, 4, 2305, "mode-biome-savanna.png", "A biome: the Savanna."},
      {6, 1, 2502, "mode-city-london.png", "A city: London, with the city's zoom view."},
      {6, 4, 2505, "mode-city-san-francisco-3d.png", "The 3-D city: San Francisco on its city globe."},
      {7, 1, 2602, "mode-story-extinction.png", "A story: Extinction."},
      {8, 2, 2403, "mode-time-lapse-pinatubo.png", "A time-lapse: Mount Pinatubo, with its time-line bar."},
  };
  for (const auto& m : kModes) {
    ChooseContents(m.item, m.subitem);
    ShotOfMode(m.mode, m.name, m.caption);
    if (IsStoryMode(m.mode)) {
      // The story's picon leads to its story globe.
      Steps().Add([] { ClickThePicon("the story's picon"); });
      ShotOfMode(2612, "mode-story-globe-extinction.png", "A story globe: Extinction, opened by its story's picon.");
    }
    GoBack();
  }

  // The quiz: its start screen, then a one-player game's first question; back by the Contents
  // menu. While a game runs the program never waits, so a timer plays (see quiz_play.h).
  Steps().Add([] { Queued([] { pt::PressKey('C', false, false, true); }); });
  Steps().Add([] {
    const int at = orbel::test::ContentsPosition(kModeQuizGame);
    Check(at >= 0, "the Contents menu holds the quiz");
    static int phase = 0, names = 0, answered = -1;
    orbel::test::PlayQuizBy([] {
      OrbelWin* w = MainWindowObject;
      GameObject* g = w ? w->game : nullptr;
      if (!g || phase == 3) return;
      if (g->gameMovie && g->gameMovie->IsPlaying()) return;
      switch (phase) {
        case 0:
          if (g->gameState != WAIT_PLAYERS_STATE) return;
          Shot("quiz-start.png", "The quiz's start screen with its table of high scores.");
          orbel::test::ClickGameButton(g, 0);
          phase = 1;
          return;
        case 1:
          if (orbel::test::AnswerNameDialog(&names, [](int) { return std::string(); })) return;
          if (!orbel::test::NewQuestion(g, &answered)) return;
          Shot("quiz.png", "A question of a one-player quiz.");
          Later([] { pt::PressKey('C', false, false, true); });
          phase = 2;
          return;
        case 2:
          if (pt::OpenMenuLevels() < 1) return;
          Later([at = orbel::test::ContentsPosition(kModeEnvironmental)] {
            pt::ClickMenuItem(pt::OpenMenuLevels() - 1, at);
          });
          orbel::test::StopQuizPlay();
          phase = 3;
          return;
      }
    });
    Queued([at] { pt::ClickMenuItem(pt::OpenMenuLevels() - 1, at); });
  });
  Steps().Add([] {
    Check(MainWindowObject && MainWindowObject->modeParameters.mode == kModeEnvironmental,
          "the quiz hands back to the environmental globe");
  });
  ExitByMenu();
}

// The 640 x 480 screen of 256 colours: the environmental and the political globe.
void SmallScreenRoad() {
  Steps().Add([] { Shot("small-8bit-environmental.png", "On a 640 x 480 screen of 256 colours: the environmental globe."); });
  ChooseContentsMode(kModePolitical);
  ShotOfMode(kModePolitical, "small-8bit-political.png", "On a 640 x 480 screen of 256 colours: the political globe.");
  ExitByMenu();
}

struct Road {
  const char* name;
  int bits;
  void (*steps)();
  const char* printed = nullptr;  // the picture of the page the road printed, if it prints
  const char* printedCaption = nullptr;
};
const Road kRoads[] = {
    {"main", 32, MainRoad, "print-page.png", "File, Print on the file printer: the printed page, rendered from its PDF."},
    {"small", 8, SmallScreenRoad}};
const Road* currentRoad = &kRoads[0];

// ---- a road in a child process -----------------------------------------------------------------

// The program's archive: its resource script with the installation's generated resources.
std::vector<uint8_t> ProgramArchive() {
  rc::Options rcOptions;
  rcOptions.include_dirs = {std::string(ORBEL_SOURCE_DIR) + "/resources", (options.installation / "resources").string()};
  rcOptions.defines.emplace_back("ORBEL_GENERATED_RESOURCES", "1");
  rc::Result r = rc::CompileFile(std::string(ORBEL_SOURCE_DIR) + "/resources/orbel.rc", rcOptions);
  Check(r.ok, "the program's resources compile: " + r.error);
  return r.ok ? r.archive : std::vector<uint8_t>{};
}

// The program's folder over the installation: its folders linked (read only), its settings file
// and pin folder copied, and the user's folders (home, Windows folder, printer) inside it.
bool PrepareFolder(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(options.installation)) {
    const std::string name = entry.path().filename().string();
    if (name == "orbel.ini" || name == "pins" || name == "datakit.stamp") continue;
    fs::create_symlink(entry.path(), folder / name, error);
    if (error) return false;
  }
  fs::copy_file(options.installation / "orbel.ini", folder / "orbel.ini", error);
  if (error) return false;
  fs::create_directories(folder / "pins");
  if (fs::exists(options.installation / "pins"))
    fs::copy(options.installation / "pins", folder / "pins", fs::copy_options::recursive, error);
  for (const char* sub : {"home", "home/.local/share", "home/.config", "windows", "print"})
    fs::create_directories(folder / sub);
  setenv("HOME", (folder / "home").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder / "home/.local/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder / "home/.config").c_str(), 1);
  setenv("ORBEL_WINDOWS_DIR", (folder / "windows").c_str(), 1);
  setenv("ORBEL_PRINT_FOLDER", (folder / "print").c_str(), 1);
  setenv("ORBEL_PRINT_CUPS", "0", 1);
  // Drive C: is the program's folder, as the installed program's is the user's own: the dialogs
  // show the same paths in every run.
  setenv("ORBEL_DRIVES", ("C=" + folder.string()).c_str(), 1);
  return !error;
}

// The first page of the newest PDF the file printer wrote in the road's print folder, rendered
// by pdftoppm at 60 dots an inch.
void WritePrintedPage(const fs::path& printFolder, const std::string& name, const std::string& caption) {
  fs::path newest;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(printFolder, error))
    if (entry.path().extension() == ".pdf" &&
        (newest.empty() || fs::last_write_time(entry.path()) > fs::last_write_time(newest)))
      newest = entry.path();
  Check(!newest.empty(), "the file printer wrote a PDF in " + printFolder.string());
  if (newest.empty()) return;
  const fs::path stem = options.out / fs::path(name).stem();
  const std::string command = "pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + newest.string() + "' '" + stem.string() + "'";
  const bool ok = std::system(command.c_str()) == 0 && fs::exists(stem.string() + ".png");
  Check(ok, "pdftoppm renders the printed page (" + command + ")");
  if (ok) Written().push_back(name + "\t" + caption);
}

[[noreturn]] void EndRoad(const Road& road, int answer) {
  Check(answer == 1, std::string("the ") + road.name + " road ends by File, Exit (" + std::to_string(answer) + ")");
  for (const std::string& p : orbel::test::ChildProblems()) std::fprintf(stderr, "gallery %s: %s\n", road.name, p.c_str());
  std::fflush(stderr);
  // Only the names: the parent lists what each road wrote.
  std::ofstream list(options.out / (std::string(".written-") + road.name));
  for (const std::string& name : Written()) list << name << "\n";
  list.close();
  std::_Exit(orbel::test::ChildProblems().empty() ? 0 : 1);
}

[[noreturn]] void RunRoad(const Road& road, const fs::path& folder) {
  screenBits = road.bits;
  currentRoad = &road;
  // The same wall time in every run (the World Clock's sun, the dates shown).
  setenv("ORBEL_START_TIME", "2024-06-21T12:00:00", 1);
  setenv("TZ", "UTC", 1);
  if (!PrepareFolder(folder)) {
    std::fprintf(stderr, "gallery: no program folder at %s\n", folder.c_str());
    std::_Exit(1);
  }
  fs::current_path(folder);
  pt::StartOptions screen;
  screen.width = 640;
  screen.height = 480;
  screen.bpp = road.bits;
  if (!pt::Start(screen)) {
    std::fprintf(stderr, "gallery: the layer does not start\n");
    std::_Exit(1);
  }
  // No picon timer (the steps run when the program waits, which a running timer never lets it
  // do) and no music.
  WritePrivateProfileString("Preferences", "Picon delay", "0", ".\\orbel.ini");
  WritePrivateProfileString("Sounds", "Music", "0", ".\\orbel.ini");
  ResetInstallPaths();
  ResetProgramPalette();
  const std::vector<uint8_t> archive = ProgramArchive();
  HINSTANCE module = archive.empty() ? nullptr : plat::RegisterResourceArchive(archive.data(), archive.size());
  if (!module) EndRoad(road, -1);
  SetErrorBoxFunction(orbel::test::RecordErrorBox);
  SetErrorEndHook([](ErrorEnd, int status) {
    Check(false, "the program ended by an error report (status " + std::to_string(status) + ")");
    EndRoad(*currentRoad, -1);
  });
  road.steps();
  pt::SetIdleHook([] { return Steps().Next(); });
  const int answer = WinMain(module, nullptr, const_cast<char*>(""), 1);
  if (road.printed) WritePrintedPage(folder / "print", road.printed, road.printedCaption);
  EndRoad(road, answer);
}

// docs/gallery/README.md: a line per picture (name, then what it shows) and the data's credits
// as the installation gives them.
bool WriteIndex(const std::vector<std::string>& lines) {
  std::ofstream index(options.out / "README.md");
  index << "# Screenshot gallery\n\n"
           "The main window of 3D Orbel on the data kit's full installation, at 640 x 480. The pictures are\n"
           "made by `ninja -C build gallery` (tools/gallery/), which runs the program in-process on the\n"
           "headless layer and drives it as the end-to-end tests do; the same installation gives the same\n"
           "bytes. Pictures of the 256-colour screen are palette PNGs.\n\n";
  for (const std::string& line : lines) {
    const size_t tab = line.find('\t');
    const std::string name = line.substr(0, tab);
    index << "- [" << name << "](" << name << "): " << (tab == std::string::npos ? "" : line.substr(tab + 1)) << "\n";
  }
  index << "\n## The data's credits\n\nAs the installation's credits file gives them:\n\n```\n";
  std::ifstream credits(options.installation / "credits");
  for (std::string line; std::getline(credits, line);) index << line << "\n";
  index << "```\n";
  index.close();
  return !index.fail();
}

bool FullInstallation(const fs::path& dir) {
  std::ifstream stamp(dir / "datakit.stamp");
  std::string profile;
  std::getline(stamp, profile);
  return profile == "profile=full";
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--installation")
      options.installation = fs::absolute(argv[i + 1]);
    else if (a == "--out")
      options.out = fs::absolute(argv[i + 1]);
  }
  if (options.installation.empty() || options.out.empty() || argc % 2 == 0) {
    std::fprintf(stderr, "usage: orbel_gallery --installation DIR --out DIR\n");
    return 2;
  }
  if (!FullInstallation(options.installation)) {
    std::fprintf(stderr,
                 "gallery: %s holds no full installation; make one with\n"
                 "  datakit --profile full --out %s\n",
                 options.installation.c_str(), options.installation.c_str());
    return 1;
  }
  fs::create_directories(options.out);
  char tmpl[] = "/tmp/orbel_gallery_XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path work = tmpl;
  int status = 0;
  std::vector<std::string> lines;
  for (const Road& road : kRoads) {
    const fs::path folder = work / road.name;
    fs::create_directories(folder);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) RunRoad(road, folder);
    int child = 0;
    if (pid < 0 || waitpid(pid, &child, 0) != pid || !WIFEXITED(child) || WEXITSTATUS(child) != 0) {
      std::fprintf(stderr, "gallery: the %s road failed\n", road.name);
      status = 1;
    }
    std::ifstream list(options.out / (std::string(".written-") + road.name));
    for (std::string line; std::getline(list, line);) {
      std::printf("gallery: %s\n", line.substr(0, line.find('\t')).c_str());
      lines.push_back(line);
    }
    list.close();
    std::error_code ignored;
    fs::remove(options.out / (std::string(".written-") + road.name), ignored);
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  if (status == 0) status = WriteIndex(lines) ? 0 : 1;
  return status;
}
