// The armed file faults: the count of each file call since arming and the error the armed call
// fails with.
#include "platform/kernel/filefaults.h"

namespace plat::kernel {

namespace {

struct Fault {
  int remaining = 0;  // calls until the failing one; 0: none armed
  int error = 0;
};

struct FaultState {
  Fault faults[static_cast<int>(FileCall::Count)];
};

FaultState& Faults() {
  static auto& state = *new FaultState();  // never destroyed: see platform/layer.h
  return state;
}

}  // namespace

int FileFault(FileCall call) {
  Fault& f = Faults().faults[static_cast<int>(call)];
  if (f.remaining == 0 || --f.remaining > 0) return 0;
  return f.error;
}

void ArmFileFault(FileCall call, int nth, int error) {
  Faults().faults[static_cast<int>(call)] = Fault{nth > 0 ? nth : 0, error};
}

void ClearFileFaults() { Faults() = FaultState{}; }

}  // namespace plat::kernel
