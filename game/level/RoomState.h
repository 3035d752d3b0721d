#pragma once

#include <cstdint>
#include <vector>

namespace eng {
class GameObject;
}

namespace game {

// A room at rest, as a flat list of words: cheap to hash, compare and keep by the thousand.
// The layout is the room's own business (RoomStateKeeper writes and reads it); a state only
// fits the map it was captured from.
class RoomState {
public:
    std::uint64_t Hash() const;
    bool operator==(const RoomState& other) const { return _words == other._words; }
    // Equal but for words only the looks depend on (how the figure faces): to the player, a
    // swipe between two such states changed nothing.
    bool SameInPlay(const RoomState& other) const;
    bool empty() const { return _words.empty(); }
    std::size_t size() const { return _words.size(); }

    const std::vector<std::int32_t>& words() const { return _words; }
    std::vector<std::int32_t>& words() { return _words; }

private:
    friend class RestStateWriter;

    std::vector<std::int32_t> _words;
    std::vector<std::size_t> _lookOnly; // indices into _words, ascending
};

// What an object's own state refers to, as numbers that survive a restore: other objects of
// the room by their slot, none as -1.
class RestStateLinks {
public:
    virtual ~RestStateLinks() = default;
    virtual int SlotOf(const eng::GameObject* object) const = 0;
    virtual eng::GameObject* ObjectInSlot(int slot) const = 0;
};

class RestStateWriter {
public:
    RestStateWriter(RoomState& state, const RestStateLinks& links) : _state(state), _links(links) {}

    void Put(std::int32_t value) { _state._words.push_back(value); }
    void Put(bool value) { Put(static_cast<std::int32_t>(value ? 1 : 0)); }
    void PutFloat(float value);
    // A value no rule reads, only the looks: restored like any other, ignored by SameInPlay.
    void PutLookFloat(float value);
    void PutLink(const eng::GameObject* object) { Put(object ? _links.SlotOf(object) : -1); }

private:
    RoomState& _state;
    const RestStateLinks& _links;
};

class RestStateReader {
public:
    RestStateReader(const std::vector<std::int32_t>& words, const RestStateLinks& links)
        : _words(words), _links(links) {}

    // Past the end reads 0: a state from another map must not read out of bounds.
    std::int32_t Get() { return _at < _words.size() ? _words[_at++] : 0; }
    bool GetBool() { return Get() != 0; }
    float GetFloat();
    eng::GameObject* GetLink() {
        const int slot = Get();
        return slot < 0 ? nullptr : _links.ObjectInSlot(slot);
    }
    std::size_t position() const { return _at; }
    void Seek(std::size_t at) { _at = at; }

private:
    const std::vector<std::int32_t>& _words;
    const RestStateLinks& _links;
    std::size_t _at = 0;
};

} // namespace game
