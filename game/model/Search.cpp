#include "game/model/Search.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace model {

namespace {

// The states met so far, each once: packed end to end, found again through an open table.
class StateSet {
public:
    explicit StateSet(std::size_t stride) : _stride(stride), _words(stride / 8) {}

    std::size_t size() const { return _parents.size(); }
    std::size_t BytesPerState() const { return _stride + sizeof(std::int32_t) + 1 + 2 * sizeof(std::int32_t); }
    std::size_t BytesHeld() const {
        return _arena.capacity() * 8 + _parents.capacity() * 4 + _dirs.capacity() + _table.capacity() * 4;
    }

    // False when `s` was already there.
    bool Add(const State& s, std::int32_t parent, Dir dir) {
        if (_table.empty() || (size() + 1) * 2 > _table.size()) Grow();
        const std::uint64_t h = HashOf(s);
        std::size_t slot = h & (_table.size() - 1);
        while (_table[slot] >= 0) {
            if (Same(static_cast<std::size_t>(_table[slot]), s)) return false;
            slot = (slot + 1) & (_table.size() - 1);
        }
        _table[slot] = static_cast<std::int32_t>(size());
        _arena.insert(_arena.end(), s.words.begin(), s.words.begin() + static_cast<std::ptrdiff_t>(_words));
        _parents.push_back(parent);
        _dirs.push_back(static_cast<std::uint8_t>(dir));
        return true;
    }

    void Get(std::size_t i, State& s) const {
        s.words.fill(0);
        std::memcpy(s.words.data(), _arena.data() + i * _words, _stride);
    }
    std::int32_t parent(std::size_t i) const { return _parents[i]; }
    Dir dir(std::size_t i) const { return static_cast<Dir>(_dirs[i]); }

private:
    std::uint64_t HashOf(const State& s) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ull;
        for (std::size_t i = 0; i < _words; ++i) {
            h ^= s.words[i];
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        return h;
    }
    bool Same(std::size_t i, const State& s) const {
        return std::memcmp(_arena.data() + i * _words, s.words.data(), _stride) == 0;
    }
    void Grow() {
        std::vector<std::int32_t> table(std::max<std::size_t>(1024, _table.size() * 2), -1);
        State s;
        for (std::size_t i = 0; i < size(); ++i) {
            Get(i, s);
            std::size_t slot = HashOf(s) & (table.size() - 1);
            while (table[slot] >= 0) slot = (slot + 1) & (table.size() - 1);
            table[slot] = static_cast<std::int32_t>(i);
        }
        _table.swap(table);
    }

    std::size_t _stride;
    std::size_t _words;
    std::vector<std::uint64_t> _arena;
    std::vector<std::int32_t> _parents;
    std::vector<std::uint8_t> _dirs;
    std::vector<std::int32_t> _table;
};

SearchResult::Stop StopOf(const Room& room, const State& s) {
    Work w;
    room.Unpack(s, w);
    return {w.x, w.y, w.floor};
}

} // namespace

SearchResult Search(const Room& room, bool allCoins, std::int64_t maxStates, std::size_t maxBytes, bool exhaustive) {
    SearchResult result;
    const std::size_t stride = (room.packedBytes() + 7) / 8 * 8;
    StateSet set(stride);
    result.bytesPerState = set.BytesPerState();
    // The table doubles: keep room for one more doubling inside the budget.
    const std::int64_t byBytes = static_cast<std::int64_t>(maxBytes / (result.bytesPerState + stride + 8));
    const std::int64_t limit = std::min(maxStates, std::max<std::int64_t>(1, byBytes));
    const bool memoryBound = byBytes < maxStates;
    try {
        set.Add(room.start(), -1, Dir::Up);
        State from;
        std::array<State, 4> reached;
        std::array<Outcome, 4> outcomes;
        for (std::size_t next = 0; next < set.size(); ++next) {
            set.Get(next, from);
            room.Expand(from, reached, outcomes);
            for (Dir d : {Dir::Up, Dir::Right, Dir::Down, Dir::Left}) {
                const Outcome outcome = outcomes[static_cast<std::size_t>(d)];
                const State& to = reached[static_cast<std::size_t>(d)];
                if (!exhaustive && outcome == Outcome::Exit && (!allCoins || room.Coins(to) >= room.coinsInRoom())) {
                    std::vector<Dir> swipes{d};
                    std::vector<SearchResult::Stop> stops{StopOf(room, to)};
                    State s;
                    for (std::int32_t n = static_cast<std::int32_t>(next); n > 0;
                         n = set.parent(static_cast<std::size_t>(n))) {
                        swipes.push_back(set.dir(static_cast<std::size_t>(n)));
                        set.Get(static_cast<std::size_t>(n), s);
                        stops.push_back(StopOf(room, s));
                    }
                    stops.push_back(StopOf(room, room.start()));
                    result.swipes.assign(swipes.rbegin(), swipes.rend());
                    result.stops.assign(stops.rbegin(), stops.rend());
                    result.outcome = SearchResult::Outcome::Solved;
                    result.states = static_cast<std::int64_t>(set.size());
                    return result;
                }
                if (outcome != Outcome::Rest) continue;
                if (static_cast<std::int64_t>(set.size()) >= limit) {
                    // Only a new state overruns the limit.
                    if (!set.Add(to, static_cast<std::int32_t>(next), d)) continue;
                    result.outcome = memoryBound ? SearchResult::Outcome::MemoryLimit
                                                 : SearchResult::Outcome::StateLimit;
                    result.states = static_cast<std::int64_t>(set.size()) - 1;
                    return result;
                }
                set.Add(to, static_cast<std::int32_t>(next), d);
            }
        }
    } catch (const std::bad_alloc&) {
        result.outcome = SearchResult::Outcome::MemoryLimit;
        result.states = static_cast<std::int64_t>(set.size());
        return result;
    }
    result.outcome = SearchResult::Outcome::Unsolvable;
    result.states = static_cast<std::int64_t>(set.size());
    return result;
}

} // namespace model
