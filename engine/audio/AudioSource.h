#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/AudioClip.h"

namespace eng {

// Plays one clip at a time through the current audio device. Disabling or destroying the
// source silences it.
class AudioSource : public Component {
    ENG_COMPONENT(AudioSource)

public:
    void Reflect(FieldVisitor& f) override;
    void OnDisable() override;

    AudioClip* clip() const { return _clip.Get(); }
    // A different clip stops what plays; the new one starts with the next Play.
    void SetClip(AudioClip* clip);
    bool loop() const { return _loop; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { _loop = loop; }
    float volume() const { return _volume; }
    // Clamped to 0..1; applies to what plays now.
    void SetVolume(float volume);

    // From the beginning, also when it already plays. Nothing without a clip; a disabled or
    // inactive source logs a warning instead.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip; 0 when not playing.
    float time() const;

private:
    Ref<AudioClip> _clip;
    bool _loop = false;
    float _volume = 1.0f;
    AudioDevice::Voice _voice = AudioDevice::kNoVoice;
};

} // namespace eng
