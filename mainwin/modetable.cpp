// The mode table: what every mode id sets in the main window's per-mode record, and the
// predicates by which the rest of the program asks what kind of mode it is.
#include <cstdio>

#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/win.h"

namespace {

// Cannot clash with a real panel colour, as a COLORREF made by RGB has a zero top byte.
constexpr COLORREF kKeptColour = 0xFFFFFFFF;
constexpr int32_t kLastSubmode = -1;  // submode := lastGlobeSubmode
// Used by mode 2004, which leaves the submode as the previous mode set it. Both markers are
// negative, and the real submodes in the table are 0 or more.
constexpr int32_t kKeptSubmode = -2;

// The rows are filled by position, so a field added or moved here must be added or moved in every
// row. Most fields are plain integers, and a swapped pair would compile without complaint.
struct ModeRow {
  int32_t id;
  // The slot in the background list, not the row's position here: 2401 stands after 2309 but has
  // index 50. RetouchBackground also chooses by this number.
  int32_t index;
  const char* globeFile;
  const char* strip;  // the stem of the "8" and "24" pair; null: kept
  COLORREF colour;    // kKeptColour: kept
  int32_t layout;
  int32_t soundKind;
  int32_t music;
  int32_t picons;
  int32_t distance, infoLine, overlay, globe;
  // One of the two markers above or a value to store. For modes 2601 to 2611 it is the id of
  // another mode, for example 2401 for 2601 and 2612 for 2602.
  int32_t submode;
};

constexpr int32_t L1 = kLayoutMainWithSmallGlobe, L2 = kLayoutTimeLapse, L3 = kLayoutSingleView, L4 = kLayoutFullWidth;
// KEPT belongs in the colour column and KEEP in the submode column. Exchanged, they are rejected
// at compile time, since brace initialisation does not allow the narrowing.
constexpr COLORREF TAN = kPanelTan, BLUE = kPanelBlueGrey, BROWN = kPanelBrown, KEPT = kKeptColour;
constexpr int32_t LAST = kLastSubmode, KEEP = kKeptSubmode;

constexpr ModeRow kModes[] = {
    {2000, 0, "genv.avi", "envstr", TAN, L1, 1, 3, 1, 1, 1, 1, 1, LAST},
    {2001, 1, "gphys.avi", "phystr", BLUE, L1, 1, 4, 1, 1, 1, 1, 1, LAST},
    {2002, 2, "gshaded.avi", "polstr", BROWN, L1, 1, 1, 1, 1, 1, 1, 1, LAST},
    {2003, 57, "gshaded.avi", "othstr", BLUE, L4, 0, 0, 0, 0, 0, 1, 1, 13},
    {2004, 58, "gphys.avi", nullptr, KEPT, L4, 4, 0, 0, 0, 0, 0, 1, KEEP},
    {2101, 3, "gatmos.avi", "phystr", BLUE, L3, 3, 0, 0, 0, 0, 1, 1, LAST},
    {2102, 4, "gbios.avi", "envstr", TAN, L3, 3, 0, 0, 0, 0, 1, 1, LAST},
    {2103, 5, "gcont.avi", "phystr", BLUE, L3, 3, 0, 0, 0, 0, 1, 1, LAST},
    {2104, 6, "gcrust.avi", "phystr", BLUE, L3, 2, 0, 0, 0, 0, 1, 1, LAST},
    {2105, 7, "gnight.avi", "phystr", BLUE, L3, 2, 0, 0, 1, 1, 1, 1, LAST},
    {2106, 8, "ggeo.avi", "phystr", BLUE, L3, 2, 0, 0, 1, 1, 1, 1, LAST},
    {2107, 9, "ghydros.avi", "phystr", BLUE, L3, 2, 0, 0, 1, 1, 1, 1, LAST},
    {2108, 10, "gtplates.avi", "phystr", KEPT, L3, 2, 0, 0, 1, 1, 1, 1, 5},
    {2109, 11, "GDAY.AVI", "phystr", BLUE, L3, 2, 0, 0, 1, 1, 1, 1, LAST},
    {2201, 12, "falps.avi", nullptr, KEPT, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2202, 13, "fhimalay.avi", nullptr, BROWN, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2203, 14, "frockies.avi", nullptr, BROWN, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2204, 15, "fsheepmo.avi", nullptr, BROWN, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2301, 16, "bdesert.avi", nullptr, BROWN, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2302, 17, "bmed.avi", nullptr, BROWN, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2303, 18, "bmountai.avi", nullptr, BROWN, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2304, 19, "brainfor.avi", nullptr, BROWN, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2305, 20, "bsavanna.avi", nullptr, BROWN, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2306, 21, "btaiga.avi", nullptr, BROWN, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2307, 22, "btempfor.avi", nullptr, BROWN, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2308, 23, "btempgra.avi", nullptr, BROWN, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2309, 24, "btundra.avi", nullptr, BROWN, L3, 4, 0, 0, 0, 0, 0, 0, 0},
    {2401, 50, "tlpacidr.avi", nullptr, TAN, L2, 2, 0, 0, 0, 0, 0, 0, 0},
    {2402, 51, "tlparals.avi", nullptr, TAN, L2, 2, 0, 0, 0, 0, 0, 0, 0},
    {2403, 52, "tlppinat.avi", nullptr, TAN, L2, 2, 0, 0, 0, 0, 0, 0, 0},
    {2404, 53, "tlpozone.avi", nullptr, TAN, L3, 2, 0, 0, 0, 0, 0, 0, 0},
    {2405, 54, "tlpplank.avi", nullptr, TAN, L2, 2, 0, 0, 0, 0, 0, 0, 0},
    {2406, 55, "tlpseale.avi", nullptr, TAN, L2, 2, 0, 0, 0, 0, 0, 0, 0},
    {2407, 56, "tlpcairo.avi", nullptr, TAN, L2, 2, 0, 0, 0, 0, 0, 0, 0},
    {2501, 25, "cbombay.avi", nullptr, BLUE, L3, 2, 0, 0, 0, 0, 0, 0, 0},
    {2502, 26, "clondon.avi", nullptr, BLUE, L3, 2, 0, 0, 0, 0, 0, 0, 0},
    {2503, 27, "cmoscow.avi", nullptr, BLUE, L3, 2, 0, 0, 0, 0, 0, 0, 0},
    {2504, 28, "cnewyork.avi", nullptr, BLUE, L3, 2, 0, 0, 0, 0, 0, 0, 0},
    {2505, 29, "csanfran.avi", nullptr, BLUE, L3, 2, 0, 0, 0, 0, 0, 1, 0},
    {2506, 30, "ctokyo.avi", nullptr, BLUE, L3, 2, 0, 0, 0, 0, 0, 0, 0},
    {2601, 31, "stacidra.avi", nullptr, BLUE, L3, 4, 0, 1, 0, 0, 0, 0, 2401},
    {2602, 32, "stextinc.avi", nullptr, BLUE, L3, 4, 0, 1, 0, 0, 0, 0, 2612},
    {2603, 33, "stglobal.avi", nullptr, BLUE, L3, 4, 0, 1, 0, 0, 0, 0, 2406},
    {2604, 34, "sthabita.avi", nullptr, BLUE, L3, 4, 0, 1, 0, 0, 0, 0, 2613},
    {2605, 35, "stnuclea.avi", nullptr, BLUE, L3, 4, 0, 1, 0, 0, 0, 0, 2614},
    {2606, 36, "stoilpol.avi", nullptr, BLUE, L3, 4, 0, 1, 0, 0, 0, 0, 2615},
    {2607, 37, "stoverfi.avi", nullptr, BLUE, L3, 4, 0, 1, 0, 0, 0, 0, 2616},
    {2608, 38, "stozone.avi", nullptr, BLUE, L3, 4, 0, 1, 0, 0, 0, 0, 2404},
    {2609, 39, "stpopula.avi", nullptr, BLUE, L3, 4, 0, 1, 0, 0, 0, 0, 2618},
    {2610, 40, "sttoxicw.avi", nullptr, BLUE, L3, 4, 0, 1, 0, 0, 0, 0, 2619},
    {2611, 41, "stwateru.avi", nullptr, BLUE, L3, 4, 0, 1, 0, 0, 0, 0, 2402},
    {2612, 42, "gextinct.avi", "phystr", BLUE, L3, 2, 0, 0, 0, 0, 1, 1, 5},
    {2613, 43, "gphys.avi", "phystr", BLUE, L3, 2, 0, 0, 0, 0, 1, 1, 5},
    {2614, 44, "gshaded.avi", "phystr", BLUE, L3, 2, 0, 0, 1, 1, 1, 1, 5},
    {2615, 45, "gshaded.avi", "phystr", BLUE, L3, 2, 0, 0, 1, 1, 1, 1, 5},
    {2616, 46, "ggeo.avi", "phystr", BLUE, L3, 2, 0, 0, 0, 0, 1, 1, 5},
    {2618, 48, "gnight.avi", "phystr", BLUE, L3, 2, 0, 0, 1, 1, 1, 1, 5},
    {2619, 49, "gshaded.avi", "phystr", BLUE, L3, 2, 0, 0, 1, 1, 1, 1, 5},
};

// A linear search that returns a pointer into the constant table, or null for an id without a row,
// such as 2617.
const ModeRow* FindMode(int32_t id) {
  for (const ModeRow& row : kModes)
    if (row.id == id) return &row;
  return nullptr;
}

}  // namespace

// The conditional applies to the whole "or", so any id below kModeStart answers 1 without a
// search. That agrees with SetModeParameters, which takes such ids as postcards.
int IsKnownMode(int32_t mode) { return mode < kModeStart || FindMode(mode) ? 1 : 0; }

// Fills the window's record for a mode and returns 1. A null window or an unknown id returns 0
// before anything is written, so the record still describes the old mode. It changes the record
// alone; loading the background and starting the music are separate calls that read it afterwards.
int SetModeParameters(OrbelWin* window, int32_t id) {
  if (!window) return 0;
  ModeParameters& p = window->modeParameters;
  if (id < kModeStart) {
    // A postcard, the passed id kept as the submode.
    p.modeIndex = 59;
    p.musicFlag = 0;
    p.soundKind = 0;
    p.mode = kModePostcards;
    // All postcards share one mode, so the submode is what tells them apart.
    p.submode = id;
    p.panelColour = kPanelTan;
    p.piconFlag = 0;
    p.layout = kLayoutTimeLapse;
    p.distanceFlag = 0;
    p.infoLineFlag = 1;
    p.overlayFlag = 0;
    p.globeFlag = 0;
    // Returning here leaves the globe and slave movie paths and the strip name as the previous
    // mode set them.
    return 1;
  }
  const ModeRow* row = FindMode(id);
  if (!row) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%i%s", "Mode : ", static_cast<int>(id), " not yet implemented.");
    MessageBox(window->GetHandle(), text, "Changing Mode", MB_OK);
    return 0;
  }
  p.modeIndex = row->index;
  p.musicFlag = row->music;
  p.soundKind = row->soundKind;
  p.mode = row->id;
  // Three cases: 2105 takes over lastGlobeSubmode, 2108 stores its own 5, and 2004 matches neither
  // branch and changes nothing. The markers themselves must not reach p.submode.
  if (row->submode == kLastSubmode)
    p.submode = p.lastGlobeSubmode;
  else if (row->submode != kKeptSubmode)
    p.submode = row->submode;
  p.layout = row->layout;
  p.piconFlag = row->picons;
  FileName(row->globeFile, p.globeAviPath);
  // Other modes do not clear this path, so it keeps its last value outside the main globe modes.
  if (id >= kModeEnvironmental && id <= kModePolitical) FileName("gslave.avi", p.slaveAviPath);
  if (row->strip) {
    char strip[32];
    // At 8 bits per pixel "phystr" becomes phystr8.bmp; any other depth, 16 included, gives
    // phystr24.bmp.
    std::snprintf(strip, sizeof strip, "%s%s.bmp", row->strip, DisplayBitsPerPixel == 8 ? "8" : "24");
    p.stripName = strip;
  }
  // Rows marked as kept, 2004, 2108 and 2201, show the panel colour of whichever mode was set
  // before them.
  if (row->colour != kKeptColour) p.panelColour = row->colour;
  p.distanceFlag = row->distance;
  p.infoLineFlag = row->infoLine;
  p.overlayFlag = row->overlay;
  p.globeFlag = row->globe;
  return 1;
}

// Not the same as the table's globe column: 2004 has 1 there but is not listed here. A new globe
// mode has to be entered in both places.
int IsGlobeMode(int32_t mode) {
  static const int32_t kGlobeModes[] = {2000, 2001, 2002, 2003, 2101, 2102, 2104, 2105, 2106, 2107,
                                        2108, 2109, 2103, 2612, 2616, 2618, 2613, 2614, 2615, 2619};
  for (int32_t m : kGlobeModes)
    if (m == mode) return 1;
  return 0;
}

int IsStoryMode(int32_t mode) { return mode >= 2601 && mode <= 2611 ? 1 : 0; }
// 2617 is left out because the table has no such mode.
int IsStoryGlobeMode(int32_t mode) { return mode >= 2612 && mode <= 2619 && mode != 2617 ? 1 : 0; }
int IsMainGlobeMode(int32_t mode) { return mode >= kModeEnvironmental && mode <= kModePolitical ? 1 : 0; }
// Must list the same modes as the scale picture table, or the file lookup reports an error for the
// extra one.
int ModeHasScaleBitmap(int32_t mode) { return mode == 2001 || mode == 2106 || mode == 2107 ? 1 : 0; }

// Packs the mode into the high 16 bits and the submode into the low 16. Mode 2601 with submode
// 2401 is 0x0A29 and 0x0961, giving 0x0A290961. The submode is not masked, so the halves can be
// separated again only if it lies between 0 and 65535. Without a main window the answer is -1.
int32_t GetModeAndSubmode() {
  const OrbelWin* w = MainWindowObject;
  if (!w) return -1;
  return static_cast<int32_t>((static_cast<uint32_t>(w->modeParameters.mode) << 16) |
                              static_cast<uint32_t>(w->modeParameters.submode));
}
