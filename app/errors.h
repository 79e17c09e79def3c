// The one error box: every failure the user sees goes through ReportError. A continuable error
// asks whether to go on; declining, or any error that is not continuable, advises a restart and
// ends the program. After an accepted continuable error the caller gives up its step.
#pragma once

#include <iosfwd>

#include "platform/types.h"

enum ErrorKind {
  kErrorResourceNotFound = 1,  // "Resource file "%s" not found."  (name)
  kErrorMemory = 2,            // "Memory allocation failed."
  kErrorInternal = 3,          // "Internal error detected in file "%s" at line "%d"."  (file, line)
  kErrorWindowsResource = 4,   // "Windows resource exhausted."
  kErrorWriteFile = 5,         // "Failure to write to file "%s"."  (file)
  kErrorOwnText = 6,           // the caller's own format, then its arguments
  kErrorReadFile = 7,          // "Could not read from file "%s"."  (file)
};

// Answers IDYES when the user chose to continue a continuable error; does not return otherwise.
// The composed text is cut, if need be, so that it and its question or notice fit 256 bytes.
int ReportError(int kind, int continuable, ...);
void RestartWindowsWarning();

// The reporters by literal text and for failed preconditions and checks.
void ShowErrorText(const char* text, const char* caption, const char* fileName, int line);
int ReportErrorText(const char* text, const char* fileName, int line);
int ReportWarningText(const char* text, const char* fileName, int line);
[[noreturn]] void ReportFatalText(const char* text, const char* fileName, int line);
[[noreturn]] void FatalBox(const char* text);
// The same by string resource of the program (256 bytes at most); "Cannot load error string" in
// the fatal box when there is no such string.
int ReportErrorById(UINT id, const char* fileName, int line);
int ReportWarningById(UINT id, const char* fileName, int line);
[[noreturn]] void ReportFatalById(UINT id, const char* fileName, int line);
int ReportPrecondition(const char* expression, const char* fileName, int line);
int ReportCheck(const char* expression, const char* fileName, int line);
// Appends ". Function: <name>, line: <n>" and a line end to the stream's text, writes it to the
// diagnostic stream, shows it under "Error" and empties the stream.
void ShowStreamError(std::ostringstream& text, const char* functionName, int line);

// ---- seams -------------------------------------------------------------------------------------
// The box the reporters show; MessageBox unless a test captures the boxes.
using ErrorBoxFunction = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
ErrorBoxFunction SetErrorBoxFunction(ErrorBoxFunction box);  // null restores MessageBox

// How the reporters end the program: exit(status) runs the exit handlers, abort does not. A test
// installs a hook that leaves by other means; if the hook returns, the program ends anyway.
enum class ErrorEnd { Exit, Abort };
using ErrorEndHook = void (*)(ErrorEnd how, int status);
ErrorEndHook SetErrorEndHook(ErrorEndHook hook);  // null restores exit and abort
