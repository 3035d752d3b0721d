#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

// Listens to every identifier of the game's event bus and notes, in order, the names raised.
// One at a time: the listeners are free functions that report to the live recorder.
class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<std::string>& events() const { return _events; }
    void Clear() { _events.clear(); }
    int coins() const { return _coins; }

    // Told of every LoadGameByLevel after it is noted.
    std::function<void(std::int32_t level, bool isFirstLevel)> onLoadGameByLevel;

    static void Record(const char* name);
    static void RecordLoad(std::int32_t level, bool isFirstLevel);

private:
    static inline EventRecorder* s_current = nullptr;

    std::vector<std::string> _events;
    int _coins = 0;
};

} // namespace app
