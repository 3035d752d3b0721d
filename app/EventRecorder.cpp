/*
 * Notes the names of game events as the bus raises them. The constructor makes the object the
 * current recorder and adds one free function per event; those functions call the static Record or
 * RecordLoad, which write to the current recorder. The destructor takes the same functions off the
 * bus again, so the two lists of registrations must be kept in step.
 */
#include "app/EventRecorder.h"

#include <string_view>

#include "game/core/EventManager.h"

namespace app {

using game::EventDefineEnum;
using game::EventManager;

namespace {
void OnOpenSelectLevelPage() { EventRecorder::Record("OpenSelectLevelPage"); }
void OnLoadGameByLevel(std::int32_t level, bool isFirstLevel) { EventRecorder::RecordLoad(level, isFirstLevel); }
void OnGainCoin() { EventRecorder::Record("GainCoin"); }
void OnShowHintButton(bool) { EventRecorder::Record("ShowHintButton"); }
void OnShowHintPlayerMove() { EventRecorder::Record("ShowHintPlayerMove"); }
void OnUpdatePlayerMovementState() { EventRecorder::Record("UpdatePlayerMovementState"); }
void OnGameUpdateTurn() { EventRecorder::Record("GameUpdateTurn"); }
} // namespace

EventRecorder::EventRecorder() {
    s_current = this;
    auto& bus = EventManager::instance();
    bus.AddEventListener(EventDefineEnum::OpenSelectLevelPage, &OnOpenSelectLevelPage);
    bus.AddEventListener(EventDefineEnum::LoadGameByLevel, &OnLoadGameByLevel);
    bus.AddEventListener(EventDefineEnum::GainCoin, &OnGainCoin);
    bus.AddEventListener(EventDefineEnum::ShowHintButton, &OnShowHintButton);
    bus.AddEventListener(EventDefineEnum::ShowHintPlayerMove, &OnShowHintPlayerMove);
    bus.AddEventListener(EventDefineEnum::UpdatePlayerMovementState, &OnUpdatePlayerMovementState);
    bus.AddEventListener(EventDefineEnum::GameUpdateTurn, &OnGameUpdateTurn);
}

EventRecorder::~EventRecorder() {
    auto& bus = EventManager::instance();
    bus.RemoveEventListener(EventDefineEnum::OpenSelectLevelPage, &OnOpenSelectLevelPage);
    bus.RemoveEventListener(EventDefineEnum::LoadGameByLevel, &OnLoadGameByLevel);
    bus.RemoveEventListener(EventDefineEnum::GainCoin, &OnGainCoin);
    bus.RemoveEventListener(EventDefineEnum::ShowHintButton, &OnShowHintButton);
    bus.RemoveEventListener(EventDefineEnum::ShowHintPlayerMove, &OnShowHintPlayerMove);
    bus.RemoveEventListener(EventDefineEnum::UpdatePlayerMovementState, &OnUpdatePlayerMovementState);
    bus.RemoveEventListener(EventDefineEnum::GameUpdateTurn, &OnGameUpdateTurn);
    // A recorder made later has already taken the place, and ending this one must not cut it off.
    if (s_current == this) s_current = nullptr;
}

void EventRecorder::Record(const char* name) {
    if (!s_current) return;
    // Compares the text, not the pointer. The coin count is kept apart from the list because Clear
    // empties only the events: one coin in each of two swipes still gives 2.
    if (std::string_view(name) == "GainCoin") ++s_current->_coins;
    s_current->_events.emplace_back(name);
}

void EventRecorder::RecordLoad(std::int32_t level, bool isFirstLevel) {
    Record("LoadGameByLevel");
    // s_current is tested again because Record returns silently when there is no recorder. An
    // empty callback is skipped, since calling an empty std::function throws.
    if (s_current && s_current->onLoadGameByLevel) s_current->onLoadGameByLevel(level, isFirstLevel);
}

} // namespace app
