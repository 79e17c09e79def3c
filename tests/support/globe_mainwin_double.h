// Stand-ins for the main window's font and label-clamping helpers in tests of the globe labels.
// Deliverables link the main window instead.
#pragma once
