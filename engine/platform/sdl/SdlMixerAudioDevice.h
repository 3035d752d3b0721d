#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace eng {

// The sound card through SDL_mixer: one mixer channel per effect voice. Music (any clip that is
// not a WAV) streams from its file through the mixer's one music stream, so a new track ends the
// one before it. Used from one thread at a time.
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
