// The "waveaudio" MCI device: one WAV file, played through the mixer, its position kept on the
// layer's clock so that the end comes at the same virtual time whatever the backend does.
#include <algorithm>

#include "platform/kernel/winerror.h"
#include "platform/mm/mci.h"
#include "platform/mm/mixer.h"
#include "platform/mm/playback.h"
#include "platform/mm/wav.h"

namespace plat::mm {

namespace {

// Positions are samples at the file's own rate; the time format may also be bytes of the file.
class WaveDevice final : public PlaybackDevice {
 public:
  explicit WaveDevice(Pcm pcm) : PlaybackDevice(MCI_FORMAT_SAMPLES, MCI_FORMAT_MILLISECONDS), pcm_(std::move(pcm)) {
    sound_ = std::make_shared<StereoBuffer>(Resample(pcm_.samples.data(), pcm_.frames(), pcm_.channels, pcm_.rate));
  }
  ~WaveDevice() override { Shutdown(); }

  UINT DeviceType() const override { return MCI_DEVTYPE_WAVEFORM_AUDIO; }
  const char* TypeName() const override { return "waveaudio"; }

 private:
  uint64_t Length() const override { return pcm_.frames(); }
  UnitsPerSecond Rate() const override { return {uint64_t(pcm_.rate), 1}; }
  bool TakesFormat(DWORD format) const override {
    return format == MCI_FORMAT_MILLISECONDS || format == MCI_FORMAT_SAMPLES || format == MCI_FORMAT_BYTES;
  }
  uint64_t UnitsFromOtherFormat(DWORD bytes) const override {
    return MulDiv(bytes, uint64_t(pcm_.rate), std::max<uint64_t>(pcm_.avg_bytes_per_sec, 1));
  }
  DWORD OtherFormatFromUnits(uint64_t samples) const override {
    return DWORD(MulDiv(samples, pcm_.avg_bytes_per_sec, uint64_t(pcm_.rate)));
  }

  Pcm pcm_;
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
