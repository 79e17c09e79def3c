// Forced into every source that both builds share (cmake/Orbel.cmake): such a source, and every
// header, must read the same in the 32-bit and the 16-bit build. Using ORBEL_WIN16 here is an
// error; a source that has just gained its first 16-bit branch is compiled twice once cmake runs
// again.
#pragma once
#pragma GCC poison ORBEL_WIN16
