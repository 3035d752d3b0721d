#include "engine/platform/sdl/AudioLoader.h"

#include <system_error>

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {

AudioLoader::AudioLoader(std::string module) : _module(std::move(module)) { StartWorker(); }

AudioLoader::AudioLoader(OpenFunction open) : _open(open) { StartWorker(); }

void AudioLoader::StartWorker() {
    // SDL works out the CPU's features on first use, unguarded, and the worker and SDL's audio
    // thread would both get there: settled here, on the game's thread (see TextureCache).
    SDL_SIMDGetAlignment();
    try {
        _worker = std::thread([this] { Load(); });
    } catch (const std::system_error&) {
        Load();
    }
}

AudioLoader::~AudioLoader() {
    // Set before the join, so a worker that has not yet reached the open call skips it.
    _stopping = true;
    if (_worker.joinable()) _worker.join();
}

std::string AudioLoader::BesideProgram() {
    char* base = SDL_GetBasePath();
    // Without a base path the bare file name is returned.
    std::string folder = base ? base : "";
    SDL_free(base);
    return folder + kModuleFile;
}

void AudioLoader::Load() {
    // SDL keeps per-thread state (its error text) that only threads it started free by themselves.
    struct ThreadState {
        ~ThreadState() { SDL_TLSCleanup(); }
    } threadState;
    std::unique_ptr<AudioDevice> device;
    std::string error;
    OpenFunction open = _open;
    if (!open) {
        if (void* module = SDL_LoadObject(_module.c_str()))
            open = reinterpret_cast<OpenFunction>(SDL_LoadFunction(module, kOpenFunction));
        if (!open) error = SDL_GetError();
    }
    if (open && !_stopping) {
        char reason[512] = {};
        device.reset(open(reason, sizeof reason));
        if (!device) error = reason;
    }
    std::lock_guard<std::mutex> guard(_lock);
    _device = std::move(device);
    _error = std::move(error);
    _finished = true;
}

std::unique_ptr<AudioDevice> AudioLoader::Take() {
    std::lock_guard<std::mutex> guard(_lock);
    if (!_finished) return nullptr;
    if (!_device && !_reported && !_stopping) {
        _reported = true;
        Log::Notice(LogLevel::Warn, "No sound: " + _error);
    }
    return std::move(_device);
}

bool AudioLoader::finished() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _finished;
}

} // namespace eng
