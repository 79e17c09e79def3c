// ReportError and its kin: the error box, its texts from the string table, continuing or ending
// the program, and the hooks tests use in place of the box and the end.
#include "app/errors.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include "app/program.h"
#include "platform/win.h"

namespace {

// Gives MessageBox the plain function type of ErrorBoxFunction, so that it and a test's
// replacement can be held in the same variable.
int RealMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) { return MessageBox(owner, text, caption, style); }

ErrorBoxFunction box = RealMessageBox;
ErrorEndHook endHook = nullptr;

// The hook runs first and may leave by an exception, for example; if it returns, the program still
// ends here. Only exit uses `status`: with Abort, the hook alone sees it.
[[noreturn]] void EndProgram(ErrorEnd how, int status) {
  if (endHook) endHook(how, status);
  if (how == ErrorEnd::Abort) std::abort();
  std::exit(status);
}

constexpr size_t kTextSize = 256;
constexpr const char* kQuestion = "\nDo you want to continue?";
constexpr const char* kNotice = "\nThe program must quit.";

// The formats fix what callers of ReportError must pass: one string for the two file kinds and the
// resource kind, a string and an int for kErrorInternal, nothing for the memory and Windows
// resource kinds. Null means that the kind has no text of its own, as for kErrorOwnText.
const char* KindFormat(int kind) {
  switch (kind) {
    case kErrorResourceNotFound: return "Resource file \"%s\" not found.";
    case kErrorMemory: return "Memory allocation failed.";
    case kErrorInternal: return "Internal error detected in file \"%s\" at line \"%d\".";
    case kErrorWindowsResource: return "Windows resource exhausted.";
    case kErrorWriteFile: return "Failure to write to file \"%s\".";
    case kErrorReadFile: return "Could not read from file \"%s\".";
    default: return nullptr;
  }
}

}  // namespace

ErrorBoxFunction SetErrorBoxFunction(ErrorBoxFunction f) {
  // The previous function is answered so that a caller can put it back later.
  ErrorBoxFunction old = box;
  box = f ? f : RealMessageBox;
  return old;
}

ErrorEndHook SetErrorEndHook(ErrorEndHook hook) {
  ErrorEndHook old = endHook;
  endHook = hook;
  return old;
}

void RestartWindowsWarning() {
  box(nullptr, "We recommend you restart Windows before running the 3D Orbel again.", "Warning",
      MB_SYSTEMMODAL | MB_ICONHAND);
}

int ReportError(int kind, int continuable, ...) {
  char text[kTextSize];
  const bool known = kind >= 1 && kind <= 7;
  // An unknown kind gives no clue to the types of its arguments, so they are not read, and the
  // error is treated as one that cannot be continued.
  if (!known) continuable = 0;
  const char* suffix = continuable ? kQuestion : kNotice;
  // The message proper may use what the suffix leaves of the buffer.
  const size_t room = kTextSize - std::strlen(suffix);

  if (!known) {
    std::snprintf(text, room, "%s", "Faulty invocation of the error handler!");
  } else {
    va_list args;
    va_start(args, continuable);
    const char* format = KindFormat(kind);
    // The caller's format is itself the first variable argument. Taking it here moves `args` on to
    // the values that the format uses.
    if (kind == kErrorOwnText) format = va_arg(args, const char*);
    if (format) {
      std::vsnprintf(text, room, format, args);
    } else {
      // A null format still has to leave a terminated string, since strcat below looks for its
      // end.
      text[0] = '\0';
    }
    va_end(args);
  }
  std::strcat(text, suffix);

  if (continuable) {
    // Any answer but Yes falls through to the restart advice and the end of the program with
    // status 1.
    if (box(nullptr, text, "A potentially fatal error has occurred.", MB_SYSTEMMODAL | MB_ICONHAND | MB_YESNO) == IDYES)
      return IDYES;
    RestartWindowsWarning();
    EndProgram(ErrorEnd::Exit, 1);
  }
  box(nullptr, text, "An unrecoverable error has occurred.", MB_SYSTEMMODAL | MB_ICONHAND);
  RestartWindowsWarning();
  // After a failed allocation the program aborts, which skips the exit handlers; the other kinds
  // leave through exit and run them.
  if (kind == kErrorMemory) EndProgram(ErrorEnd::Abort, 0);
  EndProgram(ErrorEnd::Exit, -1);
}

// ---- the smaller reporters ----------------------------------------------------------------------

void ShowErrorText(const char* text, const char* caption, const char* fileName, int line) {
  char composed[kTextSize] = "";
  size_t used = 0;
  // Adds one formatted piece behind the text so far. A full buffer, with `used` at 255, takes no
  // more, so later pieces are dropped.
  auto append = [&](const char* format, auto... values) {
    if (used + 1 >= sizeof composed) return;
    const int n = std::snprintf(composed + used, sizeof composed - used, format, values...);
    // snprintf answers the length the piece would have had uncut. Without the limit, a
    // 300-character text would push `used` past the buffer and make the remaining size wrap round.
    if (n > 0) used = std::min(sizeof composed - 1, used + static_cast<size_t>(n));
  };
  // The parts stand in the order file, line, text, as in "a.cpp, Line: 12, message"; a null file
  // name or a line of 0 leaves its part out.
  if (fileName) append("%s, ", fileName);
  if (line != 0) append("Line: %d, ", line);
  append("%s", text ? text : "");
  box(nullptr, composed, caption, MB_TASKMODAL | MB_ICONHAND);
}

int ReportErrorText(const char* text, const char* fileName, int line) {
  ShowErrorText(text, "Error", fileName, line);
  return 1;
}

int ReportWarningText(const char* text, const char* fileName, int line) {
  ShowErrorText(text, "Warning", fileName, line);
  return 1;
}

void ReportFatalText(const char* text, const char* fileName, int line) {
  ShowErrorText(text, "Fatal error", fileName, line);
  EndProgram(ErrorEnd::Abort, 0);
}

void FatalBox(const char* text) {
  box(nullptr, text, "Fatal Error", MB_TASKMODAL | MB_ICONHAND);
  EndProgram(ErrorEnd::Abort, 0);
}

namespace {
// The text of a string resource of the program, or the fatal box when it cannot be loaded.
void LoadErrorString(UINT id, char (&text)[kTextSize]) {
  // LoadString answers 0 when it loads nothing. FatalBox does not return, so the callers can use
  // `text` without a test of their own.
  if (LoadString(GetAppInstance(), id, text, kTextSize) == 0) FatalBox("Cannot load error string");
}
}  // namespace

int ReportErrorById(UINT id, const char* fileName, int line) {
  char text[kTextSize];
  LoadErrorString(id, text);
  ShowErrorText(text, "Error", fileName, line);
  return 1;
}

int ReportWarningById(UINT id, const char* fileName, int line) {
  char text[kTextSize];
  LoadErrorString(id, text);
  ShowErrorText(text, "Warning", fileName, line);
  return 1;
}

void ReportFatalById(UINT id, const char* fileName, int line) {
  char text[kTextSize];
  LoadErrorString(id, text);
  ShowErrorText(text, "Fatal error", fileName, line);
  EndProgram(ErrorEnd::Abort, 0);
}

namespace {
int ReportFailed(const char* what, const char* unknown, const char* expression, const char* fileName, int line) {
  // `unknown` is used as the format itself, so it must not contain a percent sign; neither
  // caller's text does.
  if (!expression || !fileName) return ReportError(kErrorOwnText, 1, unknown);
  // Logged before the box appears, so the record exists even if the user declines to continue and
  // the program ends.
  std::clog << what << ": " << expression << ", File: " << fileName << ", Line: " << line << '\n';
  char format[64];
  // The doubled percent signs survive this first formatting. "Check failed" becomes "Check failed:
  // %s, File: %s, Line: %d", which ReportError then fills with the expression, file and line.
  std::snprintf(format, sizeof format, "%s: %%s, File: %%s, Line: %%d", what);
  return ReportError(kErrorOwnText, 1, format, expression, fileName, line);
}
}  // namespace

int ReportPrecondition(const char* expression, const char* fileName, int line) {
  return ReportFailed("Precondition failed", "Unknown precondition failed", expression, fileName, line);
}

int ReportCheck(const char* expression, const char* fileName, int line) {
  return ReportFailed("Check failed", "Unknown check failed", expression, fileName, line);
}

void ShowStreamError(std::ostringstream& text, const char* functionName, int line) {
  text << ". Function: " << (functionName ? functionName : "") << ", line: " << line << '\n';
  // A copy of its own keeps the characters alive while the box shows them; the string that str()
  // answers is a temporary.
  const std::string composed = text.str();
  std::clog << composed;
  box(nullptr, composed.c_str(), "Error", MB_TASKMODAL | MB_ICONHAND);
  text.str(std::string());
}
