// Loads a pin's text and picture for its dialog, and the edit field helpers: the word-break
// procedure, read-only switching, the changed flag and loading a text into the field.
#include "features/pintext.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/textconv.h"
#include "imaging/bbits.h"
#include "imaging/jpeg.h"
#include "imaging/palette.h"

namespace {

constexpr int kLongestPath = 260;

// A box of the loaders: through the error box, so that it is answered wherever errors are.
void TellUser(const char* format, const char* path, const char* caption) {
  char text[kLongestPath + 96];
  std::snprintf(text, sizeof text, format, path ? path : "");
  ShowErrorText(text, caption, nullptr, 0);
}

// Replaces the last three characters of a name.
void SetEnding(char* name, const char* ending) {
  const size_t n = std::strlen(name);
  if (n >= 3) std::memcpy(name + n - 3, ending, 3);
}

bool EndsInDib(const char* name) {
  const size_t n = std::strlen(name);
  return n >= 4 && strcasecmp(name + n - 4, ".dib") == 0;
}

// Where the last left scan stopped: the next one scans no lower while it is below the position.
int lastLeftBreak = 0;

bool IsWordDelimiter(char c) {
  switch (c) {
    case ' ': case '`': case ';': case '\t': case '=': case '+': case '-': case '\n': case '\r': case '|':
    case '>': case '<': case '\0':
      return true;
    default:
      return false;
  }
}

}  // namespace

char* LoadUpTextFile(const char* path, int limit) {
  BeginBusyCursor();
  FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) {
    EndBusyCursor();
    TellUser("Text file : %s appears to be missing.", path, "Text file information");
    return nullptr;
  }
  // One byte more than the text can hold tells whether the file goes on past the limit.
  std::vector<char> bytes;
  const size_t wanted = static_cast<size_t>(limit > 0 ? limit : 1) * 2 + 2;
  bytes.resize(wanted);
  const size_t got = std::fread(bytes.data(), 1, wanted, file);
  const bool more = got == wanted && std::fgetc(file) != EOF;
  std::fclose(file);
  int clipped = 0;
  char* text = TextFromFileBytes(bytes.data(), got, limit, &clipped);
  EndBusyCursor();
  if (!text) {
    ReportError(kErrorOwnText, 0, "LoadUpTextFile Failed to allocate enough memory for : %s.", path);
    return nullptr;
  }
  if (clipped || more)
    TellUser("Sorry, the file %s is too large for this display.", path, "Clipping the file. Please try a smaller text file.");
  return text;
}

HBITMAP LoadUpImageFile(const char* path) {
  if (!path) return nullptr;
  BeginBusyCursor();
  char name[kLongestPath];
  std::snprintf(name, sizeof name, "%s", path);
  HGLOBAL dib = nullptr;
  if (EndsInDib(name)) {
    dib = LoadDibFile(name);  // a bitmap under its own name: the jpg/bmp swap would never find it
  } else {
    SetEnding(name, "jpg");
    dib = LoadJpegFile(name);
    if (!dib) {
      SetEnding(name, "bmp");
      dib = LoadDibFile(name);
    }
  }
  HBITMAP bitmap = nullptr;
  if (dib) {
    bitmap = BitmapHandleFromDibHandle(dib, TheProgramPalette.handle, DIB_RGB_COLORS, 0);
    FreeGlobalHandle(dib);
  }
  EndBusyCursor();
  if (!dib) {
    TellUser("Image file : %s appears to be missing.", path, "Image file information");
    return nullptr;
  }
  if (!bitmap) ReportError(kErrorOwnText, 0, "pininfo.cxx : LoadUpImageFile() - cannot create bmp from DIB");
  return bitmap;
}

int CALLBACK EditWordBreakProc(LPSTR text, int position, int length, int action) {
  switch (action) {
    case WB_ISDELIMITER:
      return position >= 0 && position < length && IsWordDelimiter(text[position]) ? 1 : 0;
    case WB_LEFT: {
      const int lower = lastLeftBreak < position ? lastLeftBreak : 0;
      int answer = position;
      for (int i = position; i >= lower && i >= 0; --i) {
        if (i < length && (text[i] == '\n' || text[i] == ' ')) {
          answer = i;
          break;
        }
      }
      lastLeftBreak = answer;
      return answer;
    }
    case WB_RIGHT:
      for (int i = position; i < length; ++i)
        if (text[i] == '\n' || text[i] == ' ') return i;
      return position;
    default:
      ReportError(kErrorOwnText, 0, "EditWordBreakProc passed an invalid 'action' parameter value : %i", action);
      return 0;
  }
}

void SetupEditControlWordBreakProc(HWND edit) {
  if (!edit) {
    ReportError(kErrorOwnText, 0, "SetupEditControlWordBreakProc passed a NULL HWND.");
    return;
  }
  SendMessage(edit, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(EditWordBreakProc));
}

int isEditReadOnly(HWND edit) {
  if (!edit) {
    ReportError(kErrorOwnText, 1, "isEditReadOnly passed a NULL HWND.");
    return 0;
  }
  return (GetWindowLong(edit, GWL_STYLE) & ES_READONLY) ? 1 : 0;
}

void SetEditReadOnly(HWND edit, int readOnly) {
  if (!edit) {
    ReportError(kErrorOwnText, 1, "SetEditReadOnly passed a NULL HWND.");
    return;
  }
  SendMessage(edit, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

int hasEditChanged(HWND edit) {
  if (!edit) {
    ReportError(kErrorOwnText, 1, "hasEditChanged passed a NULL HWND.");
    return 0;
  }
  return SendMessage(edit, EM_GETMODIFY, 0, 0) ? 1 : 0;
}

void LoadTextIntoEditBox(HWND edit, const char* text) {
  if (!edit) {
    ReportError(kErrorOwnText, 1, "LoadTextIntoEditBox passed a NULL HWND.");
    return;
  }
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}
