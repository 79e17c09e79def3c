// The sound manager: the one program-wide player of sound files (music, narration, the quiz and
// transition sounds, time-line narration) through the MCI wave-audio device, one sound at a time,
// with the three on/off switches of the Sound menu and the volume of the wave-out device.
#pragma once

#include <cstdint>
#include <memory>

#include "classlib/object.h"
#include "classlib/sequential.h"
#include "platform/types.h"

enum SoundKind { kSoundMusic = 0, kSoundNarration = 1, kSoundMovie = 2 };

class Sound : public Object {
 public:
  Sound(const char* file, int wait, int repeat);
  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  uint32_t hash() const override;
  int less(const Object& other) const override;

  int32_t wait;
  int32_t repeat;
  char fileName[260];
};

class SoundManager {
 public:
  SoundManager();  // quiet: the settings are read by Init
  virtual ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // What the construction of the program-wide manager does: reads the switches, saves the
  // device volume for the exit and applies the stored volume. The entry function calls it once.
  void Init();
  // Puts the device volume back as it was before Init (the exit does this).
  void Shutdown();

  void RefreshSettings();
  int Play(const char* fileName, int wait, int repeat, int kind);
  int QueueSound(const char* fileName, int wait, int repeat);
  int Stop();
  void ClearQueue();
  void SetMusic(int on);
  void SetNarration(int on);
  void SetMovieSound(int on);
  void SetSoundKind(int kind);
  int SetVolume(int level);
  void OnPlayDone();
  const char* CurrentFileName() const;
  int PauseMusic();
  int ResumeMusic();
  int ForceResume();

  int32_t savedVolumeValid = 0;
  DWORD savedVolume = 0;
  List queue;
  std::unique_ptr<Sound> current;  // the sound being played, or null
  UINT deviceId = 0;
  int32_t kind = 0;
  int32_t level = 0;
  int32_t musicOff = 1;
  int32_t narrationOff = 0;
  int32_t movieSoundOff = 0;
  int32_t pauseCount = 0;

 private:
  // Plays without dropping the queue (the next queued sound, a repeating sound's next round).
  int PlaySound(const char* fileName, int wait, int repeat, int kind, bool dropQueue);
  void ApplySwitches(int kind);
  bool initialised_ = false;
};

extern SoundManager theSoundManager;
extern int32_t soundErrorShown;

int volEntryToVol(int entry);
int volToVolEntry(int level);
int VolumeMenuIDToVol(int command);
int VolToVolumeMenuID(int level);
void SaveVolumeSetting(int level);
