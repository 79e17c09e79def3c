// The Contents menu: picture items drawn from two strips (the three globes, the six groups of
// modes with their submenus, the picon browser, the statistics and the quiz), checked on the
// current mode or the group that holds it; and the Sound menu set from the settings file once the
// menu bar exists.
#include "app/errors.h"
#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "media/soundmgr.h"
#include "platform/win.h"
#include "stats/chart.h"
#include "stats/rankingchart.h"

namespace {

// Builds the Contents menu and paints its items from bitmaps. AddContentsMenu gives each item its
// index in kItems as item data; Windows hands that index back in the measure and draw messages,
// where it selects the item's height and its band of the strip. The same index tells IsModeInGroup
// which group to test, so the table, the submenu order and that switch must stay in step.
// SetupMenus runs this once the window has its menu bar, after setting the sound marks and the
// volume.
constexpr int kStripWidth = 164;
constexpr int kContentsPosition = 2;

// One item's slice of the strip, bandY and bandHeight, and the height reported to Windows for it,
// which may differ from the slice.
struct ContentsItem {
  int command;  // 0 for a group
  int bandY, bandHeight, itemHeight;
};
// The bands follow one another without gaps: 87 + 19 = 106, and the last ends at 244 + 28 = 272.
// Item heights stray from them but meet again: item 3 measures 17 for a band of 19, item 9
// measures 26 for 24, so item 10 starts at 87 + 6 * 17 + 26 = 215, its bandY.
constexpr ContentsItem kItems[12] = {
    {2000, 0, 29, 29},   {2001, 29, 29, 29},  {2002, 58, 29, 29}, {0, 87, 19, 17},   {0, 106, 17, 17},    {0, 123, 17, 17},
    {0, 140, 17, 17},    {0, 157, 17, 17},    {0, 174, 17, 17},   {2005, 191, 24, 26}, {2003, 215, 29, 29}, {2004, 244, 28, 27},
};

struct SubItem {
  const char* text;
  int command;
};
const SubItem kEarthSciences[] = {{"&Atmosphere", 2101},   {"&Biosphere", 2102},       {"&Continental Drift", 2103},
                                  {"&Earth's Crust", 2104}, {"Earth By &Night", 2105}, {"&Geosphere", 2106},
                                  {"&Hydrosphere", 2107},  {"&Tectonic Plates", 2108}, {"&World Clock", 2109}};
const SubItem kFlyOvers[] = {{"The &Alps", 2201}, {"The &Himalayas", 2202}, {"The &Rockies", 2203},
                             {"&Sheep Mountain", 2204}};
// The & marks the access key, which is unique within each of these arrays: Taiga has T, so Tundra
// takes U.
const SubItem kBiomes[] = {{"&Desert", 2301},   {"&Mediterranean", 2302},       {"M&ountain", 2303},
                           {"&Rainforest", 2304}, {"&Savanna", 2305},           {"&Taiga", 2306},
                           {"Temperate &Forest", 2307}, {"Temperate &Grassland", 2308}, {"T&undra", 2309}};
const SubItem kCities[] = {{"&Bombay", 2501},  {"&London", 2502},        {"&Moscow", 2503},
                           {"&New York", 2504}, {"&San Francisco", 2505}, {"&Tokyo", 2506}};
const SubItem kStories[] = {{"&Acid Rain", 2601},  {"&Extinction", 2602},    {"&Global Warming", 2603},
                            {"&Habitat Loss", 2604}, {"&Nuclear Energy", 2605}, {"&Oil Pollution", 2606},
                            {"O&verfishing", 2607}, {"O&zone", 2608},         {"&Population", 2609},
                            {"&Toxic Waste", 2610}, {"&Water Use", 2611}};
const SubItem kTimeLapse[] = {{"&Acid Rain", 2401}, {"A&ral Sea", 2402}, {"&Mount Pinatubo", 2403},
                              {"&Ozone", 2404},     {"&Plankton", 2405}, {"&Sea Level Rise", 2406},
                              {"&Urbanization in Cairo", 2407}};

// The item count comes from the array type, so a table can grow without a change here. Null when
// the menu cannot be created.
template <size_t N>
HMENU Submenu(const SubItem (&items)[N]) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  for (const SubItem& item : items) AppendMenu(menu, MF_STRING, static_cast<UINT_PTR>(item.command), item.text);
  return menu;
}

// GetVersion holds the major number in the low byte and the minor in the next. 4.10 is 0x0A04 and
// passes by its major 4; 3.95 is 0x5F03 and passes by its minor 0x5F = 95.
bool OnWindows4() {
  const DWORD version = GetVersion();
  return (version & 0xFF) == 4 || ((version >> 8) & 0xFF) == 95;
}

}  // namespace

// The cases are positions in kItems, not id order: 8 is the 2401 group, after 2501 and 2601. Items
// that are modes themselves give 0 and get their mark from the menu's checked state instead.
int IsModeInGroup(int pictureIndex, int32_t m) {
  switch (pictureIndex) {
    case 3: return m >= 2101 && m <= 2109;
    case 4: return m >= 2201 && m <= 2204;
    case 5: return m >= 2301 && m <= 2309;
    case 6: return m >= 2501 && m <= 2506;
    case 7: return m >= 2601 && m <= 2611;
    case 8: return m >= 2401 && m <= 2407;
    default: return 0;
  }
}

void DrawMenuCheckMark(HDC dc, int x, int y) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(dc, pen);
  const POINT mark[3] = {{x, y + 10}, {x + 2, y + 15}, {x + 7, y + 5}};
  Polyline(dc, mark, 3);
  // The old pen goes back first, since a pen still selected into a DC must not be deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Returns null when the window has no menu bar or the popup cannot be created. runTimeMenus keeps
// the handles: 0 the menu itself, 1 to 6 the submenus.
HMENU OrbelWin::AddContentsMenu() {
  HMENU bar = GetMenu(GetHandle());
  HMENU contents = bar ? CreatePopupMenu() : nullptr;
  if (!contents) {
    ReportError(kErrorOwnText, 0, "Error finding main menu");
    return nullptr;
  }
  runTimeMenus[0] = contents;
  runTimeMenus[1] = Submenu(kEarthSciences);
  runTimeMenus[2] = Submenu(kFlyOvers);
  runTimeMenus[3] = Submenu(kBiomes);
  runTimeMenus[4] = Submenu(kCities);
  runTimeMenus[5] = Submenu(kStories);
  runTimeMenus[6] = Submenu(kTimeLapse);
  for (int index = 0; index < 12; ++index) {
    // For an owner-drawn item Windows does not read this argument as text but stores it as the
    // item data.
    const auto data = reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(index));
    if (kItems[index].command) {
      AppendMenu(contents, MF_OWNERDRAW, static_cast<UINT_PTR>(kItems[index].command), data);
    } else {
      HMENU group = runTimeMenus[index - 2];  // indexes 3 to 8 hold submenus 1 to 6
      AppendMenu(contents, MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(group), data);
    }
  }
  // By position, so the menu goes in as the third entry of the bar, ahead of the one that was
  // there.
  InsertMenu(bar, kContentsPosition, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(contents), "&Contents");
  CheckMenuItem(contents, kModeEnvironmental, MF_BYCOMMAND | MF_CHECKED);
  return contents;
}

int OrbelWin::SetupMenus() {
  HWND window = GetHandle();
  popupList.SetBrush(editBrush);
  popupList.SetBackColour(modeParameters.panelColour);
  placeList.SetBrush(editBrush);
  placeList.SetBackColour(modeParameters.panelColour);

  const char* ini = ".\\orbel.ini";
  if (GetPrivateProfileInt("Sounds", "Music", 0, ini))
    checkMenuItemByPath("&Sound\n&Music", this);
  else
    uncheckMenuItemByPath("&Sound\n&Music", this);
  if (GetPrivateProfileInt("Sounds", "Narration", 1, ini))
    checkMenuItemByPath("&Sound\n&Narration", this);
  else
    uncheckMenuItemByPath("&Sound\n&Narration", this);
  // The volume entry 0-7: 0 (and, as nothing else fits the table, a negative entry) stands for 3;
  // above 7 for 7.
  int entry = static_cast<int>(GetPrivateProfileInt("Sounds", "Volume", 4, ini));
  // A missing entry reads as 4. The cast to int lets -2 count as negative and become 3; unsigned,
  // it would be huge and end up as 7.
  if (entry <= 0) entry = 3;
  if (entry > 7) entry = 7;
  volume = volEntryToVol(entry);
  // The old item is unchecked before volumeMenuItem changes, otherwise two volumes could stay
  // checked.
  uncheckMenuItemById(volumeMenuItem, this);
  volumeMenuItem = VolToVolumeMenuID(volume);
  checkMenuItemById(volumeMenuItem, this);
  theSoundManager.SetVolume(volume);

  AddContentsMenu();
  resetEditMenuForClipboard(window);
  // A change to the bar of an existing window shows only after this call.
  DrawMenuBar(window);
  if (HWND edit = GetMainSearchEdit(window)) {
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(textFont), TRUE);
    FocusMainSearchEdit(window);
  }
  return 1;
}

LRESULT OrbelWin::Process_DRAWITEM(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  if (item && item->CtlType == ODT_MENU) {
    const int index = static_cast<int>(item->itemData);
    // An index outside the table is answered as handled and nothing is drawn.
    if (index < 0 || index >= 12) return 1;
    const ContentsItem& band = kItems[index];
    HDC memory = CreateCompatibleDC(item->hDC);
    if (!memory) {
      ReportError(kErrorWindowsResource, 1);
      return 1;
    }
    const bool lit = (item->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
    HGDIOBJ old = SelectObject(memory, lit ? contentsHighlightBitmap : contentsBitmap);
    if (!old) {
      DeleteDC(memory);
      ReportError(kErrorOwnText, 1, "Error load menu bitmap");
      return 1;
    }
    // The item's DC covers the whole menu, so bandY serves as both the row in the strip and the
    // row in the menu.
    BitBlt(item->hDC, 0, band.bandY, kStripWidth, band.bandHeight, memory, 0, band.bandY, SRCCOPY);
    // The mark spans y + 5 to y + 15. With + 3 that is rows 8 to 18 of a 29-row band; with - 3 on
    // the next line, rows 2 to 12 of a 17-row group.
    if (item->itemState & ODS_CHECKED) DrawMenuCheckMark(item->hDC, 5, band.bandY + 3);
    if (IsModeInGroup(index, modeParameters.mode)) DrawMenuCheckMark(item->hDC, 5, band.bandY - 3);
    SelectObject(memory, old);
    DeleteDC(memory);
    return 1;
  }
  // The submode test is what justifies the cast to RankingChart, so it must stay ahead of it.
  if (item && item->CtlID == 29 && modeParameters.mode == kModeStatistics &&
      modeParameters.submode == kRankingChartId && chart) {
    static_cast<RankingChart*>(chart)->drawItem(item);
    return 1;
  }
  Appw::Process_DRAWITEM(message, wParam, lParam);
  return 1;
}

// Gives Windows the size of an owner-drawn item. On version 4 the width is 164 + 4 - 21 = 147, or
// 151 with a system font lower than 18; elsewhere a check mark 15 wide would give 164 - 15 - 21 =
// 128, or 132.
LRESULT OrbelWin::Process_MEASUREITEM(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
  if (item && item->CtlType == ODT_MENU) {
    int width = kStripWidth;
    if (OnWindows4())
      width += 4;
    else
      width -= LOWORD(GetMenuCheckMarkDimensions());
    width -= 21;
    TEXTMETRIC metrics{};
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FONT));
    GetTextMetrics(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    if (metrics.tmHeight < 18) width += 4;
    item->itemWidth = static_cast<UINT>(width);
    const auto index = static_cast<size_t>(item->itemData);
    if (index < 12) item->itemHeight = static_cast<UINT>(kItems[index].itemHeight);
    return 1;
  }
  if (item && item->CtlType == ODT_LISTBOX && modeParameters.mode == kModeStatistics &&
      modeParameters.submode == kRankingChartId && chart) {
    static_cast<RankingChart*>(chart)->measureItem(item);
    return 1;
  }
  Appw::Process_MEASUREITEM(message, wParam, lParam);
  return 1;
}
