#pragma once

#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace eng {

// Plays nothing, but a voice counts as playing for its clip's length in game time (a loop until
// it is stopped), so the game's rules about busy players hold without a sound card. A clip whose
// file is missing does not play, as on a real device.
class HeadlessAudioDevice final : public AudioDevice {
public:
    Voice Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    float PlaybackTime(Voice voice) const override;

private:
    struct VoiceState {
        double start;
        float length;
        bool loop;
    };
    static bool Playing(const VoiceState& voice);
    static double Elapsed(const VoiceState& voice);

    std::unordered_map<Voice, VoiceState> _voices;
    Voice _next = kNoVoice;
};

} // namespace eng
