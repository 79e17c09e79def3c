// The postcards mode: its pages (the flag page and the cards), the flags menu, the page buttons,
// clicks and cursors, the folder table that names each country's folder, and the rectangle that
// grows or shrinks between the small and the big flag.
#include "features/postcard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/textconv.h"
#include "globe/places.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/dibcache.h"
#include "imaging/palette.h"
#include "imaging/shading.h"
#include "imaging/stretch.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/soundmgr.h"
#include "platform/win.h"

namespace {

// A record of the folder table holds a 16-bit name id in bytes 0 and 1, low byte first, then the
// folder name from byte 2. GetPostcardDirFromNameID does not read the eleventh byte.
constexpr int kRecordBytes = 11;
constexpr int kRecordCount = 320;
constexpr int kFolderNameBytes = 8;
// The flag positions here and in the next two lines count from the page's top left corner, not the
// window's, so they need no Shift().
constexpr int kSmallFlagX = 20, kSmallFlagY = 15, kSmallFlagWidth = 110, kSmallFlagHeight = 85;
constexpr int kBigFlagCentreX = 208, kBigFlagCentreY = 156;
constexpr int kBigFlagLeast = 16, kBigFlagRight = 400, kBigFlagBottom = 296;
constexpr int kShadowOffset = 10;
// Ten steps of 200 ms hold the program in ExpandRectangle for about two seconds on a click that
// grows or shrinks the flag.
constexpr int kFlagSteps = 10, kFlagStepMs = 200;
constexpr int kFlagsMenuColumn = 24;  // item 24 and every 24th after it start a column
constexpr int kButtonSize = 27;
// Window positions for a screen where Shift() is 0; AddPostcardButton subtracts Shift() from the
// y.
constexpr int kForwardX = 93, kBackX = 58, kButtonsY = 416;
constexpr const char* kFlagsMenu = "F&lags";

// The one postcard viewer: the country shown, its page and flag, and its movie.
struct Viewer {
  HINSTANCE instance = nullptr;
  int32_t country = 0;
  char folder[64] = "";  // "postcard\<name>\", empty when the country has none
  // Follows flagNumber: "flag.bmp" for the first flag, "flag2.bmp" for the second.
  // SelectFlagFromMenu changes both together.
  char flagName[16] = "flag.bmp";
  int bigFlag = 0;
  // Counts from 1; 0 means that no flags menu was built, and then no flag name is shown and menu
  // commands are ignored.
  int flagNumber = 0;
  // Page 0 is the flag page; page n above 0 shows frame n - 1 of the movie, so the last page
  // number equals pageCount.
  int page = 0;
  int pageCount = 0;
  // What RepaintPostcardPage last drew. No page, size or flag number is -1, so the first repaint
  // after a reset cannot be taken for an unchanged one.
  int lastPage = -1, lastBigFlag = -1, lastFlagNumber = -1;
  PAVIFILE file = nullptr;
  PAVISTREAM stream = nullptr;
  PAVI* reader = nullptr;
  HDRAWDIB drawDib = nullptr;
  // Set once AviFileInitCounted was called, even if the movie then fails to open, so that
  // ClosePostcardMovie balances the count.
  bool holdsAviLibrary = false;
  // The movie frame the reader holds, counted from 0; -1 before any was read.
  int loadedFrame = -1;
  // Both in page coordinates, set by FitFlagRects from the picture last drawn; empty until a flag
  // was found, so no click hits the small flag before that.
  RECT smallFlag{0, 0, 0, 0}, bigFlagRect{0, 0, 0, 0};
};

Viewer& View() {
  static Viewer viewer;
  return viewer;
}

// "type.jpg" (pinned) and the flag pictures.
DibCacheWithTemporary& Pictures() {
  static DibCacheWithTemporary cache(3);
  return cache;
}

// On a small screen the page and its buttons move up by the height of the caption and menu.
// Anything placed by window y must use this or PageTop(), or drawing and mouse hits drift apart.
int Shift() { return SmallScreen ? CaptionMenuHeight : 0; }
int PageTop() { return kPostcardPageY - Shift(); }

// The installed path of a file of the country's folder; false without a folder.
bool FolderFile(const char* name, char* path) {
  // The path is left untouched here, so a caller that goes on regardless must set it to empty
  // first, as DrawFlagPage does.
  if (!View().folder[0]) return false;
  const std::string relative = std::string(View().folder) + name;
  FileName(relative.c_str(), path);
  return true;
}

// Whether the picture cache can load the picture: the name as ".bmp", else as ".jpg" (the cache
// itself ends the program when it cannot).
bool PictureExists(const char* path) {
  // For "type.jpg" this tries "type.bmp" and then "type.jpg": the given ending itself does not
  // matter, but a name without a dot is never found.
  std::string name = path;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  for (const char* ending : {".bmp", ".jpg"}) {
    const std::string tried = name.substr(0, dot) + ending;
    if (FILE* file = std::fopen(tried.c_str(), "rb")) {
      std::fclose(file);
      return true;
    }
  }
  return false;
}

// Up to `limit` bytes of a file of the folder; false when it cannot be opened.
bool ReadFolderText(const char* name, size_t limit, std::vector<char>* text, char* path) {
  if (!FolderFile(name, path)) return false;
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  text->resize(limit);
  // Shrinks the text to the bytes really read. A longer file is cut at the limit without notice,
  // and an empty file still answers true, so the callers test for an empty text themselves.
  text->resize(std::fread(text->data(), 1, limit, file));
  std::fclose(file);
  return true;
}

void CopyPageToScreen(OrbelWin* window, HDC dc) {
  // The background bitmap is laid out like the window, so source and target positions are the
  // same. A null dc means the window's own, which is then also released here; a dc passed in stays
  // the caller's.
  if (!window || !window->backgroundBitmap) return;
  HDC target = dc ? dc : GetDC(window->GetHandle());
  HDC memory = CreateCompatibleDC(target);
  HGDIOBJ old = SelectObject(memory, window->backgroundBitmap);
  BitBlt(target, kPostcardPageX, PageTop(), kPostcardPageWidth, kPostcardPageHeight, memory, kPostcardPageX, PageTop(),
         SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  if (!dc) ReleaseDC(window->GetHandle(), target);
}

// The flag's rectangles for its picture size: small, fitted into its box keeping the aspect; big,
// its own size centred on the page, each edge kept inside the margins.
void FitFlagRects(int width, int height) {
  Viewer& v = View();
  if (width <= 0 || height <= 0) return;
  // The smaller ratio fits both sides, and small pictures are enlarged too. A 440 x 170 flag gives
  // min(85/170, 110/440) = 0.25, so 110 x 42 pixels and the rectangle 20, 15, 130, 57.
  const double scale = std::min(static_cast<double>(kSmallFlagHeight) / height, static_cast<double>(kSmallFlagWidth) / width);
  v.smallFlag = RECT{kSmallFlagX, kSmallFlagY, kSmallFlagX + static_cast<LONG>(width * scale),
                     kSmallFlagY + static_cast<LONG>(height * scale)};
  // The right and bottom edges are the left and top plus the full size, so odd sizes lose no
  // pixel. The 440 x 170 flag gives -12, 71, 428, 241, and the margins below turn that into 16,
  // 71, 400, 241.
  RECT big{kBigFlagCentreX - width / 2, kBigFlagCentreY - height / 2, kBigFlagCentreX - width / 2 + width,
           kBigFlagCentreY - height / 2 + height};
  if (big.left < kBigFlagLeast) big.left = kBigFlagLeast;
  if (big.top < kBigFlagLeast) big.top = kBigFlagLeast;
  if (big.right > kBigFlagRight) big.right = kBigFlagRight;
  if (big.bottom > kBigFlagBottom) big.bottom = kBigFlagBottom;
  v.bigFlagRect = big;
}

// The shadow under the small flag: the imaging layer shades 8-bit pages; a deeper page is darkened
// to half here.
void ShadowUnder(BITMAPINFOHEADER* page, RECT area) {
  if (page->biBitCount == 8) {
    RECT pair[2] = {RECT{area.left, area.top, area.right - 1, area.bottom - 1},
                    RECT{area.left, area.top, area.right - 1, area.bottom - 1}};
    ShadeRectsGreyWithEdges(page, 1, pair);
    return;
  }
  // Pages of a depth other than 8 or 24 bits get no shadow, and the flag is drawn without one.
  if (page->biBitCount != 24 || !DibRowsAddressable(page, "drawTextandSmallFlag")) return;
  const int height = page->biHeight < 0 ? -page->biHeight : page->biHeight;
  std::vector<uint8_t*> rows(static_cast<size_t>(height));
  if (!BuildDibRowTable(page, rows.data())) return;
  // The row table has one entry per picture row, so the area is cut to the picture before any row
  // is looked up.
  for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, height); ++y)
    for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, page->biWidth); ++x) {
      const DWORD p = GetDibPixel(page, rows.data(), x, y);
      // Halves the three colour bytes in one go; the mask drops the bit that each byte would push
      // into the one below it. 0xFF8001 shifts to 0x7FC000 and is masked to 0x7F4000.
      PutDibPixel(page, rows.data(), x, y, (p >> 1) & 0x7F7F7F);
    }
}

// A copy of a whole packed DIB at its own depth (free it with FreeGlobalHandle).
BITMAPINFOHEADER* CopyDib(const BITMAPINFOHEADER* dib) {
  if (!dib) return nullptr;
  // A top-down DIB has a negative height, while the size needs the number of rows.
  const LONG height = dib->biHeight < 0 ? -dib->biHeight : dib->biHeight;
  const size_t bytes = DibHeadBytes(dib) + static_cast<size_t>(DibStride(dib)) * static_cast<size_t>(height);
  // GMEM_FIXED makes the handle the address of the memory itself, so it can be used as a pointer
  // without a lock.
  auto* copy = static_cast<BITMAPINFOHEADER*>(GlobalAlloc(GMEM_FIXED, bytes));
  if (copy) std::memcpy(copy, dib, bytes);
  return copy;
}

// A memory DC holding a device bitmap of the DIB; the caller deletes both.
HDC DcOfDib(HDC like, BITMAPINFOHEADER* dib, HBITMAP* bitmap) {
  *bitmap = BitmapHandleFromDib(dib, TheProgramPalette.handle, DIB_RGB_COLORS, 0);
  // Without a bitmap there is no DC either, and the caller has nothing to delete. Otherwise the
  // bitmap stays selected in the DC, so the DC has to be deleted before it.
  if (!*bitmap) return nullptr;
  HDC dc = CreateCompatibleDC(like);
  SelectObject(dc, *bitmap);
  return dc;
}

// The white page the big flag and the flag animations are drawn on.
HBITMAP MakeWhitePage(HDC like) {
  // The DC passed in must be a screen or window one: a bitmap compatible with a fresh memory DC
  // would be monochrome. Its first contents are undefined, hence the white fill.
  HBITMAP page = CreateCompatibleBitmap(like, kPostcardPageWidth, kPostcardPageHeight);
  if (!page) return nullptr;
  HDC dc = CreateCompatibleDC(like);
  HGDIOBJ old = SelectObject(dc, page);
  PatBlt(dc, 0, 0, kPostcardPageWidth, kPostcardPageHeight, WHITENESS);
  SelectObject(dc, old);
  DeleteDC(dc);
  return page;
}

// The flag page into the main window's background: the texture (or a white page) with the
// small flag, its frame and shadow; or the white page with the big flag. 0 when it cannot be
// drawn.
int DrawFlagPage(OrbelWin* window, int big) {
  // The page is built in a bitmap of its own and copied into the background at the end; nothing
  // reaches the screen until CopyPageToScreen. A missing flag or texture is no failure: the page
  // is then drawn without it.
  Viewer& v = View();
  if (!window || !window->backgroundBitmap) return 0;
  char texturePath[260] = "", flagPath[260] = "";
  FolderFile("type.jpg", texturePath);
  FolderFile(v.flagName, flagPath);
  DibCacheWithTemporary& cache = Pictures();
  // Existence is tested first because the cache would end the program over a missing picture.
  BITMAPINFOHEADER* flag = flagPath[0] && PictureExists(flagPath) ? cache.GetUnpinned(flagPath) : nullptr;
  if (flag) cache.SetPinned(flagPath, 1);  // kept while it is drawn
  HDC screen = GetDC(window->GetHandle());
  HDC pageDc = CreateCompatibleDC(screen);
  HBITMAP pageBitmap = nullptr;
  // A copy, because ShadowUnder writes into the pixels: shading the cached texture would leave the
  // shadow in it for the next drawing. The big flag has no texture and gets the white page.
  BITMAPINFOHEADER* texture =
      !big && texturePath[0] && PictureExists(texturePath) ? CopyDib(cache.GetPinned(texturePath)) : nullptr;
  if (texture) {
    if (flag) {
      // Needed before the shadow, which is the small flag's rectangle moved 10 pixels right and
      // down. It is shaded into the DIB while its pixels can still be reached; the flag drawn
      // later covers all but the strips on the right and below.
      FitFlagRects(flag->biWidth, flag->biHeight < 0 ? -flag->biHeight : flag->biHeight);
      RECT shadow = v.smallFlag;
      OffsetRect(&shadow, kShadowOffset, kShadowOffset);
      ShadowUnder(texture, shadow);
    }
    pageBitmap = BitmapHandleFromDib(texture, TheProgramPalette.handle, DIB_RGB_COLORS, 0);
    FreeGlobalHandle(texture);
  }
  // Taken for the big flag, for a missing texture and for a texture that could not be made into a
  // bitmap.
  if (!pageBitmap) pageBitmap = MakeWhitePage(screen);
  if (!pageBitmap) {
    DeleteDC(pageDc);
    ReleaseDC(window->GetHandle(), screen);
    if (flag) cache.SetPinned(flagPath, 0);
    return 0;
  }
  HGDIOBJ oldPage = SelectObject(pageDc, pageBitmap);
  if (flag) {
    // Repeated because the first call runs only when there is a texture.
    FitFlagRects(flag->biWidth, flag->biHeight < 0 ? -flag->biHeight : flag->biHeight);
    const RECT& r = big ? v.bigFlagRect : v.smallFlag;
    HBITMAP flagBitmap = nullptr;
    if (HDC flagDc = DcOfDib(screen, flag, &flagBitmap)) {
      const int height = flag->biHeight < 0 ? -flag->biHeight : flag->biHeight;
      // Leaves out surplus rows and columns when shrinking instead of combining their pixels,
      // which would give wrong colours with palette indexes.
      SetStretchBltMode(pageDc, COLORONCOLOR);
      ZRW_StretchBlt(pageDc, r.left, r.top, r.right - r.left, r.bottom - r.top, flagDc, 0, 0, flag->biWidth, height,
                     SRCCOPY, TheProgramPalette.handle);
      // The DC goes first: a bitmap still selected into a DC cannot be deleted.
      DeleteDC(flagDc);
    }
    if (flagBitmap) DeleteObject(flagBitmap);
    // One pixel outside the flag, so the line does not cover the picture. Rectangle leaves out its
    // right and bottom edge: for 20, 15, 130, 57 the frame runs from column 19 to 130 and from row
    // 14 to 57.
    DrawBlackFrame(pageDc, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
    cache.SetPinned(flagPath, 0);
  }
  HDC backgroundDc = CreateCompatibleDC(screen);
  HGDIOBJ oldBackground = SelectObject(backgroundDc, window->backgroundBitmap);
  BitBlt(backgroundDc, kPostcardPageX, PageTop(), kPostcardPageWidth, kPostcardPageHeight, pageDc, 0, 0, SRCCOPY);
  SelectObject(backgroundDc, oldBackground);
  DeleteDC(backgroundDc);
  SelectObject(pageDc, oldPage);
  DeleteObject(pageBitmap);
  DeleteDC(pageDc);
  ReleaseDC(window->GetHandle(), screen);
  return 1;
}

void ShowPostcardCaption(HDC dc, OrbelWin* window, int n) {
  std::vector<char> text;
  char path[260];
  // A country without a captions file is normal and goes unreported; only an empty file is
  // reported.
  if (!ReadFolderText("captions.txt", kCaptionBytes, &text, path)) return;
  if (text.empty()) {
    ReportError(kErrorOwnText, 1, "Corrupt captions for postcard file %s", path);
    return;
  }
  char line[kCaptionLine + 1];
  if (GetCaptionLine(text.data(), text.size(), n, line)) window->ShowInfoLine(dc, line);
}

void ShowFlagName(HDC dc, OrbelWin* window, int n) {
  std::vector<char> text;
  char path[260];
  char line[kFlagNameLine + 1] = "";
  if (n > 0 && ReadFolderText("flgnames.txt", kFlagNameBytes, &text, path) && !text.empty())
    GetFlagNameLine(text.data(), text.size(), n, line);
  // Called without a name too, with an empty line, so that the caption of the card shown before
  // does not stay.
  window->ShowInfoLine(dc, line);
}

void CheckFlagMenuItem(OrbelWin* window, int n) { checkMenuItemById(kFlagsMenuBase + n, window); }

void MoveFlagMenuCheck(OrbelWin* window, int newFlag, int oldFlag) {
  uncheckMenuItemById(kFlagsMenuBase + oldFlag, window);
  checkMenuItemById(kFlagsMenuBase + newFlag, window);
}

// The F&lags popup before "&Help" with one item per name; false when the file holds none.
bool appendFlagCaptionsToMenu(OrbelWin* window, const std::vector<char>& text, int base, const char* path) {
  // Counted before the popup is added, so that a file without names leaves no empty menu behind.
  const int count = CountFlagNames(text.data(), text.size());
  if (count == 0) {
    ReportError(kErrorOwnText, 1, "Missing captions for postcard file %s in appendFlagCaptionsToMenu function", path);
    return false;
  }
  if (!appendToTopLevelMenu(kFlagsMenu, window)) return false;
  char line[kFlagNameLine + 1];
  for (int k = 1; k <= count; ++k) {
    GetFlagNameLine(text.data(), text.size(), k, line);
    // The ids run from base + 1 to base + count; SelectFlagFromMenu subtracts the base to get the
    // flag number back.
    addSubMenuItems(line, base + k, kFlagsMenu, k % kFlagsMenuColumn == 0, window);
  }
  return true;
}

void SetupFlagsMenu(OrbelWin* window) {
  Viewer& v = View();
  // Stays 0 on both early returns, and that is how HasFlagsMenu and SelectFlagFromMenu know there
  // is no menu.
  v.flagNumber = 0;
  std::vector<char> text;
  char path[260];
  if (!ReadFolderText("flgnames.txt", kFlagNameBytes, &text, path)) return;
  if (!appendFlagCaptionsToMenu(window, text, kFlagsMenuBase, path)) return;
  v.flagNumber = 1;
  CheckFlagMenuItem(window, 1);
}

void OpenPostcardMovie() {
  Viewer& v = View();
  char path[260];
  if (!FolderFile("postcard.avi", path)) return;
  AviFileInitCounted();
  v.holdsAviLibrary = true;
  if (AVIFileOpen(&v.file, path, OF_READ, nullptr) != AVIERR_OK) {
    // ClosePostcardMovie releases whatever is not null, so a failed open must leave null here; the
    // same holds for the stream below.
    v.file = nullptr;
    ReportError(kErrorReadFile, 1, path);
    return;
  }
  if (AVIFileGetStream(v.file, &v.stream, streamtypeVIDEO, 0) != AVIERR_OK) {
    v.stream = nullptr;
    ReportError(kErrorOwnText, 1, "Stream constructor failed - postcardFile %s", path);
    return;
  }
  AVISTREAMINFO info{};
  if (AVIStreamInfo(v.stream, &info, sizeof info) == 0 && info.fccType == streamtypeVIDEO)
    v.pageCount = static_cast<int>(info.dwLength);
  if (v.pageCount > 0) {
    v.reader = PAVICreate(ZRW_AVIStreamOpenFrame(v.stream, 8), v.stream);
    v.drawDib = DrawDibOpenAndSetPalette(TheProgramPalette.handle);
  }
  // Cards need a reader. With no pages, the forward and back buttons stay on the flag page.
  if (!v.reader) v.pageCount = 0;
}

HBITMAP ButtonPicture(HINSTANCE instance, const char* name) {
  HRSRC found = FindResource(instance, name, "DIB");
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  HBITMAP bitmap = loaded ? BitmapHandleFromDibResource(loaded, TheProgramPalette.handle, DIB_RGB_COLORS, 0) : nullptr;
  if (!bitmap) ReportError(kErrorOwnText, 0, "Could not load required bitmap %s.", name);
  return bitmap;
}

void AddPostcardButton(OrbelWin* window, int id, const char* up, const char* down, int x) {
  HBITMAP upBitmap = ButtonPicture(View().instance, up);
  HBITMAP downBitmap = ButtonPicture(View().instance, down);
  auto* button = new BitmapButton(id, upBitmap, downBitmap, upBitmap, upBitmap, 0);
  // A mode control: the window frees it when the program ends in this mode.
  window->AddModeControl(button, id);
  const Rect rect(x, kButtonsY - Shift(), kButtonSize, kButtonSize);
  button->CreateW(window->GetHandle(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, &rect);
}

void LoadPicture(const char* name, int pinned) {
  char path[260];
  if (!FolderFile(name, path)) return;
  BITMAPINFOHEADER* picture = nullptr;
  // Loads the picture into the cache ahead of the first drawing; the pointer is used only to tell
  // whether that worked.
  if (PictureExists(path)) picture = pinned ? Pictures().GetPinned(path) : Pictures().GetUnpinned(path);
  if (!picture) ReportError(kErrorOwnText, 1, "Could not load required bitmap %s.", path);
}

void ChangePage(OrbelWin* window, int page) {
  BeginBusyCursor();
  // Set before the repaint, which draws by comparing it with the page last drawn.
  View().page = page;
  HDC dc = GetDC(window->GetHandle());
  RepaintPostcardPage(dc, window);
  ReleaseDC(window->GetHandle(), dc);
  EndBusyCursor();
}

bool InPage(int x, int y) {
  return x >= kPostcardPageX && x < kPostcardPageX + kPostcardPageWidth && y >= PageTop() &&
         y < PageTop() + kPostcardPageHeight;
}

}  // namespace

// ---- the folder table ----------------------------------------------------------------------------

void GetPostcardDirFromNameID(int nameId, char* out) {
  // The answer is empty on each failure path. The caller's buffer needs at least 9 bytes: eight
  // for the name and one for the end.
  out[0] = 0;
  HINSTANCE instance = GetAppInstance();
  HRSRC found = FindResource(instance, MAKEINTRESOURCE(kPostcardFolderTable), RT_RCDATA);
  if (!found) {
    ReportError(kErrorOwnText, 1, "LoadPostcardDirResource - failed to find resource.");
    return;
  }
  HGLOBAL loaded = LoadResource(instance, found);
  if (!loaded) {
    ReportError(kErrorOwnText, 1, "LoadPostcardDirResource - LoadResource dirHandle failed");
    return;
  }
  const auto* table = static_cast<const uint8_t*>(LockResource(loaded));
  if (!table) {
    ReportError(kErrorOwnText, 1, "LoadPostcardDirResource - LockResource dirRes failed");
    return;
  }
  const DWORD size = SizeofResource(instance, found);
  // Stops at 320 records or at the last whole one: with 25 bytes, records 0 and 1 are read and the
  // 3 bytes left over are not. If an id occurs twice, the first record counts.
  for (DWORD i = 0; i < kRecordCount && (i + 1) * kRecordBytes <= size; ++i) {
    const uint8_t* record = table + i * kRecordBytes;
    // Read byte by byte and taken as signed: the bytes 0x2C 0x01 make 300, and 0xFE 0xFF make -2.
    if (static_cast<int16_t>(record[0] | record[1] << 8) != nameId) continue;
    // The name ends at a blank, at a zero or after eight bytes, since a full-length name has no
    // end mark of its own.
    int n = 0;
    while (n < kFolderNameBytes && record[2 + n] != ' ' && record[2 + n]) ++n;
    std::memcpy(out, record + 2, static_cast<size_t>(n));
    out[n] = 0;
    FreeResource(loaded);
    return;
  }
  FreeResource(loaded);
  ReportError(kErrorOwnText, 1, "GetPostcardDirFromNameID - failed to find a dir resource in postcard.rc of nameID : %i",
              nameId);
}

void MakePostcardFolderPath(char* out, const char* folder) { std::sprintf(out, "%s%s\\", "postcard\\", folder); }

void DrawBlackFrame(HDC dc, int left, int top, int right, int bottom) {
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // The empty brush leaves the inside as it is, so the frame can go round a flag already drawn.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, left, top, right, bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

// ---- the mode ------------------------------------------------------------------------------------

void OpenPostcards(HINSTANCE instance, OrbelWin* window, int32_t country) {
  char folder[16], path[64] = "";
  GetPostcardDirFromNameID(GetPlaceNameIndex(instance, country, COUNTRIES), folder);
  if (folder[0]) MakePostcardFolderPath(path, folder);
  // A country without a folder passes an empty path: the mode still opens, but finds no files.
  OpenPostcardFolder(instance, window, path);
  // Has to come after OpenPostcardFolder, which resets the whole viewer, the country included.
  View().country = country;
}

void OpenPostcardFolder(HINSTANCE instance, OrbelWin* window, const char* folderPath) {
  // The old movie is closed before the viewer is reset, because the reset would lose the handles
  // it still holds.
  ClosePostcardMovie();
  FreePostcardPictures();
  View() = Viewer{};
  Viewer& v = View();
  v.instance = instance;
  // Must be set before the calls below, which find the movie, menu names, sound and pictures
  // through it.
  std::snprintf(v.folder, sizeof v.folder, "%s", folderPath ? folderPath : "");
  OpenPostcardMovie();
  if (window) SetupFlagsMenu(window);
  PlayCountryNameSound();
  if (window) {
    AddPostcardButton(window, kPostcardForwardButton, "DIB_PCARDFWDUP", "DIB_PCARDFWDDN", kForwardX);
    AddPostcardButton(window, kPostcardBackButton, "DIB_PCARDBCKUP", "DIB_PCARDBCKDN", kBackX);
  }
  LoadPicture("type.jpg", 1);
  LoadPicture(v.flagName, 0);
}

void ClosePostcardMovie() {
  Viewer& v = View();
  // Freed in the reverse order of opening: the frame getter before its stream, the stream before
  // its file, the library last. The getter is closed before PAVIFree because it is read from the
  // reader.
  if (v.drawDib) DrawDibClose(v.drawDib);
  if (v.reader) {
    if (v.reader->getter) AVIStreamGetFrameClose(v.reader->getter);
    PAVIFree(v.reader);
  }
  if (v.stream) AVIStreamRelease(v.stream);
  if (v.file) AVIFileRelease(v.file);
  if (v.holdsAviLibrary) AviFileExitCounted();
  // Cleared so that a second call does nothing; a repaint after this finds no reader and draws no
  // frame.
  v.drawDib = nullptr;
  v.reader = nullptr;
  v.stream = nullptr;
  v.file = nullptr;
  v.holdsAviLibrary = false;
  v.loadedFrame = -1;
}

void RemovePostcardButtons(OrbelWin* window) {
  if (!window) return;
  window->RemoveModeControl(kPostcardForwardButton);
  window->RemoveModeControl(kPostcardBackButton);
}

void FreePostcardPictures() { Pictures().FreeAll(); }

int HasFlagsMenu() { return View().flagNumber != 0; }

PostcardPageState GetPostcardPageState() {
  const Viewer& v = View();
  return PostcardPageState{v.page, v.pageCount, v.flagNumber, v.bigFlag, v.smallFlag, v.bigFlagRect};
}

int RepaintPostcardPage(HDC dc, OrbelWin* window) {
  Viewer& v = View();
  // Nothing to do when the same page is already drawn; flag and flag size count only on page 0.
  // This answers 1 as well, and the screen is not touched.
  if (v.page == v.lastPage && (v.page != 0 || (v.bigFlag == v.lastBigFlag && v.flagNumber == v.lastFlagNumber)))
    return 1;
  BeginBusyCursor();
  if (v.page > 0) {
    // A card seen again after a visit to the flag page is not decoded again: from card 3 to page 0
    // and back, loadedFrame is still 2, and the frame is only blitted once more.
    if (v.reader && v.loadedFrame != v.page - 1) {
      getAVIFrame(v.reader, v.page - 1);
      v.loadedFrame = v.page - 1;
    }
    if (v.reader && window && window->backgroundBitmap) {
      HDC background = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(background, window->backgroundBitmap);
      window->BlitAviFrame(background, v.drawDib, v.reader, kPostcardPageX, PageTop(), 0);
      SelectObject(background, old);
      DeleteDC(background);
    }
    if (window) ShowPostcardCaption(dc, window, v.page);
  } else {
    // Leaves before lastPage is set, so the next repaint tries again.
    if (!DrawFlagPage(window, v.bigFlag)) {
      EndBusyCursor();
      return 0;
    }
    ShowFlagName(dc, window, v.flagNumber);
    v.lastBigFlag = v.bigFlag;
    v.lastFlagNumber = v.flagNumber;
  }
  EndBusyCursor();
  v.lastPage = v.page;
  CopyPageToScreen(window, dc);
  return 1;
}

void NextPostcardPage(OrbelWin* window) {
  const Viewer& v = View();
  // Goes round through the flag page: with 5 cards, 4 leads to 5 and 5 to 0; PreviousPostcardPage
  // leads from 0 back to 5.
  ChangePage(window, v.page >= v.pageCount ? 0 : v.page + 1);
}

void PreviousPostcardPage(OrbelWin* window) {
  const Viewer& v = View();
  ChangePage(window, v.page <= 0 ? v.pageCount : v.page - 1);
}

void PostcardPageClick(OrbelWin* window, int x, int y) {
  Viewer& v = View();
  if (!window) return;
  HWND handle = window->GetHandle();
  if (v.page == 0) {
    // The point is compared with the flag rectangles as it comes, so x and y must count from the
    // page's corner, unlike those of GetPostcardCursor.
    const POINT point{x, y};
    // With the big flag shown, a click anywhere on the page shrinks it; with the small one, a
    // click beside it speaks the country's name.
    if (v.bigFlag) {
      ExpandRectangle(window, handle, 1, kPostcardPageX, PageTop(), kPostcardPageWidth, kPostcardPageHeight,
                      &v.bigFlagRect, &v.smallFlag, kFlagSteps, kFlagStepMs);
      v.bigFlag = 0;
    } else if (PtInRect(&v.smallFlag, point)) {
      ExpandRectangle(window, handle, 1, kPostcardPageX, PageTop(), kPostcardPageWidth, kPostcardPageHeight,
                      &v.smallFlag, &v.bigFlagRect, kFlagSteps, kFlagStepMs);
      v.bigFlag = 1;
    } else {
      PlayCountryNameSound();
      return;
    }
    if (!DrawFlagPage(window, v.bigFlag)) return;
    // Recorded here because the page was drawn without RepaintPostcardPage, which would otherwise
    // draw it a second time.
    v.lastBigFlag = v.bigFlag;
  }
  CopyPageToScreen(window, nullptr);
}

HCURSOR GetPostcardCursor(OrbelWin* window, int x, int y) {
  if (!window) return LoadCursor(nullptr, IDC_ARROW);
  const Viewer& v = View();
  if (v.page != 0 || !InPage(x, y)) return window->arrowCursor;
  if (v.bigFlag) return window->handCursor;  // shrinks the flag
  // x and y are window positions, while the flag rectangles count from the page's corner.
  const POINT point{x - kPostcardPageX, y - PageTop()};
  if (PtInRect(&v.smallFlag, point)) return window->insideCursor;  // grows it
  return window->pointerCursor;
}

HCURSOR GetPostcardCursorNow(OrbelWin* window) {
  POINT point;
  GetCursorPos(&point);
  // Without a window the point stays in screen positions, but GetPostcardCursor then answers the
  // arrow without looking at it.
  if (window) ScreenToClient(window->GetHandle(), &point);
  return GetPostcardCursor(window, point.x, point.y);
}

void SelectFlagFromMenu(OrbelWin* window, WPARAM command) {
  Viewer& v = View();
  const int n = static_cast<int>(LOWORD(command)) - kFlagsMenuBase;
  // Drops ids at or below the menu's base, and any command while there is no flags menu.
  if (n < 1 || !v.flagNumber) return;
  MoveFlagMenuCheck(window, n, v.flagNumber);
  v.flagNumber = n;
  if (n == 1)
    std::snprintf(v.flagName, sizeof v.flagName, "flag.bmp");
  else
    std::snprintf(v.flagName, sizeof v.flagName, "flag%d.bmp", n);
  // The coming page change makes RepaintPostcardPage draw, and it then uses the new name. bigFlag
  // is not touched, so the new flag appears at the size of the last one.
  if (v.page != 0) return;  // shown when the user comes back to the flag page
  HDC dc = GetDC(window->GetHandle());
  RepaintPostcardPage(dc, window);
  ReleaseDC(window->GetHandle(), dc);
}

void PlayCountryNameSound() {
  char path[260];
  if (FolderFile("country.wav", path)) theSoundManager.Play(path, 0, 0, kSoundNarration);  // the spoken name
}

// ---- the rectangle animation ---------------------------------------------------------------------

void ExpandRectangle(OrbelWin* mainWindow, HWND window, int texture, int x, int y, int width, int height,
                     const RECT* from, const RECT* to, int steps, int delayMs) {
  (void)mainWindow;
  HDC dc = GetDC(window);
  if (!dc) ReportError(kErrorOwnText, 0, "Could not get dc in ExpandRectangle.");
  HDC backgroundDc = CreateCompatibleDC(dc);
  if (!backgroundDc) ReportError(kErrorOwnText, 0, "Could not create hMemDC1 in ExpandRectangle.");
  HBITMAP background = nullptr;
  // With texture set, the rectangle moves over a plain white page; otherwise over a copy of what
  // the window shows there now.
  if (texture) {
    background = MakeWhitePage(dc);
    if (!background) ReportError(kErrorOwnText, 1, "ExpandRectangle failed to create bitmap from : %s", "type.jpg");
  } else {
    background = CreateCompatibleBitmap(dc, width, height);
    if (!background)
      ReportError(kErrorOwnText, 1, "ExpandRectangle failed to create compatible bitmap with CreateCompatibleBitmap.");
  }
  if (!background) {
    DeleteDC(backgroundDc);
    ReleaseDC(window, dc);
    return;
  }
  HGDIOBJ oldBackground = SelectObject(backgroundDc, background);
  if (!texture) BitBlt(backgroundDc, 0, 0, width, height, dc, x, y, SRCCOPY);
  HDC drawDc = CreateCompatibleDC(dc);
  if (!drawDc) ReportError(kErrorOwnText, 0, "ExpandRectangle - failed to create draw DC.");
  HBITMAP drawing = CreateCompatibleBitmap(dc, width, height);
  if (!drawing) ReportError(kErrorOwnText, 0, "ExpandRectangle - failed to create drawBmp.");
  HGDIOBJ oldDrawing = SelectObject(drawDc, drawing);

  const int count = steps < 0 ? -steps : steps;
  RECT r = *from;
  // Whole pixels per step, rounded toward zero: from 130 to 400 in 10 steps is 27 each, but from
  // 20 to 16 is 0 and that edge stands still. A count of 0 draws nothing and must not divide.
  const int stepLeft = count ? (to->left - from->left) / count : 0;
  const int stepTop = count ? (to->top - from->top) / count : 0;
  const int stepRight = count ? (to->right - from->right) / count : 0;
  const int stepBottom = count ? (to->bottom - from->bottom) / count : 0;
  HGDIOBJ oldPen = SelectObject(drawDc, GetStockObject(BLACK_PEN));
  for (int i = 0; i < count; ++i) {
    const DWORD start = GetTickCount();
    // Starting each step from the background wipes out the rectangle of the step before.
    BitBlt(drawDc, 0, 0, width, height, backgroundDc, 0, 0, SRCCOPY);
    DrawBlackFrame(drawDc, r.left, r.top, r.right, r.bottom);
    // Four shadow lines right of and below the frame, at distances 2, 4, 6 and 8 on the right and
    // 0, 2, 4 and 6 below.
    for (int d = 0; d <= 6; d += 2) {
      MoveToEx(drawDc, r.right + d + 2, r.top + d, nullptr);
      LineTo(drawDc, r.right + d + 2, r.bottom + d);
      LineTo(drawDc, r.left + d + 2, r.bottom + d);
    }
    // Moved after drawing, so the first step shows the start rectangle and the last one stops a
    // step short of the end: 130 + 9 * 27 = 373 on the way to 400. The caller draws the final
    // page.
    r.left += stepLeft;
    r.top += stepTop;
    r.right += stepRight;
    r.bottom += stepBottom;
    // The finished step reaches the screen in one copy, so the wiping and redrawing are not seen.
    BitBlt(dc, x, y, width, height, drawDc, 0, 0, SRCCOPY);
    const DWORD spent = GetTickCount() - start;
    // Drawing time counts towards the step; a step that took longer than delayMs goes on without a
    // pause.
    if (spent < static_cast<DWORD>(delayMs)) Sleep(static_cast<DWORD>(delayMs) - spent);
  }
  // The old objects go back before the bitmaps and DCs are deleted, since a selected bitmap cannot
  // be deleted.
  SelectObject(drawDc, oldPen);
  SelectObject(drawDc, oldDrawing);
  DeleteObject(drawing);
  DeleteDC(drawDc);
  SelectObject(backgroundDc, oldBackground);
  DeleteObject(background);
  DeleteDC(backgroundDc);
  ReleaseDC(window, dc);
}
