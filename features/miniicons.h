// The mini icons: 16 x 16 pictures cut from one strip bitmap, found by icon id (place symbols,
// map-pin icons, country flags).
#pragma once

#include "platform/types.h"

void LoadMiniIcons();
void UnloadMiniIcons();
// A new 16 x 16 display-compatible bitmap of the icon, deleted by the caller; null when the id is
// not in the icon table or the icons are not loaded.
HBITMAP GetMiniIcon(int iconId);
// GetMiniIcon(1000 + country), where country 329 shows the flag of country 80.
HBITMAP GetCountryMiniIcon(int country);
// The icon id of a city's class: 300 town, 301 national capital, 302 state or provincial capital.
int GetCityIcon(HINSTANCE instance, int city);
