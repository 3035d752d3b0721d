#pragma once

#include <cstdint>

// The puzzle's shared vocabulary. The numbers are fixed: level data stores them as integers and
// several rules compare them.
namespace game {

// Clockwise from up.
enum class Direction : int32_t { Up = 0, Right = 1, Down = 2, Left = 3, None = 4 };

// The side of a cell a fence stands on; note the order differs from Direction.
enum class DirectionType : int32_t { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, NONE = 4 };

enum class PlayerState : int32_t {
    Alive = 0,
    InLava = 1,
    InPitFall = 2,
    InWater = 3,
    Falling = 4,
    Stop = 5,
    Stuck = 6,
};

enum class MoveType : int32_t { Slide = 0, Jump = 1 };

enum class InteractableType : int32_t {
    Normal = 0,
    KeyLockedDoor = 1,
    SinkPad = 2,
    FloorButton = 3,
    Stairs = 4,
    PushableBlock = 5,
    Wall = 6,
    Fence = 7,
};

enum class BlockState : int32_t { Normal = 0, Lava = 1, Fall = 2, NoMove = 3, Bounce = 4 };

enum class CollectibleType : int32_t { Coin = 0, Key = 1 };

enum class DeathReason : int32_t { Normal = 0, Lava = 1 };

enum class SwitchStatusEnum : int32_t { OpenStatus = 0, CloseStatus = 1 };

enum class LevelStates : int32_t { inactive = 0, active = 1, hidden = 2, completed = 3, locked = 4 };

const char* ToString(Direction value);
const char* ToString(PlayerState value);
const char* ToString(MoveType value);
const char* ToString(InteractableType value);
const char* ToString(BlockState value);
const char* ToString(CollectibleType value);

} // namespace game
