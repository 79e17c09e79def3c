// The kept printer set-up: released when the main window goes.
#pragma once

void ReleasePrinterDC();
void FreePrinterSetup();
