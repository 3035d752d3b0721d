#include "engine/audio/DeferredAudioDevice.h"

#include <climits>
#include <iterator>

namespace eng {

void DeferredAudioDevice::Attach(std::unique_ptr<AudioDevice> device) {
    if (!device || _device) return;
    _device = std::move(device);
    for (auto it = _early.begin(); it != _early.end();) {
        Early& early = it->second;
        AudioClip* clip = early.clip.Get();
        if (early.loop && clip && _silent.IsPlaying(early.silent))
            early.real = _device->Play(*clip, true, early.volume);
        // A one-shot, a stopped loop or a loop the real device refused still has kNoVoice here and
        // is erased. Its id then finds nothing, so IsPlaying gives false and Stop does nothing.
        it = early.real == kNoVoice ? _early.erase(it) : std::next(it);
    }
}

DeferredAudioDevice::Early* DeferredAudioDevice::Find(Voice voice) {
    auto it = _early.find(voice);
    return it == _early.end() ? nullptr : &it->second;
}

const DeferredAudioDevice::Early* DeferredAudioDevice::Find(Voice voice) const {
    auto it = _early.find(voice);
    return it == _early.end() ? nullptr : &it->second;
}

AudioDevice::Voice DeferredAudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
    if (_device) return _device->Play(clip, loop, volume);
    const Voice silent = _silent.Play(clip, loop, volume);
    if (silent == kNoVoice) return kNoVoice;
    // Sounds that have ended are dropped here, so the table stays as small as what plays.
    std::erase_if(_early, [this](const auto& entry) { return !_silent.IsPlaying(entry.second.silent); });
    do {
        // Ids count down from kNoVoice - 1 and start again there after INT_MIN, which avoids
        // signed overflow. The loop passes over ids still in the table.
        _nextEarly = _nextEarly == INT_MIN ? kNoVoice - 1 : _nextEarly - 1;
    } while (_early.contains(_nextEarly));
    _early[_nextEarly] = {silent, kNoVoice, const_cast<AudioClip*>(&clip), loop, volume};
    return _nextEarly;
}

void DeferredAudioDevice::Stop(Voice voice) {
    if (!IsEarly(voice)) {
        if (_device) _device->Stop(voice);
        return;
    }
    auto it = _early.find(voice);
    if (it == _early.end()) return;
    if (_device)
        _device->Stop(it->second.real);
    else
        _silent.Stop(it->second.silent);
    _early.erase(it);
}

bool DeferredAudioDevice::IsPlaying(Voice voice) const {
    if (!IsEarly(voice)) return _device && _device->IsPlaying(voice);
    const Early* early = Find(voice);
    if (!early) return false;
    return _device ? _device->IsPlaying(early->real) : _silent.IsPlaying(early->silent);
}

void DeferredAudioDevice::SetVolume(Voice voice, float volume) {
    if (!IsEarly(voice)) {
        if (_device) _device->SetVolume(voice, volume);
        return;
    }
    Early* early = Find(voice);
    if (!early) return;
    // The silent device ignores loudness, so before Attach the value is only kept here, for Attach
    // to start the loop with.
    early->volume = volume;
    if (_device) _device->SetVolume(early->real, volume);
}

float DeferredAudioDevice::PlaybackTime(Voice voice) const {
    if (!IsEarly(voice)) return _device ? _device->PlaybackTime(voice) : 0.0f;
    const Early* early = Find(voice);
    if (!early) return 0.0f;
    return _device ? _device->PlaybackTime(early->real) : _silent.PlaybackTime(early->silent);
}

} // namespace eng
