// The reset of the whole window manager between sessions: one reset per module, in one list.
#include "platform/user/internal.h"
#include "platform/user/menu_track.h"
#include "platform/user/window.h"

namespace plat::user {

void ResetWindowManager() {
  // The windows go first: their destruction still reaches the caret, the clipboard, the DCs and
  // the queue.
  ResetWindows();
  ResetWindowPositions();
  menu::ResetMenuTracking();
  ResetCaret();
  ResetClipboard();
  ResetPaint();
  ResetQueue();
  ResetInput();
  ResetCursors();
  ResetWakeSources();
  ReleaseSysObjects();
}

}  // namespace plat::user
