/*
 * Works out what would be playing from the game clock alone. Play stores a start time, a length
 * and the loop flag, and the queries compare these with the time at the moment of the call.
 * Nothing runs per frame, so a finished voice stays in the table until a later Play or its Stop.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Time.h"
#include "engine/data/AudioClip.h"

namespace eng {

AudioDevice::Voice HeadlessAudioDevice::Play(const AudioClip& clip, bool loop, float /*volume*/) {
    if (clip.missing()) return kNoVoice;
    // Finished voices are only dropped here, so the table stays as small as what plays.
    std::erase_if(_voices, [](const auto& entry) { return !Playing(entry.second); });
    do {
        _next = _next == INT32_MAX ? kNoVoice + 1 : _next + 1;
    } while (_voices.contains(_next));
    _voices[_next] = {Time::timeAsDouble(), clip.length(), loop};
    return _next;
}

void HeadlessAudioDevice::Stop(Voice voice) { _voices.erase(voice); }

bool HeadlessAudioDevice::IsPlaying(Voice voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && Playing(it->second);
}

// Silence has no loudness to change.
void HeadlessAudioDevice::SetVolume(Voice /*voice*/, float /*volume*/) {}

float HeadlessAudioDevice::PlaybackTime(Voice voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end() || !Playing(it->second)) return 0.0f;
    const double elapsed = Elapsed(it->second);
    // A 2 second loop asked 5 seconds after its start gives 1. A loop of length 0 has no remainder
    // to take and reports the elapsed time.
    if (it->second.loop && it->second.length > 0.0f) return static_cast<float>(std::fmod(elapsed, it->second.length));
    return static_cast<float>(elapsed);
}

bool HeadlessAudioDevice::Playing(const VoiceState& voice) { return voice.loop || Elapsed(voice) < voice.length; }

double HeadlessAudioDevice::Elapsed(const VoiceState& voice) { return Time::timeAsDouble() - voice.start; }

} // namespace eng
