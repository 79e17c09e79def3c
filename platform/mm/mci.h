// The Media Control Interface inside the layer: the device table, the notification rules and
// the clock, shared by the "waveaudio" device (platform/mm) and the "avivideo" device
// (platform/vfw).
//
// Notifications follow the platform. A device holds at most one pending notification (the
// window that asked, from a PLAY with MCI_NOTIFY). A later command with MCI_NOTIFY that leaves
// the play running supersedes it (MCI_NOTIFY_SUPERSEDED); STOP, SEEK, CLOSE, or a PLAY that
// changes the end or the direction aborts it (MCI_NOTIFY_ABORTED); PAUSE and RESUME leave it
// pending. The end of a play posts MCI_NOTIFY_SUCCESSFUL at the virtual time the sound would
// end, through a wake source, so the headless clock jumps there.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/mm.h"

namespace plat::mm {

enum class MciMode { NotReady, Stopped, Playing, Paused, Seeking, Open };

class MciDevice {
 public:
  virtual ~MciDevice() = default;

  // A command other than OPEN and CLOSE. The core has already applied the notification rules
  // for every command but PLAY (which calls Play* below) and posts SUCCESSFUL for a command with
  // MCI_NOTIFY that returns 0 (except PLAY, whose notification waits for its end).
  virtual MCIERROR Command(UINT msg, DWORD flags, DWORD_PTR param) = 0;
  // Stops everything before the device goes away.
  virtual void Shutdown() {}
  // When the running play ends on the layer's clock; UINT64_MAX when nothing runs.
  virtual uint64_t NextDue() const = 0;
  // The clock reached NextDue(): the device ends its play (and calls PlayEnded).
  virtual void OnTime(uint64_t now) = 0;
  virtual UINT DeviceType() const = 0;  // MCI_DEVTYPE_*
  virtual const char* TypeName() const = 0;

  MCIDEVICEID id = 0;
  std::string alias;    // the name commands use: alias, element, or device type
  std::string element;  // the file as the program named it

  // ---- notification helpers for devices ----
  void SetPending(HWND hwnd);  // a PLAY with MCI_NOTIFY: supersedes an earlier pending one
  void AbortPending();
  void SupersedePending();
  void PlayEnded(UINT code = MCI_NOTIFY_SUCCESSFUL);  // posts the pending notification, if any
  bool HasPending() const { return pending_; }

 private:
  bool pending_ = false;
  HWND pending_hwnd_ = nullptr;
};

// Posts MM_MCINOTIFY(code, device) to `hwnd` (no window: nothing).
void PostNotify(HWND hwnd, UINT code, MCIDEVICEID device);

// Devices made by the core's OPEN. `element` is the host path of the file.
using DeviceFactory = MCIERROR (*)(const std::string& host_path, DWORD flags, DWORD_PTR open_params,
                                   std::unique_ptr<MciDevice>& out);
MCIERROR OpenWaveDevice(const std::string& host_path, DWORD flags, DWORD_PTR open_params,
                        std::unique_ptr<MciDevice>& out);

// The device behind an id, or null.
MciDevice* FindDevice(MCIDEVICEID id);

// The layer's clock (milliseconds).
uint64_t Now();
// A due time that never comes: nothing is playing.
inline constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
// Blocks until `device` has nothing running (MCI_WAIT): sleeps to each due time, which moves the
// headless clock, and lets other due sounds post their notifications meanwhile.
void WaitForDevice(MciDevice& device);

// Milliseconds ↔ the device's own units.
inline uint64_t MulDiv(uint64_t a, uint64_t b, uint64_t c) { return c ? a * b / c : 0; }
inline uint64_t MulDivUp(uint64_t a, uint64_t b, uint64_t c) { return c ? (a * b + c - 1) / c : 0; }

}  // namespace plat::mm

namespace plat::vfw {
// The "avivideo" device (platform/vfw/mcimovie.cpp).
MCIERROR OpenMovieDevice(const std::string& host_path, DWORD flags, DWORD_PTR open_params,
                         std::unique_ptr<plat::mm::MciDevice>& out);
}  // namespace plat::vfw
