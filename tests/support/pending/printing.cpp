// The printing still to come. The road passes through the release of the kept printer set-up.
#include "features/printing.h"

void ReleasePrinterDC() {}
void FreePrinterSetup() {}
