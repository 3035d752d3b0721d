#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>

namespace game {

// Identifiers of the event bus. The values are stored, so they never change; the jump to 100 is
// deliberate.
enum class EventDefineEnum : int32_t {
    None = 0,
    OpenSelectLevelPage = 1,
    LoadGameByLevel = 2, // (levelIndex, isFirstLevel)
    GainCoin = 3,
    ShowHintButton = 4, // (show)
    ShowHintPlayerMove = 5,
    UpdatePlayerMovementState = 6,
    GameUpdateTurn = 100,
    EventMax = 101,
};

// The one argument list each identifier carries; the bus checks every listener and raiser
// against it when they are compiled. None and EventMax are markers and take nothing at all.
template <class... Args>
constexpr bool EventTakes(EventDefineEnum id) {
    using Given = std::tuple<Args...>;
    switch (id) {
    case EventDefineEnum::OpenSelectLevelPage:
    case EventDefineEnum::GainCoin:
    case EventDefineEnum::ShowHintPlayerMove:
    case EventDefineEnum::UpdatePlayerMovementState:
    case EventDefineEnum::GameUpdateTurn: return std::is_same_v<Given, std::tuple<>>;
    case EventDefineEnum::LoadGameByLevel: return std::is_same_v<Given, std::tuple<int32_t, bool>>;
    case EventDefineEnum::ShowHintButton: return std::is_same_v<Given, std::tuple<bool>>;
    case EventDefineEnum::None:
    case EventDefineEnum::EventMax: return false;
    }
    return false;
}

} // namespace game
