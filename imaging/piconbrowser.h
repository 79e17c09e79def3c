// Bitmap copies for the program's controls: DuplicateBitmap gives a private copy of a device
// bitmap (the popup list keeps one per item).
#pragma once

#include "platform/types.h"

// A new device bitmap of the same size and format holding the whole picture; null when it
// cannot be made.
HBITMAP DuplicateBitmap(HBITMAP bitmap);
