#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

struct Mix_Chunk;

namespace eng {

class AudioClip;

// Decoded samples per clip file, loaded on first play. WAV files load at once; other formats
// (the music) decode on a worker, as a whole track takes longer than a frame. A clip that cannot
// be played (a placeholder, a file the mixer cannot read) is logged once and stays silent after
// that.
class ClipCache {
public:
    // Runs on the worker once a clip has decoded; null when it cannot be played.
    using Decoded = std::function<void(const std::string& file, Mix_Chunk* chunk)>;

    explicit ClipCache(Decoded onDecoded = {});
    ~ClipCache();
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;

    // The key the clip's samples are kept under, as `Decoded` names them.
    static std::string FileOf(const AudioClip& clip);
    // Null when the clip cannot be played, or, with `decoding` set, until the worker has decoded
    // it. Needs the mixer open.
    Mix_Chunk* Get(const AudioClip& clip, bool& decoding);
    // Abandons the decodes under way and waits for the worker; `Decoded` is not called after it.
    void StopDecoding();
    // Frees every chunk; the mixer must not be playing any of them.
    void Clear();

private:
    struct Slot {
        Mix_Chunk* chunk = nullptr;
        bool decoding = false;
    };
    struct Job {
        std::string file;
        std::string name;
    };

    void Work();

    Decoded _onDecoded;
    std::mutex _lock;
    std::condition_variable _wake;
    std::unordered_map<std::string, Slot> _chunks;
    std::deque<Job> _jobs;
    std::atomic<bool> _stopping{false};
    std::thread _worker;
};

} // namespace eng
