#pragma once

#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace eng {

class AudioClip;

// Decoded samples per clip file, loaded on first play. A clip that cannot be played (a
// placeholder, a file the mixer cannot read) is logged once and stays silent after that.
class ClipCache {
public:
    ClipCache() = default;
    ~ClipCache();
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;

    // Null when the clip cannot be played. Needs the mixer open.
    Mix_Chunk* Get(const AudioClip& clip);
    // Frees every chunk; the mixer must not be playing any of them.
    void Clear();

private:
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
};

} // namespace eng
