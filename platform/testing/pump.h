// The two things platform/testing needs of the window manager's queue (internal).
#pragma once

#include <cstdint>

namespace plat::testing::detail {

// Runs the queue (input, posted and sent messages, painting, timers and wake sources due now)
// until nothing is left to do now. Never moves the clock.
void RunQueueUntilIdle();
// The earliest time on the layer's clock at which a timer or wake source is due; UINT64_MAX when
// none is.
uint64_t NextDueTime();

}  // namespace plat::testing::detail
