/*
 * Starts the AVI library with the first hold and exits it with the last; surplus exits change
 * nothing.
 */
#include "imaging_avicount_double.h"

#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {
int holds = 0;
}

int imaging_avicount_double::Holds() { return holds; }

void AviFileInitCounted() {
  if (holds++ == 0) AVIFileInit();
}

void AviFileExitCounted() {
  if (holds > 0 && --holds == 0) AVIFileExit();
}
