#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The room's rules without the engine: a room at rest as a small value, and one swipe from one
// rest to the next. The scene is the authority; this follows it rule for rule so that a search
// can run thousands of times faster than restoring and playing the scene. Cells are integer;
// every floor shares one grid, as the map's layers do.
namespace model {

enum class Kind : std::uint8_t {
    Other, // stops the figure and only takes the hit (entrance door)
    Exit,
    Door,
    LockedDoor,
    KeyDoor,
    Chest,
    Table,
    Switch,
    Torch,
    Button,
    Coin,
    Key,
    SinkPad,
    Stairs,
    Fence,
    Block,
};

// How a figure meets an object, as the scene's PlayerState numbers.
enum class Meet : std::uint8_t { Alive = 0, InLava = 1, Falling = 4, Stop = 5, Stuck = 6 };

enum class Dir : std::uint8_t { Up = 0, Right = 1, Down = 2, Left = 3 };

enum class Outcome : std::uint8_t { Rest, Dead, Exit, Stuck };

const char* ToString(Kind kind);
const char* ToString(Outcome outcome);

// What never changes about an object.
struct ObjectInfo {
    Kind kind = Kind::Other;
    bool pushable = false;     // InteractableType PushableBlock
    bool keyDoor = false;      // InteractableType KeyLockedDoor: carried keys are spent on arrival
    std::int8_t fenceSide = 4; // DirectionType of a fence
    std::int16_t other = -1;   // a fence's other object; a button's lock; a table's or chest's item
    std::int8_t stairsDx = 0, stairsDy = 0;
    std::int8_t stairsTarget = 0;
    std::int8_t stairsFrom = 0; // the floor the stairs were placed on
    std::int8_t torchDx = 0, torchDy = 0;
    bool leavesPad = false; // a block that sinks leaves a sink pad
    // Where the registry lists it once it has collected its containers again: newest child first.
    std::int16_t childRank = 0;
    std::string name; // for messages
};

// One object's changing part, unpacked.
struct Object {
    std::int16_t x = 0, y = 0;
    std::int8_t floor = 0;     // the floor the rules see it on
    std::int8_t container = 0; // the floor whose container holds it; -1 while held by a table or chest
    bool exists = true;
    bool registered = true; // found by the rules
    bool triggered = false;
    bool toggle = false;  // open, on, locked, pressed
    bool holds = false;   // a chest's treasure or a table's item not yet thrown
    bool offGrid = false; // resting between cells: the rules never find it
    bool sunk = false;    // a block gone into lava: its sink pad from now on
    // 0 while in its first container; else when it came to its container (a later one is
    // collected first, as the newest child is).
    std::uint8_t joined = 0;
    Meet meet = Meet::Stop;
};

// A room at rest, packed: five bytes of the figure (cell, floor and its flags, keys, coins),
// then per object two bytes (its flags; its floor and container) and, for the kinds that move
// (blocks, coins, keys), three more (cell, arrival). A room whose objects need more than the
// 64 bytes is not modelled. States compare and hash as eight words.
struct State {
    static constexpr std::size_t kBytes = 64;
    std::array<std::uint64_t, kBytes / 8> words{};

    bool operator==(const State& other) const { return words == other.words; }
    std::uint64_t Hash() const {
        std::uint64_t h = 0x9e3779b97f4a7c15ull;
        for (std::uint64_t w : words) {
            h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
        }
        return h ^ (h >> 33);
    }
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(words.data()); }
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(words.data()); }
};

// The room unpacked: what a swipe works on.
struct Work {
    static constexpr int kMaxObjects = 48;
    // The objects past `count` are never read: left unmade, as a swipe makes two of these.
    Work() {}
    std::int16_t x = 0, y = 0;
    std::int8_t floor = 0;
    std::uint8_t moveFirstStep = 1;
    bool lockToggled = false; // a lock toggled during a move: the figure goes on
    bool collected = false;   // the registry has collected its containers since the start
    std::uint8_t keys = 0;
    std::uint8_t coins = 0;
    int count = 0;
    union {
        std::array<Object, kMaxObjects> objects;
    };
};

struct StateHash {
    std::size_t operator()(const State& s) const { return static_cast<std::size_t>(s.Hash()); }
};

class Room {
public:
    enum Cell : std::uint8_t { kGround = 1, kWall = 2, kWallOwn = 4, kLava = 8 };

    // Layout: the cells of every floor, bounds [minX, minX + width) x [minY, minY + height).
    void SetBounds(int minX, int minY, int width, int height, int floors);
    void SetCell(int floor, int x, int y, std::uint8_t bits);
    // Objects in the scene's registry order.
    int AddObject(const ObjectInfo& info, const Object& at);
    // The start; false with `error` when the room does not fit a packed state.
    bool Finish(const Work& start, std::string& error);

    const State& start() const { return _start; }
    int floors() const { return _floors; }
    int objectCount() const { return static_cast<int>(_infos.size()); }
    const ObjectInfo& info(int i) const { return _infos[static_cast<std::size_t>(i)]; }
    int coinsInRoom() const { return _coinsInRoom; }
    std::size_t packedBytes() const { return _packedBytes; }
    // The registry's first order differs from the one its later collections make.
    bool ordersDiffer() const { return _ordersDiffer; }

    // One swipe from rest to rest. Allocation-free.
    Outcome Next(const State& from, Dir dir, State& to) const;
    // The four swipes from one rest, Up, Right, Down, Left: one unpacking for all four.
    void Expand(const State& from, std::array<State, 4>& to, std::array<Outcome, 4>& outcomes) const;

    void Unpack(const State& s, Work& w) const;
    void Pack(const Work& w, State& s) const;
    int Coins(const State& s) const;
    // For messages: the figure and every object, one line.
    std::string Describe(const State& s) const;

    // The cell's place in a floor-major array of every floor's cells; -1 outside the room.
    int CellIndex(int floor, int x, int y) const {
        const int cx = x - _minX, cy = y - _minY;
        if (floor < 0 || floor >= _floors || cx < 0 || cy < 0 || cx >= _width || cy >= _height) return -1;
        return (floor * _height + cy) * _width + cx;
    }
    int cellCount() const { return _width * _height * _floors; }

    std::uint8_t CellAt(int floor, int x, int y) const {
        if (floor < 0 || floor >= _floors) return 0;
        const int cx = x - _minX, cy = y - _minY;
        if (cx < 0 || cy < 0 || cx >= _width || cy >= _height) return 0;
        return _cells[Offset(floor, cx, cy)];
    }

private:
    // Where a cell of the room's own rectangle lies in _cells; the caller has checked it is inside.
    std::size_t Offset(int floor, int cx, int cy) const {
        const auto at = [](int v) { return static_cast<std::size_t>(v); };
        return (at(floor) * at(_height) + at(cy)) * at(_width) + at(cx);
    }

    struct Slot {
        std::uint16_t at = 0;
        bool moves = false; // keeps its cell and floors in the state
    };

    int _minX = 0, _minY = 0, _width = 0, _height = 0, _floors = 0;
    std::vector<std::uint8_t> _cells;
    std::vector<ObjectInfo> _infos;
    std::vector<Object> _initial;
    std::vector<Slot> _slots;
    State _start;
    int _coinsInRoom = 0;
    std::size_t _packedBytes = 0;
    bool _ordersDiffer = false;
};

} // namespace model
