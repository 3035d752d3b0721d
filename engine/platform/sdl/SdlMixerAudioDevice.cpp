#include "engine/platform/sdl/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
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
    if (!(volume > 0.0f)) return 0; // NaN too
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
    // The music stream. The last track stays open, so playing it again costs no new open.
    struct Music {
        Voice voice = kNoVoice;
        std::string file;
        Mix_Music* stream = nullptr;
        Clock::time_point start;
        double length = 0.0;
        bool loop = false;
    };

    std::vector<Channel> channels;
    Music music;
    // Music files that would not open: logged once, silent after that.
    std::unordered_set<std::string> brokenMusic;
    int bytesPerSecond = 0;
    ClipCache clips;

    // The channel of a voice that is still its own, or -1.
    int ChannelOf(Voice voice) const {
        if (voice == kNoVoice) return -1;
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i].voice == voice) return static_cast<int>(i);
        return -1;
    }

    bool IsMusic(Voice voice) const { return voice != kNoVoice && voice == music.voice; }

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

    Voice PlayEffect(const AudioClip& clip, bool loop, float volume) {
        Mix_Chunk* chunk = clips.Get(clip);
        if (!chunk) return kNoVoice;
        const int channel = FreeChannel();
        if (channel < 0) return kNoVoice;
        // The volume goes first so the sound never starts at the channel's previous loudness.
        Mix_Volume(channel, MixVolume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return kNoVoice;
        const Voice voice = NewVoice();
        channels[static_cast<size_t>(channel)] = {voice, Clock::now(), LengthOf(clip.length(), *chunk), loop};
        return voice;
    }

    void CloseMusic() {
        music.voice = kNoVoice;
        if (!music.stream) return;
        Mix_FreeMusic(music.stream); // halts it too
        music.stream = nullptr;
        music.file.clear();
    }

    Voice PlayMusic(const AudioClip& clip, const std::string& file, bool loop, float volume) {
        if (music.stream && music.file != file) CloseMusic();
        if (!music.stream) {
            if (brokenMusic.contains(file)) return kNoVoice;
            music.stream = Mix_LoadMUS(file.c_str());
            if (!music.stream) {
                ENG_LOG_WARN("sound '{}' cannot be played ({}): {}", clip.Name(), file, Mix_GetError());
                brokenMusic.insert(file);
                return kNoVoice;
            }
            music.file = file;
            const double duration = Mix_MusicDuration(music.stream);
            music.length = clip.length() > 0.0f ? clip.length() : std::max(duration, 0.0);
        }
        music.voice = kNoVoice;
        // The volume goes first, as for a channel.
        Mix_VolumeMusic(MixVolume(volume));
        if (Mix_PlayMusic(music.stream, loop ? -1 : 0) != 0) return kNoVoice;
        music.voice = NewVoice();
        music.start = Clock::now();
        music.loop = loop;
        return music.voice;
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

// Halt before freeing, free before closing: the mixer must not read a freed chunk or stream, and
// both belong to the open device.
SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    Mix_HaltChannel(-1);
    _state->CloseMusic();
    _state->clips.Clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

AudioDevice::Voice SdlMixerAudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
    const std::string file = ClipCache::FileOf(clip);
    // Effects are short WAVs that must sound on the frame that plays them; anything else is a
    // track, streamed rather than decoded whole.
    if (clip.missing() || std::string_view(file).ends_with(".wav")) return _state->PlayEffect(clip, loop, volume);
    return _state->PlayMusic(clip, file, loop, volume);
}

void SdlMixerAudioDevice::Stop(Voice voice) {
    if (_state->IsMusic(voice)) {
        Mix_HaltMusic();
        _state->music.voice = kNoVoice;
        return;
    }
    const int channel = _state->ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _state->channels[static_cast<size_t>(channel)].voice = kNoVoice;
}

bool SdlMixerAudioDevice::IsPlaying(Voice voice) const {
    if (_state->IsMusic(voice)) return Mix_PlayingMusic() != 0;
    const int channel = _state->ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel);
}

void SdlMixerAudioDevice::SetVolume(Voice voice, float volume) {
    if (_state->IsMusic(voice)) {
        Mix_VolumeMusic(MixVolume(volume));
        return;
    }
    const int channel = _state->ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

namespace {

double Elapsed(Clock::time_point start, double length, bool loop) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (length <= 0.0) return elapsed;
    return loop ? std::fmod(elapsed, length) : std::min(elapsed, length);
}

} // namespace

// Wall-clock time, as the card plays in real time whatever the game's time scale.
float SdlMixerAudioDevice::PlaybackTime(Voice voice) const {
    if (_state->IsMusic(voice)) {
        if (!Mix_PlayingMusic()) return 0.0f;
        const State::Music& m = _state->music;
        return static_cast<float>(Elapsed(m.start, m.length, m.loop));
    }
    const int channel = _state->ChannelOf(voice);
    if (channel < 0 || !Mix_Playing(channel)) return 0.0f;
    const State::Channel& c = _state->channels[static_cast<size_t>(channel)];
    return static_cast<float>(Elapsed(c.start, c.length, c.loop));
}

} // namespace eng
