// SoundManager: one sound file at a time through the MCI wave-audio device, the Sound menu's
// switches and the wave-out volume, kept in the settings.
#include "media/soundmgr.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/errors.h"
#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

SoundManager theSoundManager;
int32_t soundErrorShown = 0;

namespace {

const char kIni[] = ".\\orbel.ini";
const char kSection[] = "Sounds";

struct VolumeRow {
  int entry, level, command;
};
const VolumeRow kVolumes[] = {{0, 0, 155}, {1, 1, 121}, {2, 2, 122}, {3, 4, 123},
                              {4, 5, 153}, {5, 7, 154}, {6, 8, 156}, {7, 10, 157}};

bool FirstSoundError() {
  if (soundErrorShown) return false;
  soundErrorShown = 1;
  return true;
}

DWORD DeviceVolume(int level) {
  const DWORD v = static_cast<DWORD>(level) * 65535u / 10u;
  return v | (v << 16);
}

HWND MainHandle() { return MainWindowObject ? MainWindowObject->GetHandle() : nullptr; }

}  // namespace

// ---- Sound -----------------------------------------------------------------------------------
ClassDescriptor Sound::classDescriptor("Sound");

Sound::Sound(const char* file, int wait_, int repeat_) : wait(wait_), repeat(repeat_) {
  std::snprintf(fileName, sizeof(fileName), "%s", file ? file : "");
}
const ClassDescriptor& Sound::isA() const { return classDescriptor; }
uint32_t Sound::hash() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(fileName)); }
int Sound::less(const Object& other) const {
  if (&other.isA() != &classDescriptor) return 0;
  return std::strcmp(fileName, static_cast<const Sound&>(other).fileName) < 0;
}

// ---- volume maps -----------------------------------------------------------------------------
int volEntryToVol(int entry) {
  for (const VolumeRow& r : kVolumes)
    if (r.entry == entry) return r.level;
  if (FirstSoundError()) ReportError(kErrorOwnText, 1, "Impossible volume translation in \"volEntryToVol(%d)\"", entry);
  return 4;
}

int volToVolEntry(int level) {
  if (level == -1) return 4;
  for (const VolumeRow& r : kVolumes)
    if (r.level == level) return r.entry;
  if (FirstSoundError()) ReportError(kErrorOwnText, 1, "Impossible volume translation in \"volToVolEntry(%d)\"", level);
  return 4;
}

int VolumeMenuIDToVol(int command) {
  for (const VolumeRow& r : kVolumes)
    if (r.command == command) return r.level;
  if (FirstSoundError())
    ReportError(kErrorOwnText, 1, "Impossible Menu ID passed to \"VolumeMenuIDToVol(%d)\"", command);
  return 0;
}

int VolToVolumeMenuID(int level) {
  for (const VolumeRow& r : kVolumes)
    if (r.level == level) return r.command;
  if (FirstSoundError()) ReportError(kErrorOwnText, 0, "Impossible volume passed to \"VolToVolumeMenuID(%d)\"", level);
  return 153;  // the middle item ("Volume 4"), which the caller checks
}

void SaveVolumeSetting(int level) {
  char text[16];
  std::snprintf(text, sizeof(text), "%d", volToVolEntry(level));
  WritePrivateProfileString(kSection, "Volume", text, kIni);
}

// ---- SoundManager ----------------------------------------------------------------------------
SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
  // The program-wide manager goes after the layer; it touches no device then.
  ClearQueue();
  current.reset();
}

void SoundManager::Init() {
  ClearQueue();
  kind = 0;
  level = 0;
  pauseCount = 0;
  musicOff = GetPrivateProfileInt(kSection, "Music", 0, kIni) == 0;
  narrationOff = movieSoundOff = GetPrivateProfileInt(kSection, "Narration", 1, kIni) == 0;
  DWORD volume = 0;
  savedVolumeValid = waveOutGetVolume(nullptr, &volume) == MMSYSERR_NOERROR;
  savedVolume = savedVolumeValid ? volume : 0;
  initialised_ = true;
  SetVolume(volEntryToVol(static_cast<int>(GetPrivateProfileInt(kSection, "Volume", 4, kIni))));
}

void SoundManager::Shutdown() {
  Stop();
  ClearQueue();
  if (initialised_ && savedVolumeValid) waveOutSetVolume(nullptr, savedVolume);
  initialised_ = false;
}

void SoundManager::RefreshSettings() {
  HWND main = MainHandle();
  if (!main) return;
  const int music = static_cast<int>(GetPrivateProfileInt(kSection, "Music", 0, kIni));
  const int narration = static_cast<int>(GetPrivateProfileInt(kSection, "Narration", 1, kIni));
  if (HMENU menu = GetMenu(main)) {
    CheckMenuItem(menu, 120, MF_BYCOMMAND | (music ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, 206, MF_BYCOMMAND | (narration ? MF_CHECKED : MF_UNCHECKED));
  }
  // The file is the truth: take the switches from it without writing them back.
  musicOff = music == 0;
  narrationOff = movieSoundOff = narration == 0;
  SetVolume(level);
}

int SoundManager::Play(const char* fileName, int wait, int repeat, int kind_) {
  return PlaySound(fileName, wait, repeat, kind_, true);
}

int SoundManager::PlaySound(const char* fileName, int wait, int repeat, int kind_, bool dropQueue) {
  RefreshSettings();
  if (!fileName) return 0;
  Stop();
  if (dropQueue) ClearQueue();
  if ((kind_ == kSoundMusic && musicOff) || (kind_ == kSoundNarration && narrationOff) ||
      (kind_ == kSoundMovie && movieSoundOff))
    return 1;

  HWND main = MainHandle();
  if (wait && main) SetCapture(main);
  auto release = [&] {
    if (wait && main && GetCapture() == main) ReleaseCapture();
  };
  SetSoundKind(kind_);
  current = std::make_unique<Sound>(fileName, wait, repeat);

  MCI_OPEN_PARMS open{};
  open.lpstrDeviceType = "waveaudio";
  open.lpstrElementName = current->fileName;
  MCIERROR error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
  if (error) {
    if (FirstSoundError()) {
      char text[201] = "MCI Sound is not installed on your system.\n3D Orbel cannot run without it.";
      if (error != MCIERR_INVALID_DEVICE_NAME) mciGetErrorString(error, text, sizeof(text));
      ReportError(kErrorOwnText, 1, "MCI Error : %s\nFile is \"%s\".", text, current->fileName);
    }
    current.reset();
    release();
    return 0;
  }
  deviceId = open.wDeviceID;
  MCI_PLAY_PARMS play{};
  play.dwCallback = reinterpret_cast<DWORD_PTR>(main);
  error = mciSendCommand(deviceId, MCI_PLAY, wait ? MCI_WAIT : MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
  if (!error) {
    if (wait) {
      mciSendCommand(deviceId, MCI_STOP, 0, 0);
      OnPlayDone();
    }
    release();
    return 2;
  }
  if (FirstSoundError()) {
    char text[201] = "";
    mciGetErrorString(error, text, sizeof(text));
    MessageBox(main, text, "Orbel Sound Error", MB_OK | MB_ICONHAND);
  }
  mciSendCommand(deviceId, MCI_CLOSE, 0, 0);
  current.reset();
  deviceId = 0;
  release();
  return 0;
}

int SoundManager::QueueSound(const char* fileName, int wait, int repeat) {
  RefreshSettings();
  if (!current) return Play(fileName, wait, repeat, kSoundMusic) != 0 ? 1 : 0;
  queue.addLast(new Sound(fileName, wait, repeat));
  return 1;
}

int SoundManager::Stop() {
  if (!current) return 0;
  if (deviceId) {
    mciSendCommand(deviceId, MCI_STOP, 0, 0);
    mciSendCommand(deviceId, MCI_CLOSE, 0, 0);
  }
  deviceId = 0;
  current.reset();
  return 1;
}

void SoundManager::ClearQueue() {
  while (queue.size() > 0) {
    Object* first = queue.elementAt(0);
    queue.removeFirst();
    if (first != &theUndefined) delete first;
  }
}

void SoundManager::SetMusic(int on) {
  WritePrivateProfileString(kSection, "Music", on ? "1" : "0", kIni);
  musicOff = !on;
  if (kind == kSoundMusic) SetVolume(level);
}

void SoundManager::SetNarration(int on) {
  WritePrivateProfileString(kSection, "Narration", on ? "1" : "0", kIni);
  narrationOff = !on;
  if (kind == kSoundNarration) SetVolume(level);
}

void SoundManager::SetMovieSound(int on) {
  movieSoundOff = !on;
  if (kind == kSoundMovie) SetVolume(level);
}

void SoundManager::SetSoundKind(int kind_) {
  kind = kind_;
  // The device volume follows the new kind's switch; the switches themselves stay as the user
  // set them, so they are not written.
  SetVolume(level);
}

int SoundManager::SetVolume(int level_) {
  const bool off = (kind == kSoundMusic && musicOff) || (kind == kSoundNarration && narrationOff) ||
                   (kind == kSoundMovie && movieSoundOff);
  level = level_;
  if (off) {
    waveOutSetVolume(nullptr, 0);
    return 1;
  }
  const MMRESULT result = waveOutSetVolume(nullptr, DeviceVolume(level));
  if (result == MMSYSERR_NOERROR || soundErrorShown) {
    SaveVolumeSetting(level);
    return 1;
  }
  soundErrorShown = 1;
  const char* text = "Unknown error changing sound volume.\nPerhaps you don't have a sound card installed ?";
  if (result == MMSYSERR_INVALHANDLE) text = "Invalid Sound Device Handle";
  if (result == MMSYSERR_NODRIVER) text = "No sound driver present";
  if (result == MMSYSERR_NOTSUPPORTED) text = "Volume levels are not supported by your sound card";
  MessageBox(MainHandle(), text, "3D Orbel Sound Error", MB_OK | MB_ICONHAND);
  return 1;
}

void SoundManager::OnPlayDone() {
  if (deviceId) mciSendCommand(deviceId, MCI_CLOSE, 0, 0);
  deviceId = 0;
  if (!current) return;
  if (current->repeat) {
    char name[260];
    std::memcpy(name, current->fileName, sizeof(name));
    const int wait = current->wait;
    current.reset();
    PlaySound(name, wait, 1, kSoundMusic, false);
    return;
  }
  current.reset();
  if (queue.size() == 0) return;
  auto* next = static_cast<Sound*>(queue.elementAt(0));
  queue.removeFirst();
  char name[260];
  std::memcpy(name, next->fileName, sizeof(name));
  const int wait = next->wait, repeat = next->repeat;
  delete next;
  // The sounds behind it stay queued and follow in their turn.
  PlaySound(name, wait, repeat, kSoundMusic, false);
}

const char* SoundManager::CurrentFileName() const { return current ? current->fileName : nullptr; }

int SoundManager::PauseMusic() {
  if (pauseCount < 0) pauseCount = 0;
  if (++pauseCount != 1 || !deviceId) return 1;
  MCI_GENERIC_PARMS p{reinterpret_cast<DWORD_PTR>(MainHandle())};
  if (mciSendCommand(deviceId, MCI_PAUSE, 0, reinterpret_cast<DWORD_PTR>(&p))) {
    ReportError(kErrorOwnText, 1, "Error pausing music");
    return 0;
  }
  return 1;
}

int SoundManager::ResumeMusic() {
  if (pauseCount < 0) pauseCount = 1;
  if (pauseCount == 0) return 1;
  if (--pauseCount != 0 || !deviceId) return 1;
  MCI_GENERIC_PARMS p{reinterpret_cast<DWORD_PTR>(MainHandle())};
  if (mciSendCommand(deviceId, MCI_RESUME, 0, reinterpret_cast<DWORD_PTR>(&p))) {
    ReportError(kErrorOwnText, 1, "Error resuming music");
    return 0;
  }
  return 1;
}

int SoundManager::ForceResume() {
  if (pauseCount != 0) {
    pauseCount = 1;
    ResumeMusic();
  }
  return 1;
}
