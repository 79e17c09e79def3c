// Picons: small framed pictures (160 x 80) that the main window shows at one place beside the
// globe and that lead somewhere when clicked. Each is blended from two movies of equal frame
// layout, an image movie (8-bit frames with their own colour table) and an alpha movie (8-bit
// opacities), over the clean background of the picon place. Frame d is the normal picture and
// d + 1 the highlighted one.
#pragma once

#include <cstdint>

#include "imaging/bbits.h"

class OrbelWin;

#pragma pack(push, 1)
// One record of the picon tables (RCDATA 27000 and 27001): 26 bytes, little-endian, packed.
struct PiconRecord {
  int32_t latitude;    // BinaryAngle
  int32_t longitude;
  int16_t homeMode;    // the globe mode whose context list it belongs to
  int16_t code;
  int16_t placeId;     // table 27001: the country
  int16_t frame;       // the normal frame d; the highlighted one is d + 1
  int16_t zoom;        // -1 only zooms out, -2 leaves the globe alone
  int16_t weight;
  int16_t targetMode;  // 2006: the postcard of the country placeId
  int32_t range;       // BinaryAngle radius of full weight
};
#pragma pack(pop)
static_assert(sizeof(PiconRecord) == 26, "picon records are 26 bytes");

constexpr int kPiconWidth = 160;
constexpr int kPiconHeight = 80;
constexpr int kPiconLeft = 430;
constexpr int kPiconTop = 256;  // less the caption-and-menu height on a small screen
constexpr int16_t kPostcardMode = 2006;

// The picon place on the main window's client area.
RECT PiconPlace();

// The image and alpha movies of one picon set, each with an 8-bit frame getter.
class PiconFrames {
 public:
  // Opens nothing: the entry function opens the sets (Open) in the order start-up gives.
  PiconFrames();
  // Bare file names, resolved through FileName.
  PiconFrames(const char* imageName, const char* alphaName);
  virtual ~PiconFrames();
  PiconFrames(const PiconFrames&) = delete;
  PiconFrames& operator=(const PiconFrames&) = delete;

  void Open(const char* imageName, const char* alphaName);
  void Close();
  LONG ImageFrameCount() const { return imageLength; }
  LONG AlphaFrameCount() const { return alphaLength; }
  // Frame n as a new movable packed DIB the caller owns; NULL when it cannot be had.
  HGLOBAL GetImageFrame(LONG n);
  HGLOBAL GetAlphaFrame(LONG n);

  PAVISTREAM imageStream = nullptr;
  PGETFRAME imageGetter = nullptr;
  PAVISTREAM alphaStream = nullptr;
  PGETFRAME alphaGetter = nullptr;
  LONG imageLength = 0;
  LONG alphaLength = 0;

 private:
  bool holdsLibrary_ = false;
};

HGLOBAL CopyFrameToGlobalDib(PGETFRAME getter, LONG n);

class Picon {
 public:
  Picon(const PiconRecord* record, PiconFrames* frames, OrbelWin* owner, POINT position, int width, int height);
  virtual ~Picon();
  Picon(const Picon&) = delete;
  Picon& operator=(const Picon&) = delete;

  // Blends pair `which` (0 normal, 1 highlighted) into the owner's back buffer, then copies the
  // place to the window (toScreen) or invalidates it.
  void Build(int toScreen, int which);
  int HighlightIfHit(POINT point);

  HGLOBAL normalImage = NULL;
  HGLOBAL normalAlpha = NULL;
  HGLOBAL highlightImage = NULL;
  HGLOBAL highlightAlpha = NULL;
  RECT rect;
  OrbelWin* owner;
  int32_t target;  // targetMode, or placeId when that is the postcard mode
  int highlighted = 0;
  PiconFrames* frames;
  int shown = 1;
  PiconRecord record;
};

void ErasePicon(Picon* picon);

// Image and alpha: 8-bit 160 x 80 DIBs; background: the 160 x 80 bitmap of the clean picon place.
// The blend lands in the back buffer at the picon place. 1 done, 0 failed.
int Blend(HGLOBAL image, HGLOBAL alpha, HWND window, HPALETTE palette, HBITMAP backBuffer, HBITMAP background);

int EqualPiconRecords(const PiconRecord* a, const PiconRecord* b);
PiconRecord* assignPiconStructs(PiconRecord* target, const PiconRecord* source);
int IsPiconListTerminator(const PiconRecord* record);
const PiconRecord* LoadPiconResources(HMODULE module, HRSRC* resource, HGLOBAL* memory, int tableId);
void FreePiconResources(HGLOBAL memory);

class PiconList {
 public:
  PiconList();
  void FreeRecords();
  // (index + 1) modulo count, kept as the new index; -1 for a list without records.
  int Next();
  PiconRecord* Item(int i);

  int index;
  int32_t viewKey;
  PiconFrames* frames;
  PiconRecord* records;  // up to 8, C heap, owned
  int count;
};

const char* AviErrorText(HRESULT code);
