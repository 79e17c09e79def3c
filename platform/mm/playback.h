// What the playing MCI devices share ("waveaudio" and "avivideo"): the mode, the position on the
// layer's clock, the time formats, the sound track through the mixer, and the commands that only
// move those (PLAY, STOP, PAUSE, RESUME, SEEK, STATUS, SET, GETDEVCAPS, CUE). A device gives its
// length and rate in its own units (samples, frames) and, when it has a picture, how to show a
// position; what only one device knows goes through DeviceCommand and DeviceStatus.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/mm/mci.h"
#include "platform/mm/mixer.h"

namespace plat::mm {

class PlaybackDevice : public MciDevice {
 public:
  // `units_format` is the MCI_FORMAT_ of the device's own units, `default_format` the one a fresh
  // device answers in.
  PlaybackDevice(DWORD units_format, DWORD default_format) : units_format_(units_format), format_(default_format) {}

  MCIERROR Command(UINT msg, DWORD flags, DWORD_PTR param) final;
  uint64_t NextDue() const override;  // the end of the play
  void OnTime(uint64_t now) override;
  void Shutdown() override { StopPlay(); }

 protected:
  struct UnitsPerSecond {
    uint64_t num, den;  // samples {rate, 1}; frames {rate, scale}
  };
  virtual uint64_t Length() const = 0;  // in the device's units
  virtual UnitsPerSecond Rate() const = 0;
  virtual bool TakesFormat(DWORD format) const = 0;  // the MCI_FORMAT_ values SET accepts
  // A position in a format other than milliseconds and the device's units (the wave's bytes).
  virtual uint64_t UnitsFromOtherFormat(DWORD v) const { return v; }
  virtual DWORD OtherFormatFromUnits(uint64_t units) const { return DWORD(units); }
  virtual bool HasVideo() const { return false; }

  // PLAY's own part. CheckPlay refuses what the device cannot do; PlayFrom may move the start;
  // ChangesOutput says the new play ends differently from the running one even at the same end
  // (a pending notification is then aborted); PrepareOutput readies the picture after the
  // notification rules ran; Repeats says the play starts again at its end.
  virtual MCIERROR CheckPlay(DWORD flags) const { return 0; }
  virtual uint64_t PlayFrom(DWORD flags, uint64_t from) const { return from; }
  virtual bool ChangesOutput(DWORD flags) const { return false; }
  virtual MCIERROR PrepareOutput(DWORD flags) { return 0; }
  virtual bool Repeats(DWORD flags) const { return false; }

  // The picture, for a device that has one: a play (re)started at `from`, the clock reached a
  // position, a play stopped, a seek landed.
  virtual void StartPicture(uint64_t from) {}
  virtual void ShowPosition(uint64_t position) {}
  virtual void StopPicture() {}
  virtual void Seeked(uint64_t to) {}
  virtual void SetVideo(bool on) {}

  // Commands and STATUS items only this device knows; the rest are not supported.
  virtual MCIERROR DeviceCommand(UINT msg, DWORD flags, DWORD_PTR param) { return MCIERR_UNSUPPORTED_FUNCTION; }
  virtual MCIERROR DeviceStatus(DWORD_PTR item, DWORD_PTR* answer) const { return MCIERR_UNSUPPORTED_FUNCTION; }

  uint64_t UnitAt(uint64_t now) const;  // the position the clock has reached while playing
  uint64_t TimeOf(uint64_t unit) const; // when the running play reaches `unit`
  void Settle();                        // brings pos_ up to the clock while playing
  void StopPlay();
  bool Running() const { return mode_ == MciMode::Playing || mode_ == MciMode::Paused; }

  MciMode mode_ = MciMode::Stopped;
  uint64_t pos_ = 0, end_ = 0, from_ = 0;  // in the device's units
  uint64_t started_ = 0, start_pos_ = 0;   // the clock and position when the play (re)started
  std::shared_ptr<StereoBuffer> sound_;    // the track the mixer plays; none for a silent movie
  int voice_ = 0;
  bool audio_on_ = true;

 private:
  void StartPlay(uint64_t from, uint64_t now);
  uint64_t ToUnits(DWORD v) const;
  DWORD FromUnits(uint64_t units) const;
  MCIERROR Play(DWORD flags, MCI_PLAY_PARMS* p);
  MCIERROR Seek(DWORD flags, MCI_SEEK_PARMS* p);
  MCIERROR Status(DWORD flags, MCI_STATUS_PARMS* p);
  MCIERROR Set(DWORD flags, MCI_SET_PARMS* p);
  MCIERROR Caps(DWORD flags, MCI_GETDEVCAPS_PARMS* p) const;

  bool repeat_ = false;
  DWORD units_format_;
  DWORD format_;
};

}  // namespace plat::mm
