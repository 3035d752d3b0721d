#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace eng {

// The sound card through SDL_mixer: one mixer channel per voice. A voice whose clip is still
// decoding (music, see ClipCache) counts as playing and sounds as soon as it has decoded.
class SdlMixerAudioDevice final : public AudioDevice {
public:
    // Null with the reason in `error` when there is no audio device; the caller keeps the
    // headless one.
    static std::unique_ptr<SdlMixerAudioDevice> Open(std::string& error);
    ~SdlMixerAudioDevice() override;

    SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
    SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

    Voice Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    float PlaybackTime(Voice voice) const override;

private:
    struct State;
    explicit SdlMixerAudioDevice(std::unique_ptr<State> state);

    std::unique_ptr<State> _state;
};

} // namespace eng
