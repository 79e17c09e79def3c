// The commands the playing MCI devices share, written once: the play on the layer's clock and its
// sound voice, pause and resume, seek, the status items, the time formats and the ON/OFF rule.
#include "platform/mm/playback.h"

#include <algorithm>
#include <limits>

namespace plat::mm {

namespace {
}

// Carries out the commands of one playing device and keeps its position by the clock, not by the
// sound. While playing, the position follows from started_, start_pos_ and Rate(); pos_ is only
// brought up to date by Settle or OnTime, so code that reads it or leaves the playing state
// settles first. Play checks the request and sets the range, StartPlay starts the clock, voice and
// picture, and NextDue and OnTime bring the end or a repeat. The derived device supplies length,
// rate, formats and picture.
MCIERROR PlaybackDevice::Command(UINT msg, DWORD flags, DWORD_PTR param) {
  switch (msg) {
    case MCI_PLAY:
      return Play(flags, reinterpret_cast<MCI_PLAY_PARMS*>(param));
    case MCI_STOP:
      Settle();
      StopPlay();
      return 0;
    case MCI_PAUSE:
      if (mode_ == MciMode::Playing) {
        // Must come before the mode changes, because Settle does nothing unless the mode is
        // Playing.
        Settle();
        mode_ = MciMode::Paused;
        if (voice_) PauseVoice(voice_, true);
      }
      return 0;
    case MCI_RESUME:
      if (mode_ == MciMode::Paused) {
        // The clock starts afresh from the held position, so paused time does not count: paused at
        // unit 500 and resumed 3 seconds later, play goes on from 500 and the end moves back by as
        // much.
        started_ = Now();
        start_pos_ = pos_;
        mode_ = MciMode::Playing;
        if (voice_) PauseVoice(voice_, false);
      }
      return 0;
    case MCI_SEEK:
      return Seek(flags, reinterpret_cast<MCI_SEEK_PARMS*>(param));
    case MCI_STATUS:
      return Status(flags, reinterpret_cast<MCI_STATUS_PARMS*>(param));
    case MCI_SET:
      return Set(flags, reinterpret_cast<MCI_SET_PARMS*>(param));
    case MCI_GETDEVCAPS:
      return Caps(flags, reinterpret_cast<MCI_GETDEVCAPS_PARMS*>(param));
    case MCI_CUE:
      return 0;
    default:
      return DeviceCommand(msg, flags, param);
  }
}

uint64_t PlaybackDevice::NextDue() const { return mode_ == MciMode::Playing ? TimeOf(end_) : kNever; }

void PlaybackDevice::OnTime(uint64_t now) {
  if (mode_ != MciMode::Playing) return;
  const uint64_t at = UnitAt(now);
  if (at < end_) {
    pos_ = at;
    ShowPosition(at);
    return;
  }
  // end_ is exclusive, so the last position to show is the one before it. The test keeps an end of
  // 0 from wrapping around.
  if (end_ > 0) ShowPosition(end_ - 1);
  pos_ = end_;
  // An empty range must not repeat: it would be due again the moment it started.
  if (repeat_ && end_ > from_) {
    StartPlay(from_, Now());
    return;
  }
  StopPlay();
  PlayEnded();
}

// The rate is num units per den seconds and the clock is in milliseconds: at 22050/1, 500 ms after
// a start at 0 gives 11025. now must not be earlier than started_, and the result may lie past
// end_; callers deal with that.
uint64_t PlaybackDevice::UnitAt(uint64_t now) const {
  const UnitsPerSecond r = Rate();
  return start_pos_ + MulDiv(now - started_, r.num, r.den * 1000);
}

// The inverse of UnitAt, rounded up so that the unit has been reached when the time comes: unit 1
// at 44100 per second is due after 1 ms, not 0. A unit before the start gives started_ itself.
uint64_t PlaybackDevice::TimeOf(uint64_t unit) const {
  const UnitsPerSecond r = Rate();
  return started_ + MulDivUp(unit - std::min(unit, start_pos_), r.den * 1000, r.num);
}

void PlaybackDevice::Settle() {
  // The clock may have passed the end before OnTime runs, hence the limit.
  if (mode_ == MciMode::Playing) pos_ = std::min(end_, UnitAt(Now()));
}

// pos_ is left alone, so a caller that wants the current place must settle first. A voice_ of 0
// means no voice; the mixer numbers its voices from 1.
void PlaybackDevice::StopPlay() {
  if (voice_) StopVoice(voice_);
  voice_ = 0;
  if (Running()) mode_ = MciMode::Stopped;
  StopPicture();
}

// end_ must be set before this call, since the voice's last frame is worked out from it. Also used
// for repeats, so an old voice is stopped first.
void PlaybackDevice::StartPlay(uint64_t from, uint64_t now) {
  if (voice_) StopVoice(voice_);
  voice_ = 0;
  pos_ = from;
  start_pos_ = from;
  started_ = now;
  mode_ = MciMode::Playing;
  if (sound_) {
    // The mixer's positions are at its own rate.
    const UnitsPerSecond r = Rate();
    // Unit 11025 at 22050 per second is mixer frame 22050 at 44100.
    const size_t mix_from = size_t(MulDiv(from, r.den * kMixRate, r.num));
    const size_t mix_to = size_t(MulDiv(end_, r.den * kMixRate, r.num));
    voice_ = StartVoice(sound_, mix_from, mix_to);
    // A new voice starts unmuted, so the remembered audio setting has to be applied each time.
    MuteVoice(voice_, !audio_on_);
  }
  StartPicture(from);
}

// Milliseconds are converted by the rate: 250 ms at 8000 units per second is 2000. Only a format
// that is neither the device's own unit nor milliseconds goes to the derived class.
uint64_t PlaybackDevice::ToUnits(DWORD v) const {
  if (format_ == units_format_) return v;
  if (format_ != MCI_FORMAT_MILLISECONDS) return UnitsFromOtherFormat(v);
  const UnitsPerSecond r = Rate();
  return MulDiv(v, r.num, r.den * 1000);
}

DWORD PlaybackDevice::FromUnits(uint64_t units) const {
  if (format_ == units_format_) return DWORD(units);
  if (format_ != MCI_FORMAT_MILLISECONDS) return OtherFormatFromUnits(units);
  const UnitsPerSecond r = Rate();
  return DWORD(MulDiv(units, r.den * 1000, r.num));
}

MCIERROR PlaybackDevice::Play(DWORD flags, MCI_PLAY_PARMS* p) {
  if ((flags & (MCI_FROM | MCI_TO | MCI_NOTIFY)) && !p) return MCIERR_NULL_PARAMETER_BLOCK;
  if (MCIERROR e = CheckPlay(flags)) return e;
  // Without MCI_FROM a play goes on from pos_, which must therefore be current.
  Settle();
  const uint64_t length = Length();
  uint64_t from = (flags & MCI_FROM) ? ToUnits(p->dwFrom) : pos_;
  const uint64_t to = (flags & MCI_TO) ? ToUnits(p->dwTo) : length;
  if (from > length || to > length || from > to) return MCIERR_OUTOFRANGE;
  from = PlayFrom(flags, from);
  // A second play to the same end with the same output keeps the waiting notification; a new end
  // or output aborts it. This has to compare with the old end_, so it stands before the assignment
  // below.
  if (Running() && HasPending() && (to != end_ || ChangesOutput(flags))) AbortPending();
  if (flags & MCI_NOTIFY) SetPending(reinterpret_cast<HWND>(p->dwCallback));
  if (MCIERROR e = PrepareOutput(flags)) return e;
  end_ = to;
  from_ = from;
  repeat_ = Repeats(flags);
  StartPlay(from, Now());
  if (from >= to) OnTime(Now());  // nothing to play: it ends at once
  return 0;
}

MCIERROR PlaybackDevice::Seek(DWORD flags, MCI_SEEK_PARMS* p) {
  uint64_t to;
  if (flags & MCI_SEEK_TO_START) {
    to = 0;
  } else if (flags & MCI_SEEK_TO_END) {
    to = Length();
  } else if (flags & MCI_TO) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    to = ToUnits(p->dwTo);
    // Tested before StopPlay, so a refused seek leaves a running play undisturbed. The length
    // itself is a valid target.
    if (to > Length()) return MCIERR_OUTOFRANGE;
  } else {
    return MCIERR_MISSING_PARAMETER;
  }
  StopPlay();
  pos_ = to;
  Seeked(to);
  return 0;
}

MCIERROR PlaybackDevice::Status(DWORD flags, MCI_STATUS_PARMS* p) {
  if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
  if (!(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
  Settle();
  switch (p->dwItem) {
    case MCI_STATUS_LENGTH:
      p->dwReturn = FromUnits(Length());
      return 0;
    case MCI_STATUS_POSITION:
      p->dwReturn = (flags & MCI_STATUS_START) ? 0 : FromUnits(pos_);
      return 0;
    case MCI_STATUS_MODE:
      // Only three modes are reported: whatever is neither playing nor paused counts as stopped.
      p->dwReturn = mode_ == MciMode::Playing ? MCI_MODE_PLAY : mode_ == MciMode::Paused ? MCI_MODE_PAUSE : MCI_MODE_STOP;
      return 0;
    case MCI_STATUS_READY:
    case MCI_STATUS_MEDIA_PRESENT:
      p->dwReturn = TRUE;
      return 0;
    case MCI_STATUS_TIME_FORMAT:
      p->dwReturn = format_;
      return 0;
    case MCI_STATUS_NUMBER_OF_TRACKS:
    case MCI_STATUS_CURRENT_TRACK:
      p->dwReturn = 1;
      return 0;
    default:
      return DeviceStatus(p->dwItem, &p->dwReturn);
  }
}

MCIERROR PlaybackDevice::Set(DWORD flags, MCI_SET_PARMS* p) {
  if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
  if (flags & MCI_SET_TIME_FORMAT) {
    if (!TakesFormat(p->dwTimeFormat)) return MCIERR_BAD_TIME_FORMAT;
    // Positions are kept in the device's own units, so a new format changes how numbers are read
    // and answered, not where the play stands.
    format_ = p->dwTimeFormat;
  }
  if ((flags & MCI_SET_VIDEO) && !HasVideo()) return MCIERR_UNSUPPORTED_FUNCTION;
  if (flags & (MCI_SET_AUDIO | MCI_SET_VIDEO)) {
    // ON and OFF are separate bits: both given, or neither, leaves the request unclear.
    const bool on = (flags & MCI_SET_ON) != 0, off = (flags & MCI_SET_OFF) != 0;
    if (on == off) return MCIERR_MISSING_PARAMETER;
    if (flags & MCI_SET_AUDIO) {
      // Remembered as well as applied, so that voices started later follow it.
      audio_on_ = on;
      if (voice_) MuteVoice(voice_, !on);
    }
    if (flags & MCI_SET_VIDEO) SetVideo(on);
  }
  if (flags & (MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED)) return MCIERR_UNSUPPORTED_FUNCTION;
  return 0;
}

MCIERROR PlaybackDevice::Caps(DWORD flags, MCI_GETDEVCAPS_PARMS* p) const {
  if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
  if (!(flags & MCI_GETDEVCAPS_ITEM)) return MCIERR_MISSING_PARAMETER;
  switch (p->dwItem) {
    case MCI_GETDEVCAPS_DEVICE_TYPE:
      p->dwReturn = DeviceType();
      return 0;
    case MCI_GETDEVCAPS_HAS_AUDIO:
      p->dwReturn = sound_ != nullptr;
      return 0;
    case MCI_GETDEVCAPS_HAS_VIDEO:
      p->dwReturn = HasVideo();
      return 0;
    case MCI_GETDEVCAPS_CAN_PLAY:
    case MCI_GETDEVCAPS_USES_FILES:
      p->dwReturn = TRUE;
      return 0;
    case MCI_GETDEVCAPS_CAN_RECORD:
    case MCI_GETDEVCAPS_CAN_EJECT:
    case MCI_GETDEVCAPS_CAN_SAVE:
    case MCI_GETDEVCAPS_COMPOUND_DEVICE:
      p->dwReturn = FALSE;
      return 0;
    default:
      return MCIERR_UNSUPPORTED_FUNCTION;  // an item neither device knows
  }
}

}  // namespace plat::mm
