// JPEG pictures. Photographs and many backgrounds are JPEG files; LoadJpegFile decodes one into
// a new 8-bit packed DIB in the program palette, each decoded pixel mapped to a palette index
// through the colour lookup table.
#pragma once

#include "platform/win.h"

// The handle of an unlocked 8-bit packed DIB whose colour table is the program palette, or NULL:
// quietly for a missing file, after a message for a file that cannot be decoded.
HGLOBAL LoadJpegFile(const char* path);
