// Failures a test injects into the file calls that a save must see fail: the n-th write, flush
// or rename from the moment it is armed fails with a given host error. Kept in the kernel so that
// the run time's calls and the kernel's own both count.
#pragma once

namespace plat::kernel {

enum class FileCall { Write, Flush, Rename, Count };

// Counts the call; answers the errno to fail it with, 0 to let it run.
int FileFault(FileCall call);
void ArmFileFault(FileCall call, int nth, int error);
void ClearFileFaults();

}  // namespace plat::kernel
