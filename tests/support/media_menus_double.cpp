/*
 * The helpers append to one shared record, which carries over from test to test until Reset
 * empties it.
 */
#include "support/media_menus_double.h"

#include "mainwin/orbelwin.h"

namespace {
media_menus_double::Calls calls;
}  // namespace

media_menus_double::Calls& media_menus_double::Recorded() { return calls; }
void media_menus_double::Reset() { calls = {}; }

// A null path is recorded as an empty string.
void grayMenuByPath(const char* path, OrbelWin*) { calls.grayed.push_back(path ? path : ""); }
void enableMenuByPath(const char* path, OrbelWin*) { calls.enabled.push_back(path ? path : ""); }
void resetZoomMenuItems(OrbelWin*) { ++calls.zoomResets; }
