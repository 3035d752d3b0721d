#pragma once

#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace eng {

class AudioClip;

// Decoded samples of the sound effects (WAV files), loaded on first play and kept: an effect must
// sound on the frame that plays it. A clip that cannot be played (a placeholder, a file the mixer
// cannot read) is logged once and stays silent after that. Music is streamed, not kept here.
class ClipCache {
public:
    ClipCache() = default;
    ~ClipCache();
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;

    // Where the clip's file is, under the asset root.
    static std::string FileOf(const AudioClip& clip);
    // Null when the clip cannot be played. Needs the mixer open.
    Mix_Chunk* Get(const AudioClip& clip);
    // Frees every chunk; the mixer must not be playing any of them.
    void Clear();

private:
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
};

} // namespace eng
