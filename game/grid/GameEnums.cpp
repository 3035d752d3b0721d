/*
 * Turns enum values into readable names by using the number as an index into a fixed array. Each
 * array must therefore list its names in numeric order without gaps. The results are string
 * literals, which stay valid for the whole run and are not freed by the caller.
 */
#include "game/grid/GameEnums.h"

#include <cstddef>

namespace game {

namespace {
// N is deduced from the array, so the bound follows the list by itself. With the seven PlayerState
// names, 6 gives "Stuck", while 7 or -1 gives "Unknown" instead of reading outside the array.
template <size_t N>
const char* NameOf(const char* const (&names)[N], int32_t value) {
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : "Unknown";
}
} // namespace

const char* ToString(Direction value) {
    static const char* const names[] = {"Up", "Right", "Down", "Left", "None"};
    return NameOf(names, static_cast<int32_t>(value));
}

const char* ToString(PlayerState value) {
    static const char* const names[] = {"Alive", "InLava", "InPitFall", "InWater", "Falling", "Stop", "Stuck"};
    return NameOf(names, static_cast<int32_t>(value));
}

const char* ToString(MoveType value) {
    static const char* const names[] = {"Slide", "Jump"};
    return NameOf(names, static_cast<int32_t>(value));
}

const char* ToString(InteractableType value) {
    static const char* const names[] = {"Normal", "KeyLockedDoor", "SinkPad", "FloorButton",
                                        "Stairs", "PushableBlock", "Wall",    "Fence"};
    return NameOf(names, static_cast<int32_t>(value));
}

const char* ToString(BlockState value) {
    static const char* const names[] = {"Normal", "Lava", "Fall", "NoMove", "Bounce"};
    return NameOf(names, static_cast<int32_t>(value));
}

const char* ToString(CollectibleType value) {
    static const char* const names[] = {"Coin", "Key"};
    return NameOf(names, static_cast<int32_t>(value));
}

} // namespace game
