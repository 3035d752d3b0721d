/*
 * Holds the installed device in a function-local static and falls back to a shared headless one,
 * built on the first call that needs it.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/HeadlessAudioDevice.h"

namespace eng {

namespace {
std::unique_ptr<AudioDevice>& Installed() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}
} // namespace

AudioDevice& AudioDevice::Current() {
    if (auto& device = Installed()) return *device;
    static HeadlessAudioDevice headless;
    return headless;
}

void AudioDevice::Install(std::unique_ptr<AudioDevice> device) { Installed() = std::move(device); }

} // namespace eng
