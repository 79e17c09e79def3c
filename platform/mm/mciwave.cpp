// The "waveaudio" MCI device: one WAV file, played through the mixer, its position kept on the
// layer's clock so that the end comes at the same virtual time whatever the backend does.
#include <algorithm>
#include <limits>

#include "platform/kernel/winerror.h"
#include "platform/mm/mci.h"
#include "platform/mm/mixer.h"
#include "platform/mm/wav.h"

namespace plat::mm {

namespace {

constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

class WaveDevice final : public MciDevice {
 public:
  explicit WaveDevice(Pcm pcm) : pcm_(std::move(pcm)) {
    mixed_ = std::make_shared<StereoBuffer>(Resample(pcm_.samples.data(), pcm_.frames(), pcm_.channels, pcm_.rate));
  }
  ~WaveDevice() override { Shutdown(); }

  UINT DeviceType() const override { return MCI_DEVTYPE_WAVEFORM_AUDIO; }
  const char* TypeName() const override { return "waveaudio"; }
  void Shutdown() override { StopPlay(); }

  uint64_t NextDue() const override { return mode_ == MciMode::Playing ? due_ : kNever; }
  void OnTime(uint64_t now) override {
    if (mode_ != MciMode::Playing || now < due_) return;
    pos_ = end_;
    StopPlay();
    PlayEnded();
  }

  MCIERROR Command(UINT msg, DWORD flags, DWORD_PTR param) override {
    switch (msg) {
      case MCI_PLAY:
        return Play(flags, reinterpret_cast<MCI_PLAY_PARMS*>(param));
      case MCI_STOP:
        Settle();
        StopPlay();
        return 0;
      case MCI_PAUSE:
        if (mode_ == MciMode::Playing) {
          Settle();
          mode_ = MciMode::Paused;
          PauseVoice(voice_, true);
        }
        return 0;
      case MCI_RESUME:
        if (mode_ == MciMode::Paused) {
          started_ = Now();
          start_pos_ = pos_;
          due_ = started_ + MulDivUp(end_ - pos_, 1000, uint64_t(pcm_.rate));
          mode_ = MciMode::Playing;
          PauseVoice(voice_, false);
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
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
  }

 private:
  uint64_t Length() const { return pcm_.frames(); }

  // Samples ↔ the time format.
  uint64_t ToSamples(DWORD v) const {
    switch (format_) {
      case MCI_FORMAT_SAMPLES:
        return v;
      case MCI_FORMAT_BYTES:
        return MulDiv(v, uint64_t(pcm_.rate), std::max<uint64_t>(pcm_.avg_bytes_per_sec, 1));
      default:
        return MulDiv(v, uint64_t(pcm_.rate), 1000);
    }
  }
  DWORD FromSamples(uint64_t s) const {
    switch (format_) {
      case MCI_FORMAT_SAMPLES:
        return DWORD(s);
      case MCI_FORMAT_BYTES:
        return DWORD(MulDiv(s, pcm_.avg_bytes_per_sec, uint64_t(pcm_.rate)));
      default:
        return DWORD(MulDiv(s, 1000, uint64_t(pcm_.rate)));
    }
  }

  // Brings pos_ up to the clock while playing.
  void Settle() {
    if (mode_ != MciMode::Playing) return;
    uint64_t elapsed = Now() - started_;
    pos_ = std::min(end_, start_pos_ + MulDiv(elapsed, uint64_t(pcm_.rate), 1000));
  }

  void StopPlay() {
    if (voice_) StopVoice(voice_);
    voice_ = 0;
    mode_ = MciMode::Stopped;
  }

  MCIERROR Play(DWORD flags, MCI_PLAY_PARMS* p) {
    if ((flags & (MCI_FROM | MCI_TO | MCI_NOTIFY)) && !p) return MCIERR_NULL_PARAMETER_BLOCK;
    Settle();
    uint64_t from = (flags & MCI_FROM) ? ToSamples(p->dwFrom) : pos_;
    uint64_t to = (flags & MCI_TO) ? ToSamples(p->dwTo) : Length();
    if (from > Length() || to > Length()) return MCIERR_OUTOFRANGE;
    if (from > to) return MCIERR_OUTOFRANGE;  // no reverse play for sound
    bool running = mode_ == MciMode::Playing || mode_ == MciMode::Paused;
    if (running && HasPending() && to != end_) AbortPending();
    if (flags & MCI_NOTIFY) SetPending(reinterpret_cast<HWND>(p->dwCallback));

    StopPlay();
    pos_ = from;
    end_ = to;
    started_ = Now();
    start_pos_ = from;
    due_ = started_ + MulDivUp(to - from, 1000, uint64_t(pcm_.rate));
    size_t mix_from = size_t(MulDiv(from, kMixRate, uint64_t(pcm_.rate)));
    size_t mix_to = size_t(MulDiv(to, kMixRate, uint64_t(pcm_.rate)));
    voice_ = StartVoice(mixed_, mix_from, mix_to);
    MuteVoice(voice_, muted_);
    mode_ = MciMode::Playing;
    if (due_ <= Now()) OnTime(Now());  // nothing to play: ends at once
    return 0;
  }

  MCIERROR Seek(DWORD flags, MCI_SEEK_PARMS* p) {
    uint64_t to;
    if (flags & MCI_SEEK_TO_START)
      to = 0;
    else if (flags & MCI_SEEK_TO_END)
      to = Length();
    else if (flags & MCI_TO) {
      if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
      to = ToSamples(p->dwTo);
      if (to > Length()) return MCIERR_OUTOFRANGE;
    } else {
      return MCIERR_MISSING_PARAMETER;
    }
    StopPlay();
    pos_ = to;
    return 0;
  }

  MCIERROR Status(DWORD flags, MCI_STATUS_PARMS* p) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    if (!(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
    Settle();
    switch (p->dwItem) {
      case MCI_STATUS_LENGTH:
        p->dwReturn = FromSamples(Length());
        return 0;
      case MCI_STATUS_POSITION:
        p->dwReturn = (flags & MCI_STATUS_START) ? 0 : FromSamples(pos_);
        return 0;
      case MCI_STATUS_MODE:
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
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
  }

  MCIERROR Set(DWORD flags, MCI_SET_PARMS* p) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    if (flags & MCI_SET_TIME_FORMAT) {
      if (p->dwTimeFormat != MCI_FORMAT_MILLISECONDS && p->dwTimeFormat != MCI_FORMAT_SAMPLES &&
          p->dwTimeFormat != MCI_FORMAT_BYTES)
        return MCIERR_BAD_TIME_FORMAT;
      format_ = p->dwTimeFormat;
    }
    if (flags & MCI_SET_AUDIO) {
      if ((flags & MCI_SET_ON) == (flags & MCI_SET_OFF)) return MCIERR_MISSING_PARAMETER;
      muted_ = (flags & MCI_SET_OFF) != 0;
      if (voice_) MuteVoice(voice_, muted_);
    }
    if (flags & (MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED | MCI_SET_VIDEO)) return MCIERR_UNSUPPORTED_FUNCTION;
    return 0;
  }

  MCIERROR Caps(DWORD flags, MCI_GETDEVCAPS_PARMS* p) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    if (!(flags & MCI_GETDEVCAPS_ITEM)) return MCIERR_MISSING_PARAMETER;
    switch (p->dwItem) {
      case MCI_GETDEVCAPS_DEVICE_TYPE:
        p->dwReturn = MCI_DEVTYPE_WAVEFORM_AUDIO;
        return 0;
      case MCI_GETDEVCAPS_HAS_AUDIO:
      case MCI_GETDEVCAPS_CAN_PLAY:
      case MCI_GETDEVCAPS_USES_FILES:
        p->dwReturn = TRUE;
        return 0;
      case MCI_GETDEVCAPS_HAS_VIDEO:
      case MCI_GETDEVCAPS_CAN_RECORD:
      case MCI_GETDEVCAPS_CAN_EJECT:
      case MCI_GETDEVCAPS_CAN_SAVE:
      case MCI_GETDEVCAPS_COMPOUND_DEVICE:
        p->dwReturn = FALSE;
        return 0;
      default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
  }

  Pcm pcm_;
  std::shared_ptr<StereoBuffer> mixed_;
  MciMode mode_ = MciMode::Stopped;
  DWORD format_ = MCI_FORMAT_MILLISECONDS;
  uint64_t pos_ = 0, end_ = 0;         // samples at the file's rate
  uint64_t started_ = 0, start_pos_ = 0;  // clock and position when the play (re)started
  uint64_t due_ = 0;
  int voice_ = 0;
  bool muted_ = false;
};

}  // namespace

MCIERROR OpenWaveDevice(const std::string& host_path, DWORD flags, DWORD_PTR open_params,
                        std::unique_ptr<MciDevice>& out) {
  Pcm pcm;
  if (MCIERROR e = plat::kernel::MciErrorOf(LoadWav(host_path, pcm))) return e;
  if (pcm.rate <= 0) return MCIERR_INVALID_FILE;
  out = std::make_unique<WaveDevice>(std::move(pcm));
  return 0;
}

}  // namespace plat::mm
