#include "engine/platform/sdl/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/data/AudioClip.h"
#include "engine/platform/sdl/ClipCache.h"

namespace eng {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferSamples = 1024;
constexpr int kMixChannels = 16;
// Room grows when every channel sounds; past this a new sound is dropped.
constexpr int kMaxMixChannels = 256;

// The mixer is one per process.
bool deviceOpen = false;

// Shared by every device, so an id kept from a closed device never names a voice of a new one.
AudioDevice::Voice nextVoice = AudioDevice::kNoVoice;

AudioDevice::Voice NewVoice() {
    nextVoice = nextVoice == INT32_MAX ? AudioDevice::kNoVoice + 1 : nextVoice + 1;
    return nextVoice;
}

int MixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;  // NaN too
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

struct SdlMixerAudioDevice::State {
    // What a mixer channel plays; its index is the channel. A channel stays with its voice after
    // the sound ends until another voice takes it: the mixer, not this table, says it ended.
    struct Channel {
        Voice voice = kNoVoice;
        Clock::time_point start;
        double length = 0.0;
        bool loop = false;
    };
    // A voice whose clip is still decoding: it counts as playing and starts once decoded.
    struct Waiting {
        Voice voice = kNoVoice;
        std::string file;
        float length = 0.0f;
        bool loop = false;
        float volume = 1.0f;
    };

    // Sounds start from the game's thread and from the decoding worker.
    mutable std::mutex lock;
    std::vector<Channel> channels;
    std::vector<Waiting> waiting;
    int bytesPerSecond = 0;
    ClipCache clips{[this](const std::string& file, Mix_Chunk* chunk) { Decoded(file, chunk); }};

    // The channel of a voice that is still its own, or -1.
    int ChannelOf(Voice voice) const {
        if (voice == kNoVoice) return -1;
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i].voice == voice) return static_cast<int>(i);
        return -1;
    }

    // Sounds start only under the lock, so a channel found idle here stays idle until played.
    int FreeChannel() {
        for (size_t i = 0; i < channels.size(); ++i)
            if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
        const int have = static_cast<int>(channels.size());
        if (have >= kMaxMixChannels) return -1;
        channels.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(have * 2, kMaxMixChannels))));
        return static_cast<int>(channels.size()) > have ? have : -1;
    }

    double LengthOf(float clipLength, const Mix_Chunk& chunk) const {
        if (clipLength > 0.0f) return clipLength;
        return bytesPerSecond > 0 ? static_cast<double>(chunk.alen) / bytesPerSecond : 0.0;
    }

    bool Start(Voice voice, Mix_Chunk& chunk, float clipLength, bool loop, float volume) {
        const int channel = FreeChannel();
        if (channel < 0) return false;
        // The volume goes first so the sound never starts at the channel's previous loudness.
        Mix_Volume(channel, MixVolume(volume));
        if (Mix_PlayChannel(channel, &chunk, loop ? -1 : 0) < 0) return false;
        channels[static_cast<size_t>(channel)] = {voice, Clock::now(), LengthOf(clipLength, chunk), loop};
        return true;
    }

    // On the worker. A clip that cannot be played ends its waiting voices.
    void Decoded(const std::string& file, Mix_Chunk* chunk) {
        std::lock_guard<std::mutex> guard(lock);
        std::erase_if(waiting, [&](const Waiting& w) {
            if (w.file != file) return false;
            if (chunk) Start(w.voice, *chunk, w.length, w.loop, w.volume);
            return true;
        });
    }

    Waiting* WaitingOf(Voice voice) {
        if (voice == kNoVoice) return nullptr;
        auto it = std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& w) { return w.voice == voice; });
        return it == waiting.end() ? nullptr : &*it;
    }
    bool IsWaiting(Voice voice) const {
        return voice != kNoVoice &&
               std::any_of(waiting.begin(), waiting.end(), [&](const Waiting& w) { return w.voice == voice; });
    }
};

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open(std::string& error) {
    if (deviceOpen) {
        error = "the audio device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // WAV needs no decoder; OGG does. Without it OGG clips fail to load, each logged once.
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferSamples) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->channels.resize(static_cast<size_t>(Mix_AllocateChannels(kMixChannels)));
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels))
        state->bytesPerSecond = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    deviceOpen = true;
    return std::unique_ptr<SdlMixerAudioDevice>(new SdlMixerAudioDevice(std::move(state)));
}

SdlMixerAudioDevice::SdlMixerAudioDevice(std::unique_ptr<State> state) : _state(std::move(state)) {}

// The worker stops before the halt so that it starts nothing after it; halt before freeing, free
// before closing: the mixer must not read a freed chunk, and chunks belong to the open device.
SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    _state->clips.StopDecoding();
    Mix_HaltChannel(-1);
    _state->clips.Clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

AudioDevice::Voice SdlMixerAudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
    std::lock_guard<std::mutex> guard(_state->lock);
    bool decoding = false;
    Mix_Chunk* chunk = _state->clips.Get(clip, decoding);
    if (decoding) {
        const Voice voice = NewVoice();
        _state->waiting.push_back({voice, ClipCache::FileOf(clip), clip.length(), loop, volume});
        return voice;
    }
    if (!chunk) return kNoVoice;
    const Voice voice = NewVoice();
    if (!_state->Start(voice, *chunk, clip.length(), loop, volume)) return kNoVoice;
    return voice;
}

void SdlMixerAudioDevice::Stop(Voice voice) {
    std::lock_guard<std::mutex> guard(_state->lock);
    std::erase_if(_state->waiting, [&](const State::Waiting& w) { return w.voice == voice; });
    const int channel = _state->ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _state->channels[static_cast<size_t>(channel)].voice = kNoVoice;
}

bool SdlMixerAudioDevice::IsPlaying(Voice voice) const {
    std::lock_guard<std::mutex> guard(_state->lock);
    if (_state->IsWaiting(voice)) return true;
    const int channel = _state->ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel);
}

void SdlMixerAudioDevice::SetVolume(Voice voice, float volume) {
    std::lock_guard<std::mutex> guard(_state->lock);
    if (State::Waiting* w = _state->WaitingOf(voice)) w->volume = volume;
    const int channel = _state->ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

// Wall-clock time, as the card plays in real time whatever the game's time scale.
float SdlMixerAudioDevice::PlaybackTime(Voice voice) const {
    std::lock_guard<std::mutex> guard(_state->lock);
    const int channel = _state->ChannelOf(voice);
    if (channel < 0 || !Mix_Playing(channel)) return 0.0f;
    const State::Channel& c = _state->channels[static_cast<size_t>(channel)];
    const double elapsed = std::chrono::duration<double>(Clock::now() - c.start).count();
    if (c.length <= 0.0) return static_cast<float>(elapsed);
    return static_cast<float>(c.loop ? std::fmod(elapsed, c.length) : std::min(elapsed, c.length));
}

} // namespace eng
