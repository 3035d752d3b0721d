#pragma once

#include <memory>

namespace eng {

class AudioClip;

// Where audio sources send their sound. The SDL backend installs the mixer; until it does (and
// in every test) a headless device plays silently but keeps the same time as a real one.
class AudioDevice {
public:
    using Voice = int;
    static constexpr Voice kNoVoice = 0;

    virtual ~AudioDevice() = default;

    // Starts `clip` from its beginning; kNoVoice when it cannot be played.
    virtual Voice Play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // Seconds into the clip (into the current pass of a loop); 0 when the voice is not playing.
    virtual float PlaybackTime(Voice voice) const = 0;

    static AudioDevice& Current();
    // Replaces the device; null puts the headless one back. Voices of the old device end.
    static void Install(std::unique_ptr<AudioDevice> device);
};

} // namespace eng
