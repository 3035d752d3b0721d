#pragma once

#include <memory>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Ref.h"
#include "engine/data/AudioClip.h"

namespace eng {

// Stands in for a sound card that is still opening, so the game need not wait for it. Until
// Attach, sounds go to a silent device that keeps their time; at Attach the loops still playing
// (the music) start on the real device and the rest end. After that everything goes to it.
class DeferredAudioDevice final : public AudioDevice {
public:
    // Once, on the game's thread.
    void Attach(std::unique_ptr<AudioDevice> device);
    bool attached() const { return _device != nullptr; }

    Voice Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    float PlaybackTime(Voice voice) const override;

private:
    // A voice given out before Attach. Its id is negative, so it never names a voice of the
    // real device, whose ids are positive.
    struct Early {
        Voice silent = kNoVoice; // before Attach
        Voice real = kNoVoice;   // after Attach, for a loop that went on
        Ref<AudioClip> clip;
        bool loop = false;
        float volume = 1.0f;
    };

    static bool IsEarly(Voice voice) { return voice < kNoVoice; }
    Early* Find(Voice voice);
    const Early* Find(Voice voice) const;

    std::unique_ptr<AudioDevice> _device;
    HeadlessAudioDevice _silent;
    std::unordered_map<Voice, Early> _early;
    Voice _nextEarly = kNoVoice;
};

} // namespace eng
