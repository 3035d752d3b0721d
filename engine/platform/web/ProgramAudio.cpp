#include "engine/platform/sdl/ProgramAudio.h"

#include <cstdio>
#include <string>

#include "engine/platform/sdl/SdlMixerAudioDevice.h"

namespace eng {

namespace {

AudioDevice* OpenLinkedMixer(char* error, std::size_t errorSize) {
    std::string reason;
    std::unique_ptr<SdlMixerAudioDevice> device = SdlMixerAudioDevice::Open(reason);
    if (!device && errorSize > 0) std::snprintf(error, errorSize, "%s", reason.c_str());
    return device.release();
}

} // namespace

bool ProgramAudio::WaitsForGesture() { return true; }

std::unique_ptr<AudioLoader> ProgramAudio::Start() { return std::make_unique<AudioLoader>(&OpenLinkedMixer); }

} // namespace eng
