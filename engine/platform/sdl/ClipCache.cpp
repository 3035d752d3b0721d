#include "engine/platform/sdl/ClipCache.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string_view>

#include "engine/core/Log.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Resources.h"

namespace eng {

namespace {

SDL_RWops* Inner(SDL_RWops* file) { return static_cast<SDL_RWops*>(file->hidden.unknown.data1); }
bool Abandoned(SDL_RWops* file) { return static_cast<const std::atomic<bool>*>(file->hidden.unknown.data2)->load(); }

// A file that reads as ended once `stop` is set: the mixer decodes a whole track in one call,
// and quitting should not wait for a track nobody will hear.
SDL_RWops* OpenStoppable(const std::string& path, const std::atomic<bool>& stop) {
    SDL_RWops* inner = SDL_RWFromFile(path.c_str(), "rb");
    if (!inner) return nullptr;
    SDL_RWops* file = SDL_AllocRW();
    if (!file) {
        SDL_RWclose(inner);
        return nullptr;
    }
    file->type = SDL_RWOPS_UNKNOWN;
    file->hidden.unknown.data1 = inner;
    file->hidden.unknown.data2 = const_cast<std::atomic<bool>*>(&stop);
    file->size = [](SDL_RWops* f) { return SDL_RWsize(Inner(f)); };
    file->seek = [](SDL_RWops* f, Sint64 offset, int whence) { return SDL_RWseek(Inner(f), offset, whence); };
    file->read = [](SDL_RWops* f, void* ptr, size_t size, size_t count) -> size_t {
        return Abandoned(f) ? 0 : SDL_RWread(Inner(f), ptr, size, count);
    };
    file->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    file->close = [](SDL_RWops* f) {
        const int closed = SDL_RWclose(Inner(f));
        SDL_FreeRW(f);
        return closed;
    };
    return file;
}

// The mixer leaves the file open when it fails on a short one, so it is closed here.
Mix_Chunk* Decode(SDL_RWops* in) {
    if (!in) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(in, 0);
    SDL_RWclose(in);
    return chunk;
}

void LogUnplayable(const std::string& name, const std::string& file) {
    ENG_LOG_WARN("sound '{}' cannot be played ({}): {}", name, file, Mix_GetError());
}

} // namespace

ClipCache::ClipCache(Decoded onDecoded) : _onDecoded(std::move(onDecoded)) {}

ClipCache::~ClipCache() { Clear(); }

std::string ClipCache::FileOf(const AudioClip& clip) { return (Resources::Root() / clip.path()).string(); }

Mix_Chunk* ClipCache::Get(const AudioClip& clip, bool& decoding) {
    decoding = false;
    const std::string file = FileOf(clip);
    std::lock_guard<std::mutex> lock(_lock);
    auto it = _chunks.find(file);
    if (it != _chunks.end()) {
        decoding = it->second.decoding;
        return it->second.chunk;
    }

    // A failure is cached as null too, so a broken clip costs one log line, not one per play.
    if (clip.missing()) {
        ENG_LOG_WARN("sound '{}' is missing ({}): it stays silent", clip.Name(), clip.path());
        _chunks.emplace(file, Slot{});
        return nullptr;
    }
    // Effects are short WAVs that must sound on the frame that plays them.
    if (std::string_view(file).ends_with(".wav")) {
        Mix_Chunk* chunk = Decode(SDL_RWFromFile(file.c_str(), "rb"));
        if (!chunk) LogUnplayable(clip.Name(), file);
        _chunks.emplace(file, Slot{chunk, false});
        return chunk;
    }
    _chunks.emplace(file, Slot{nullptr, true});
    _jobs.push_back({file, clip.Name()});
    if (!_worker.joinable()) {
        _stopping = false;
        _worker = std::thread([this] { Work(); });
    }
    _wake.notify_one();
    decoding = true;
    return nullptr;
}

void ClipCache::Work() {
    // SDL keeps per-thread state (its error text) that only threads it started free by themselves.
    struct ThreadState {
        ~ThreadState() { SDL_TLSCleanup(); }
    } threadState;
    // Behind the frames: a track may start a little late, a frame must not.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_lock);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        Mix_Chunk* chunk = Decode(OpenStoppable(job.file, _stopping));
        if (_stopping) {
            // Cut short: what came out is not the whole clip.
            if (chunk) Mix_FreeChunk(chunk);
            return;
        }
        if (!chunk) LogUnplayable(job.name, job.file);
        {
            std::lock_guard<std::mutex> lock(_lock);
            _chunks[job.file] = Slot{chunk, false};
        }
        if (_onDecoded) _onDecoded(job.file, chunk);
    }
}

void ClipCache::StopDecoding() {
    {
        std::lock_guard<std::mutex> lock(_lock);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
    // Clips left undecoded are tried again by their next play.
    std::lock_guard<std::mutex> lock(_lock);
    std::erase_if(_chunks, [](const auto& entry) { return entry.second.decoding; });
}

void ClipCache::Clear() {
    StopDecoding();
    std::lock_guard<std::mutex> lock(_lock);
    for (auto& [file, slot] : _chunks)
        if (slot.chunk) Mix_FreeChunk(slot.chunk);
    _chunks.clear();
}

} // namespace eng
