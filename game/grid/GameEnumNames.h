#pragma once

#include "engine/data/FieldVisitor.h"
#include "game/grid/GameEnums.h"

// The names scene data uses for the vocabulary, for f.Enum(...) in Reflect.
namespace game {

inline constexpr eng::EnumName<Direction> kDirectionNames[] = {{Direction::Up, "Up"},
                                                               {Direction::Right, "Right"},
                                                               {Direction::Down, "Down"},
                                                               {Direction::Left, "Left"},
                                                               {Direction::None, "None"}};

inline constexpr eng::EnumName<DirectionType> kDirectionTypeNames[] = {{DirectionType::UP, "UP"},
                                                                       {DirectionType::DOWN, "DOWN"},
                                                                       {DirectionType::LEFT, "LEFT"},
                                                                       {DirectionType::RIGHT, "RIGHT"},
                                                                       {DirectionType::NONE, "NONE"}};

// ToString(PlayerState) repeats these words in its own array, so a rename has to touch both
// places.
inline constexpr eng::EnumName<PlayerState> kPlayerStateNames[] = {
    {PlayerState::Alive, "Alive"},     {PlayerState::InLava, "InLava"},   {PlayerState::InPitFall, "InPitFall"},
    {PlayerState::InWater, "InWater"}, {PlayerState::Falling, "Falling"}, {PlayerState::Stop, "Stop"},
    {PlayerState::Stuck, "Stuck"}};

inline constexpr eng::EnumName<MoveType> kMoveTypeNames[] = {{MoveType::Slide, "Slide"}, {MoveType::Jump, "Jump"}};

inline constexpr eng::EnumName<InteractableType> kInteractableTypeNames[] = {
    {InteractableType::Normal, "Normal"},   {InteractableType::KeyLockedDoor, "KeyLockedDoor"},
    {InteractableType::SinkPad, "SinkPad"}, {InteractableType::FloorButton, "FloorButton"},
    {InteractableType::Stairs, "Stairs"},   {InteractableType::PushableBlock, "PushableBlock"},
    {InteractableType::Wall, "Wall"},       {InteractableType::Fence, "Fence"}};

inline constexpr eng::EnumName<BlockState> kBlockStateNames[] = {{BlockState::Normal, "Normal"},
                                                                 {BlockState::Lava, "Lava"},
                                                                 {BlockState::Fall, "Fall"},
                                                                 {BlockState::NoMove, "NoMove"},
                                                                 {BlockState::Bounce, "Bounce"}};

inline constexpr eng::EnumName<CollectibleType> kCollectibleTypeNames[] = {{CollectibleType::Coin, "Coin"},
                                                                           {CollectibleType::Key, "Key"}};

// GameEnums.h declares no ToString for this enum, so its texts stand here alone.
inline constexpr eng::EnumName<DeathReason> kDeathReasonNames[] = {{DeathReason::Normal, "Normal"},
                                                                   {DeathReason::Lava, "Lava"}};

inline constexpr eng::EnumName<SwitchStatusEnum> kSwitchStatusNames[] = {
    {SwitchStatusEnum::OpenStatus, "OpenStatus"}, {SwitchStatusEnum::CloseStatus, "CloseStatus"}};

} // namespace game
