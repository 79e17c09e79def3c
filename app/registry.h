// The window registry and message routing: a registry maps window handles to their window
// objects; the shared window and dialog procedures find the object of a window and hand the
// message to RouteMessage, which calls the object's handler for it. The registry also decides
// when the program ends: the quit message is posted when the last registered object goes away.
#pragma once

#include <cstdint>

#include "classlib/object.h"
#include "platform/types.h"

class Base_WObj;
class WindowHandle;

// A handler result that ObjectDialogProc answers as FALSE.
constexpr LRESULT NotHandledResult = -1000;

// Adds (the object's current handle, the object) as the newest entry; counts one more live window.
void RegisterWindowObject(Base_WObj* object);
// The object of the newest entry with that handle, or theUndefined.
Object* FindWindowObject(HWND window);
// Removes the newest entry of this object and counts one live window less; when that was the last
// live window, posts the quit message. An object that is not registered changes nothing.
void UnregisterWindowObject(Base_WObj* object);
// The same, matching the entry by handle.
void UnregisterWindowHandle(const WindowHandle& handle);
// The handle of the newest entry of that object, or null.
HWND FindWindowHandle(const Base_WObj* object);
// Removes every entry of the object, counting each (for an object deleted with its window alive).
void ForgetWindowObject(const Base_WObj* object);
int32_t LiveWindowCount();

// Calls the object's handler of the message and answers its result. The nine keyboard and mouse
// messages are guarded: while one such handler runs, the others are answered 0 and dropped, except
// the button-up of the window that holds the mouse capture (a repeat button waits for it inside
// its own button-down handler).
LRESULT RouteMessage(Base_WObj* object, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ChildObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ObjectDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Registers "WOBJClass"; answers its atom, 0 on failure.
ATOM RegisterObjectWindowClass();

// The wave-out player of AVI sound tracks takes MM_WOM_OPEN, MM_WOM_CLOSE and MM_WOM_DONE of every
// window object. It installs itself here; until it has, those messages get the object's DefProc.
using WaveOutMessageHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WaveOutMessageHandler SetWaveOutMessageHandler(WaveOutMessageHandler handler);
