// The entry function's clean-up at exit and the program-wide picture cache it makes.
#pragma once

class DibCacheWithTemporary;

// The one picture cache of the program (three entries), made when the program starts.
extern DibCacheWithTemporary* ProgramDibCache;

// Registered with atexit by start-up: deletes the main window (its window first), removes the
// program's font, releases the program-wide brushes, icons and pictures and puts the sound
// device's volume back.
void ExitCleanup();
