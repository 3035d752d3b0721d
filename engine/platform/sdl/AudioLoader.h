#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/AudioDevice.h"

namespace eng {

// Opens the sound card on a worker. SDL_mixer and the decoders it links are dozens of libraries,
// which cost start-up more than anything the first frame needs; they live in a module of their
// own (tumbledown_audio, beside the program) that the worker loads and opens while the game
// plays on. The module stays loaded for the rest of the process: the device's code is in it, and
// not every library it pulls in can be unloaded.
class AudioLoader {
public:
    static constexpr const char* kModuleFile = "tumbledown_audio.so";
    // The module's one entry point: the opened device, or null with the reason in `error`.
    static constexpr const char* kOpenFunction = "TumbledownOpenAudio";
    using OpenFunction = AudioDevice* (*)(char* error, std::size_t errorSize);

    // Starts loading `module` at once. Call it once the window is up: the worker initialises
    // SDL's audio, which must not run beside other SDL start-up on the game's thread.
    explicit AudioLoader(std::string module);
    // The same with the device's code linked into the program. Where no thread can start (the
    // browser) it opens at once, on the caller's thread.
    explicit AudioLoader(OpenFunction open);
    // Waits for the worker (it opens nothing more once asked to stop); a device nobody took is
    // closed here.
    ~AudioLoader();
    AudioLoader(const AudioLoader&) = delete;
    AudioLoader& operator=(const AudioLoader&) = delete;

    // The module beside the running program, wherever it was built or installed.
    static std::string BesideProgram();

    // On the game's thread, as often as it likes: the device once it has opened, then null. When
    // it could not open, one line says why and the game stays silent.
    std::unique_ptr<AudioDevice> Take();
    // True once the worker has finished, with or without a device.
    bool finished() const;

private:
    void StartWorker();
    void Load();

    const std::string _module;
    const OpenFunction _open = nullptr;
    mutable std::mutex _lock;
    std::unique_ptr<AudioDevice> _device;
    std::string _error;
    bool _finished = false;
    bool _reported = false;
    std::atomic<bool> _stopping{false};
    std::thread _worker;
};

} // namespace eng
