// mciSendCommand: opening devices by type or by the file's extension, the device table, the
// notification rules, waiting plays, and the error texts.
#include "platform/mm/mci.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

#include "platform/backend/backend.h"
#include "platform/kernel/hostpath.h"
#include "platform/user.h"
#include "platform/user/wake.h"

namespace plat::mm {

namespace {

// Both maps are keyed by device id: Open adds to each and CloseDevice removes from each, so the
// two must change together. The devices map owns the device objects.
struct Table {
  std::map<MCIDEVICEID, std::unique_ptr<MciDevice>> devices;
  std::map<MCIDEVICEID, int> wakes;  // each open device's wake source
  // Ids start at 1 because mciGetDeviceID answers 0 for "no such device".
  MCIDEVICEID next_id = 1;
};

Table& T() {
  static auto& t = *new Table();  // never destroyed: see platform/layer.h
  return t;
}

// Every MCI parameter block begins with dwCallback, so the generic block can read it whatever the
// command is. Without a block the window is null, and PostNotify then posts nothing.
HWND CallbackOf(DWORD_PTR param) {
  if (!param) return nullptr;
  return reinterpret_cast<HWND>(reinterpret_cast<const MCI_GENERIC_PARMS*>(param)->dwCallback);
}

bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Compares without regard to case. Open refuses a name already in the table, so at most one device
// can match.
MciDevice* FindByName(const char* name) {
  for (auto& [id, dev] : T().devices)
    if (SameName(dev->alias, name)) return dev.get();
  return nullptr;
}

DeviceFactory FactoryForType(const char* type) {
  if (strcasecmp(type, "waveaudio") == 0) return OpenWaveDevice;
  if (strcasecmp(type, "avivideo") == 0) return plat::vfw::OpenMovieDevice;
  return nullptr;
}

DeviceFactory FactoryForTypeId(UINT type) {
  if (type == MCI_DEVTYPE_WAVEFORM_AUDIO) return OpenWaveDevice;
  if (type == MCI_DEVTYPE_DIGITAL_VIDEO) return plat::vfw::OpenMovieDevice;
  return nullptr;
}

// The last dot counts only when it stands after the last separator of either kind. "C:\a.wav\clip"
// has its dot before the final backslash and gets no factory, while "C:\a.b\clip.WAV" gets the
// wave one.
DeviceFactory FactoryForFile(const char* element) {
  const char* dot = strrchr(element, '.');
  const char* slash = std::max(strrchr(element, '\\'), strrchr(element, '/'));
  if (!dot || (slash && dot < slash)) return nullptr;
  if (strcasecmp(dot, ".wav") == 0) return OpenWaveDevice;
  if (strcasecmp(dot, ".avi") == 0) return plat::vfw::OpenMovieDevice;
  return nullptr;
}

// All checks and the factory call come before the table is touched, so a failed open adds no
// device, uses up no id and registers no wake source.
MCIERROR Open(DWORD flags, DWORD_PTR param) {
  auto* p = reinterpret_cast<MCI_OPEN_PARMS*>(param);
  if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
  const char* element = nullptr;
  if (flags & MCI_OPEN_ELEMENT) {
    element = p->lpstrElementName;
    if (!element || !*element) return MCIERR_MISSING_PARAMETER;
  }
  DeviceFactory factory = nullptr;
  std::string type_name;
  if (flags & MCI_OPEN_TYPE) {
    if (flags & MCI_OPEN_TYPE_ID) {
      // With MCI_OPEN_TYPE_ID the pointer field holds a number, not a text: the type is in its low
      // word, so it must not be read as a string.
      factory = FactoryForTypeId(LOWORD(reinterpret_cast<DWORD_PTR>(p->lpstrDeviceType)));
    } else {
      if (!p->lpstrDeviceType) return MCIERR_MISSING_PARAMETER;
      type_name = p->lpstrDeviceType;
      factory = FactoryForType(p->lpstrDeviceType);
    }
    if (!factory) return MCIERR_INVALID_DEVICE_NAME;
  } else if (element) {
    factory = FactoryForFile(element);
    if (!factory) return MCIERR_EXTENSION_NOT_FOUND;
  } else {
    return MCIERR_MISSING_DEVICE_NAME;
  }
  // Only file devices are offered: there is no recording.
  if (!element) return MCIERR_FILENAME_REQUIRED;

  // Without a usable alias the file name serves as the name. Opening "a.wav" twice therefore fails
  // the second time with MCIERR_DEVICE_OPEN, while two different aliases let the same file be open
  // twice.
  std::string name = (flags & MCI_OPEN_ALIAS) && p->lpstrAlias ? p->lpstrAlias : element;
  if (FindByName(name.c_str())) return (flags & MCI_OPEN_ALIAS) ? MCIERR_DUPLICATE_ALIAS : MCIERR_DEVICE_OPEN;

  // Only the factory sees the host path; the device keeps the program's own spelling in element.
  std::string host = plat::kernel::HostPath(element);
  std::unique_ptr<MciDevice> dev;
  MCIERROR rc = factory(host, flags, param, dev);
  if (rc != 0) return rc;
  Table& t = T();
  dev->id = t.next_id++;
  dev->alias = name;
  dev->element = element;
  p->wDeviceID = dev->id;
  // The id is copied out because dev is empty once it has been moved into the table, and the
  // lambdas below need it.
  MCIDEVICEID id = dev->id;
  t.devices.emplace(id, std::move(dev));
  plat::user::WakeSource source;
  // The wake source captures the id and looks the device up on each call. A held pointer would
  // dangle after CloseDevice; a lookup that fails just reports that nothing is due.
  source.next_due = [id] {
    MciDevice* d = FindDevice(id);
    return d ? d->NextDue() : kNever;
  };
  // The due time is tested again here, since the play may have been stopped or moved after the
  // source was found due.
  source.on_time = [id](uint64_t now) {
    MciDevice* d = FindDevice(id);
    if (d && d->NextDue() <= now) d->OnTime(now);
  };
  source.sound = factory == OpenWaveDevice;  // a movie's frames keep the clock moving
  t.wakes[id] = plat::user::AddWakeSource(std::move(source));
  if (flags & MCI_NOTIFY) PostNotify(CallbackOf(param), MCI_NOTIFY_SUCCESSFUL, id);
  return 0;
}

// The device leaves the table and loses its wake source before it is shut down, so lookups by id
// no longer find it meanwhile; the local pointer keeps it alive to the end. Aborting comes before
// Shutdown, so a PlayEnded during Shutdown finds nothing pending and cannot report success.
void CloseDevice(MCIDEVICEID id) {
  auto it = T().devices.find(id);
  if (it == T().devices.end()) return;
  std::unique_ptr<MciDevice> dev = std::move(it->second);
  T().devices.erase(it);
  auto wake = T().wakes.find(id);
  if (wake != T().wakes.end()) {
    plat::user::RemoveWakeSource(wake->second);
    T().wakes.erase(wake);
  }
  dev->AbortPending();
  dev->Shutdown();
}

}  // namespace

// The earlier request must be answered first, while pending_hwnd_ still names the window that made
// it.
void MciDevice::SetPending(HWND hwnd) {
  SupersedePending();
  pending_ = true;
  pending_hwnd_ = hwnd;
}

// The flag is cleared as the message is posted, here and in the two methods below. Whichever of
// abort, supersede or end comes first uses up the request, so each pending play is answered at
// most once.
void MciDevice::AbortPending() {
  if (!pending_) return;
  pending_ = false;
  PostNotify(pending_hwnd_, MCI_NOTIFY_ABORTED, id);
}

void MciDevice::SupersedePending() {
  if (!pending_) return;
  pending_ = false;
  PostNotify(pending_hwnd_, MCI_NOTIFY_SUPERSEDED, id);
}

void MciDevice::PlayEnded(UINT code) {
  if (!pending_) return;
  pending_ = false;
  PostNotify(pending_hwnd_, code, id);
}

// The message is queued, not sent, so the window's handler does not run inside the MCI command.
void PostNotify(HWND hwnd, UINT code, MCIDEVICEID device) {
  if (hwnd) PostMessage(hwnd, MM_MCINOTIFY, WPARAM(code), LPARAM(device));
}

MciDevice* FindDevice(MCIDEVICEID id) {
  auto it = T().devices.find(id);
  return it == T().devices.end() ? nullptr : it->second.get();
}

uint64_t Now() { return plat::backend::Current().clock_ms(); }

// The loop ends only when NextDue() answers kNever, so OnTime must finish the play or move its due
// time on. The device has to stay open throughout, as it is held by reference.
void WaitForDevice(MciDevice& device) {
  const auto& backend = plat::backend::Current();
  for (;;) {
    uint64_t due = device.NextDue();
    if (due == kNever) return;
    uint64_t now = Now();
    // Each sleep is cut to 1000 ms so that other sources get their turn: a play due in 2500 ms
    // sleeps about 1000, 1000 and 500. The cap also keeps the cast to 32 bits from losing
    // anything.
    if (due > now) backend.sleep_ms(uint32_t(std::min<uint64_t>(due - now, 1000)));
    plat::user::RunDueWakeSources();
    now = Now();
    // Running the wake sources may already have ended this very play, so the due time is read
    // afresh; kNever then fails the test and OnTime is not called twice.
    if (device.NextDue() <= now) device.OnTime(now);
  }
}

}  // namespace plat::mm

using namespace plat::mm;

// OPEN is handled first because it has no device id yet. The callback window is read before the
// command runs, so it is at hand for the notification afterwards.
MCIERROR WINAPI mciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags_ptr, DWORD_PTR param) {
  DWORD flags = DWORD(flags_ptr);
  if (message == MCI_OPEN) return Open(flags, param);
  HWND callback = CallbackOf(param);
  if ((flags & MCI_NOTIFY) && !param) return MCIERR_NULL_PARAMETER_BLOCK;

  if (device == MCI_ALL_DEVICE_ID) {
    if (message != MCI_CLOSE) return MCIERR_CANNOT_USE_ALL;
    // The ids are collected first because CloseDevice erases from the map, which would invalidate
    // the iterator of a loop running over it.
    std::vector<MCIDEVICEID> ids;
    for (auto& [id, dev] : T().devices) ids.push_back(id);
    for (MCIDEVICEID id : ids) CloseDevice(id);
    if (flags & MCI_NOTIFY) PostNotify(callback, MCI_NOTIFY_SUCCESSFUL, device);
    return 0;
  }
  MciDevice* dev = FindDevice(device);
  if (!dev) return MCIERR_INVALID_DEVICE_ID;

  switch (message) {
    case MCI_CLOSE:
      // After this call dev points to a destroyed object, so the notification uses the id. A
      // window with a pending play gets MCI_NOTIFY_ABORTED first, then the close's own
      // MCI_NOTIFY_SUCCESSFUL.
      CloseDevice(device);
      if (flags & MCI_NOTIFY) PostNotify(callback, MCI_NOTIFY_SUCCESSFUL, device);
      return 0;
    // PLAY bypasses the shared rules below: its success is reported when the play ends, not when
    // the command returns, and the device itself records the request with SetPending.
    case MCI_PLAY: {
      MCIERROR rc = dev->Command(message, flags, param);
      if (rc == 0 && (flags & MCI_WAIT)) WaitForDevice(*dev);
      return rc;
    }
    default:
      break;
  }
  MCIERROR rc = dev->Command(message, flags, param);
  // A command that fails returns before the rules below, so they leave a pending play notification
  // alone.
  if (rc != 0) return rc;
  // Old requests are answered before the new one: STOP with MCI_NOTIFY during a notifying play
  // posts ABORTED, then SUCCESSFUL. A PAUSE without MCI_NOTIFY takes neither branch and the play
  // stays pending.
  if (message == MCI_STOP || message == MCI_SEEK)
    dev->AbortPending();
  else if (flags & MCI_NOTIFY)
    dev->SupersedePending();
  if (flags & MCI_NOTIFY) PostNotify(callback, MCI_NOTIFY_SUCCESSFUL, device);
  return 0;
}

// "all" is tested before the aliases, so a device given that alias cannot be found by name here.
MCIDEVICEID WINAPI mciGetDeviceID(LPCSTR name) {
  if (!name) return 0;
  if (strcasecmp(name, "all") == 0) return MCI_ALL_DEVICE_ID;
  MciDevice* dev = FindByName(name);
  return dev ? dev->id : 0;
}

// An unknown code still fills the buffer with a general text but answers FALSE, so the caller can
// tell the two apart.
BOOL WINAPI mciGetErrorString(MCIERROR error, LPSTR text, UINT size) {
  static const std::map<MCIERROR, const char*> kTexts = {
      {0, "The command was carried out."},
      {MCIERR_INVALID_DEVICE_ID, "The device identifier is not one of an open device."},
      {MCIERR_UNRECOGNIZED_KEYWORD, "A word of the command is not known to the device."},
      {MCIERR_UNRECOGNIZED_COMMAND, "The command is not known to the device."},
      {MCIERR_HARDWARE, "The sound or video hardware reported a fault."},
      {MCIERR_INVALID_DEVICE_NAME, "The device is not installed, or its name is not known."},
      {MCIERR_OUT_OF_MEMORY, "There is not enough memory for the command."},
      {MCIERR_DEVICE_OPEN, "The device is already open under that name; give it an alias."},
      {MCIERR_CANNOT_LOAD_DRIVER, "The device driver could not be loaded."},
      {MCIERR_MISSING_COMMAND_STRING, "No command was given."},
      {MCIERR_PARAM_OVERFLOW, "The answer does not fit in the buffer given for it."},
      {MCIERR_MISSING_STRING_ARGUMENT, "The command needs a text argument."},
      {MCIERR_BAD_INTEGER, "A number of the command is not valid."},
      {MCIERR_PARSER_INTERNAL, "The command could not be read."},
      {MCIERR_DRIVER_INTERNAL, "The device driver failed."},
      {MCIERR_MISSING_PARAMETER, "The command needs a parameter that was not given."},
      {MCIERR_UNSUPPORTED_FUNCTION, "The device does not offer that command."},
      {MCIERR_FILE_NOT_FOUND, "The file cannot be found."},
      {MCIERR_DEVICE_NOT_READY, "The device is not ready."},
      {MCIERR_INTERNAL, "The media control layer failed."},
      {MCIERR_DRIVER, "The device failed; close it and try again."},
      {MCIERR_CANNOT_USE_ALL, "The command cannot be sent to all devices at once."},
      {MCIERR_MULTIPLE, "Several devices failed."},
      {MCIERR_EXTENSION_NOT_FOUND, "No device plays files of this kind."},
      {MCIERR_OUTOFRANGE, "The position is outside the media."},
      {MCIERR_FLAGS_NOT_COMPATIBLE, "The flags of the command do not go together."},
      {MCIERR_FILE_NOT_SAVED, "The file was not saved."},
      {MCIERR_DEVICE_TYPE_REQUIRED, "The device type is needed."},
      {MCIERR_DEVICE_LOCKED, "The device is being closed; wait and try again."},
      {MCIERR_DUPLICATE_ALIAS, "That alias is already in use."},
      {MCIERR_BAD_CONSTANT, "A value of the command is not valid."},
      {MCIERR_MUST_USE_SHAREABLE, "The device is in use; open it as shareable."},
      {MCIERR_MISSING_DEVICE_NAME, "The command names no device."},
      {MCIERR_BAD_TIME_FORMAT, "The device does not know that time format."},
      {MCIERR_NO_CLOSING_QUOTE, "A quoted text has no closing quote."},
      {MCIERR_DUPLICATE_FLAGS, "A flag or value was given twice."},
      {MCIERR_INVALID_FILE, "The file cannot be played: its format is not valid or not known."},
      {MCIERR_NULL_PARAMETER_BLOCK, "The command was given no parameter block."},
      {MCIERR_UNNAMED_RESOURCE, "A file without a name cannot be saved."},
      {MCIERR_NEW_REQUIRES_ALIAS, "A new device needs an alias."},
      {MCIERR_NOTIFY_ON_AUTO_OPEN, "A device opened by the command itself cannot notify."},
      {MCIERR_NO_ELEMENT_ALLOWED, "The device takes no file name."},
      {MCIERR_NONAPPLICABLE_FUNCTION, "The commands are not given in an order that works."},
      {MCIERR_ILLEGAL_FOR_AUTO_OPEN, "The command cannot be used on a device opened by the command itself."},
      {MCIERR_FILENAME_REQUIRED, "The device needs a file name."},
      {MCIERR_EXTRA_CHARACTERS, "There are words after the end of the command."},
      {MCIERR_DEVICE_NOT_INSTALLED, "The device is not installed."},
      {MCIERR_NO_INTEGER, "The command needs a number."},
      {MCIERR_WAVE_OUTPUTSINUSE, "Every wave output is in use; try again later."},
      {MCIERR_WAVE_OUTPUTSUNSUITABLE, "No wave output can play this format."},
      {MCIERR_NO_WINDOW, "There is no window to show the movie in."},
      {MCIERR_CREATEWINDOW, "The movie window could not be made."},
      {MCIERR_FILE_READ, "The file could not be read."},
      {MCIERR_FILE_WRITE, "The file could not be written."},
  };
  auto it = kTexts.find(error);
  if (!text || size == 0) return FALSE;
  const char* s = it == kTexts.end() ? "Unknown media error." : it->second;
  // A long text is cut to leave room for the NUL: with size 8, seven characters are copied. Size 0
  // was turned away above, so size - 1 cannot wrap round.
  size_t n = std::min<size_t>(strlen(s), size - 1);
  memcpy(text, s, n);
  text[n] = 0;
  return it != kTexts.end();
}
