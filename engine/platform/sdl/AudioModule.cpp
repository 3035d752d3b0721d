// The entry point of the audio module (tumbledown_audio), which AudioLoader loads. The engine's
// own functions it calls come from the program that loads it.
#include <cstdio>
#include <string>
#include <type_traits>

#include "engine/platform/sdl/AudioLoader.h"
#include "engine/platform/sdl/SdlMixerAudioDevice.h"

extern "C" __attribute__((visibility("default"))) eng::AudioDevice* TumbledownOpenAudio(char* error,
                                                                                        std::size_t errorSize) {
    std::string reason;
    std::unique_ptr<eng::SdlMixerAudioDevice> device = eng::SdlMixerAudioDevice::Open(reason);
    if (!device && errorSize > 0) std::snprintf(error, errorSize, "%s", reason.c_str());
    return device.release();
}

static_assert(std::is_same_v<decltype(&TumbledownOpenAudio), eng::AudioLoader::OpenFunction>);
