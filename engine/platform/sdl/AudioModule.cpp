// The entry point of the audio module (tumbledown_audio), which AudioLoader loads. The engine's
// own functions it calls come from the program that loads it.
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/platform/sdl/AudioLoader.h"
#include "engine/platform/sdl/SdlMixerAudioDevice.h"

namespace {

// ALSA's own complaints (no card, no default device) go to the log at debug level rather than to
// the terminal: the game says in one line of its own that it has no sound.
void AlsaLine(const char* file, int line, const char* function, int, const char* format, ...) {
    if (!eng::Log::Enabled(eng::LogLevel::Debug)) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ENG_LOG_DEBUG("ALSA: {} ({}:{} {})", text, file ? file : "?", line, function ? function : "?");
}

// SDL loads ALSA by itself when it looks for a card; the same library is loaded here first, so
// the handler is in place by then. It stays loaded, as SDL's copy is this one.
void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&AlsaLine);
}

} // namespace

extern "C" __attribute__((visibility("default"))) eng::AudioDevice* TumbledownOpenAudio(char* error,
                                                                                        std::size_t errorSize) {
    QuietAlsa();
    std::string reason;
    std::unique_ptr<eng::SdlMixerAudioDevice> device = eng::SdlMixerAudioDevice::Open(reason);
    if (!device && errorSize > 0) std::snprintf(error, errorSize, "%s", reason.c_str());
    return device.release();
}

static_assert(std::is_same_v<decltype(&TumbledownOpenAudio), eng::AudioLoader::OpenFunction>);
