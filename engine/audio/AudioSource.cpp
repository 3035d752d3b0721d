/*
 * Ties a component to at most one device voice. Play stores the voice handle and the other methods
 * act through it, with kNoVoice meaning there is nothing to ask the device.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"

namespace eng {

void AudioSource::Reflect(FieldVisitor& f) {
    f("clip", _clip);
    f("loop", _loop);
    f("volume", _volume);
    // Sends the field through the setter to clamp it: a volume of 1.5 becomes 1.0.
    SetVolume(_volume);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == _clip.Get()) return;
    Stop();
    _clip = clip;
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_voice != AudioDevice::kNoVoice) AudioDevice::Current().SetVolume(_voice, _volume);
}

void AudioSource::Play() {
    AudioClip* clip = _clip.Get();
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        ENG_LOG_WARN("AudioSource on '{}' is disabled or inactive and cannot play '{}'", gameObject()->Name(),
                     clip->Name());
        return;
    }
    // The old voice must end first: its handle is overwritten next, and nothing here could stop it
    // afterwards.
    Stop();
    _voice = AudioDevice::Current().Play(*clip, _loop, _volume);
}

void AudioSource::Stop() {
    if (_voice == AudioDevice::kNoVoice) return;
    AudioDevice::Current().Stop(_voice);
    _voice = AudioDevice::kNoVoice;
}

bool AudioSource::IsPlaying() const {
    // A clip can run out while its handle is still stored, so the device decides.
    return _voice != AudioDevice::kNoVoice && AudioDevice::Current().IsPlaying(_voice);
}

float AudioSource::time() const {
    return _voice == AudioDevice::kNoVoice ? 0.0f : AudioDevice::Current().PlaybackTime(_voice);
}

} // namespace eng
