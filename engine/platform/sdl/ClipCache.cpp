#include "engine/platform/sdl/ClipCache.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Resources.h"

namespace eng {

ClipCache::~ClipCache() { Clear(); }

std::string ClipCache::FileOf(const AudioClip& clip) { return (Resources::Root() / clip.path()).string(); }

Mix_Chunk* ClipCache::Get(const AudioClip& clip) {
    const std::string file = FileOf(clip);
    auto it = _chunks.find(file);
    if (it != _chunks.end()) return it->second;

    // A failure is cached as null too, so a broken clip costs one log line, not one per play.
    Mix_Chunk* chunk = nullptr;
    if (clip.missing()) {
        ENG_LOG_WARN("sound '{}' is missing ({}): it stays silent", clip.Name(), clip.path());
    } else if (SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb")) {
        chunk = Mix_LoadWAV_RW(in, 0);
        // The mixer leaves the file open when it fails on a short one, so it is closed here.
        SDL_RWclose(in);
    }
    if (!chunk && !clip.missing())
        ENG_LOG_WARN("sound '{}' cannot be played ({}): {}", clip.Name(), file, Mix_GetError());
    _chunks.emplace(file, chunk);
    return chunk;
}

void ClipCache::Clear() {
    for (auto& [file, chunk] : _chunks)
        if (chunk) Mix_FreeChunk(chunk);
    _chunks.clear();
}

} // namespace eng
