/*
 * Holds one shared record of calls, which lasts across tests until Reset empties it.
 */
#include "support/globe_placenav_double.h"

#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {
globe_placenav_double::Calls calls;
}  // namespace

globe_placenav_double::Calls& globe_placenav_double::Recorded() { return calls; }
void globe_placenav_double::Reset() { calls = {}; }

