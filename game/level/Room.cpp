#include "game/level/Room.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/core/DebugHelper.h"
#include "game/core/EventManager.h"
#include "game/core/Extension.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/GameDataManager.h"
#include "game/level/GameSettingsConfigData.h"
#include "game/level/MainCameraManager.h"
#include "game/level/MoveHistory.h"
#include "game/level/RoomBuilder.h"
#include "game/level/RoomFraming.h"
#include "game/level/RoomStateKeeper.h"
#include "game/objects/EffectManager.h"
#include "game/objects/EntranceDoor.h"
#include "game/services/AdvertiseManager.h"
#include "game/services/AnalyticsEventName.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsParameterName.h"

namespace game {

// Constructor and destructor are defined here because the header only forward-declares
// RoomStateKeeper, and unique_ptr needs the complete type to delete it.
Room::Room() = default;
Room::~Room() = default;

void Room::Reflect(eng::FieldVisitor& f) {
    f("entranceDelay", entranceDelay);
    f("entranceDur", entranceDur);
    f("entrance", entrance);
    f("objectManager", objectManager);
    f("gridManager", gridManager);
    f("introDirection", introDirection);
    f("introDuration", introDuration);
    f("introDistance", introDistance);
    f("outroDirection", outroDirection);
    f("_cameraOffsetPosition", _cameraOffsetPosition);
}

// Coins are counted from Awake on, unlike load requests, which are heard only after the entrance
// wait.
void Room::Awake() { EventManager::instance().AddEventListener(EventDefineEnum::GainCoin, this, &Room::OnGainCoin); }

void Room::Initiliaze(bool isFirstLevel, std::int32_t level, bool canShowHint) {
    _level = level;
    if (!entrance) entrance = GetComponentInChildren<EntranceDoor>(true);
    _canShowHint = canShowHint;
    _isFirstLevel = isFirstLevel;
    GetInteractables();
    if (MainCameraManager* camera = MainCameraManager::Instance()) {
        camera->RestPosition();
        eng::Transform* t = camera->transform();
        t->SetLocalPosition(t->localPosition() + _cameraOffsetPosition);
        // A camera that frames rooms places itself: the whole room, clear of the interface.
        if (RoomFraming* framing = camera->GetComponent<RoomFraming>()) framing->Frame(*this);
    }
    _isSpawningPlayer = true;
    _isEntering = true;
    StartRoutine(PlaySequence(entranceDelay));
}

void Room::GetInteractables() {
    if (!objectManager) {
        DebugHelper::Error("Room has no objectManager", gameObject());
        return;
    }
    objectManager->GetFloors();
    objectManager->GetInteractables();
}

eng::Routine Room::PlaySequence(float entranceDuration) {
    // Both roads wait entranceDelay: the argument is that same setting.
    const float wait = _isFirstLevel ? LevelIntro() + entranceDuration : entranceDelay;
    co_await eng::WaitForSeconds{wait};
    _isEntering = false;
    // Only now: a request during the entrance wait is not this room's business.
    EventManager::instance().AddEventListener(EventDefineEnum::LoadGameByLevel, this, &Room::OnLoadGameByLevel);
    SpawnPlayer();
    if (!_isFirstLevel) AdvertiseManager::instance().SwipeLevel();
}

float Room::LevelIntro() {
    const glm::vec2 from = introDistance * introDirection;
    transform()->SetPosition({from.x, from.y, 0.0f});
    const float duration = SlideDuration();
    _introTween = eng::DOMove(transform(), glm::vec3(0.0f), duration).SetEase(eng::Ease::Linear);
    return duration;
}

float Room::SlideDuration() const { return introDuration / GameSettingsConfigData::GameTimeRate(); }

// Tries the entrance door first, then a start point found by RoomBuilder. The spawning flag is
// cleared on either road, so a second call does nothing; with neither available it stays set.
void Room::SpawnPlayer() {
    if (!_isSpawningPlayer) return;
    PlayerMovement* movement = nullptr;
    if (entrance) {
        // The handle is kept because IsAtRest treats the room as busy while the door's routine
        // runs.
        _entranceDoorSequence = StartRoutine(entrance->PlaySequence(entranceDur));
        _player = entrance->SpawnPlayer(entranceDur);
        movement = _player ? _player->GetComponent<PlayerMovement>() : nullptr;
        // The door creates the figure without knowing this room's grid, so it is wired here;
        // SpawnFigure on the other road does its own wiring.
        if (movement) RoomBuilder::Wire(*movement, *this);
    } else if (auto start = RoomBuilder::FindStart(*this)) {
        // A room without an entrance door starts the figure on its PlayerStart, at once.
        movement = RoomBuilder::SpawnFigure(*this, *start);
        _player = movement ? movement->gameObject() : nullptr;
    } else {
        DebugHelper::Error("Room has no EntranceDoor to spawn the player", gameObject());
        return;
    }
    _isSpawningPlayer = false;
    if (_canShowHint && !_isFirstLevel) {
        // A replay with a hint on offer: the figure may move before its walk-in ends.
        if (movement) movement->CanMove = true;
        EventManager::instance().TriggerEvent(EventDefineEnum::ShowHintButton, true);
    }
}

void Room::PlayActiveState(bool active) { Extension::CustomSetActive(_player.Get(), active); }

// A request that is not marked first, or that names this very level, removes the room without a
// slide. With level 4 running, (4, true) ends it at once and (7, true) slides it out.
void Room::OnLoadGameByLevel(std::int32_t level, bool isFirst) {
    if (!isFirst || level == _level) {
        EndTheRoom();
        return;
    }
    // Set before the slide so that NextLevel does not send a second request on top of the one
    // being answered.
    _isLoadingLevel = true;
    LevelOutro();
}

void Room::EndLevel() {
    // Booked once per finished attempt, as undo left its coins: a coin taken, undone and taken
    // again is one coin, and a replay only ever raises the level's record.
    GameDataManager& progress = GameDataManager::instance();
    progress.FinishLevel(_levelList, _level, _coinsTaken);
    if (const MoveHistory* history = GetComponent<MoveHistory>())
        progress.BookSwipes(_levelList, _level, history->SwipesSoFar());
    LevelOutro();
    OnExitReached().Invoke();
}

eng::UiEvent<>& Room::OnExitReached() {
    static eng::UiEvent<> reached;
    return reached;
}

void Room::LevelOutro() {
    // One slide-out per room: a second request while sliding must not pull the room back to
    // the origin or report the level twice.
    if (_outroTween) return;
    EffectManager::Instance()->DestroyAll();
    transform()->SetPosition(glm::vec3(0.0f));
    const glm::vec2 to = introDistance * outroDirection;
    _outroTween =
        eng::DOMove(transform(), {to.x, to.y, 0.0f}, SlideDuration()).SetEase(eng::Ease::Linear).OnComplete([this] {
            NextLevel();
        });

    const PlayerMovement* movement = _player ? _player->GetComponent<PlayerMovement>() : nullptr;
    AnalyticsManager::instance().LogEvent(
        AnalyticsEventName::LevelData,
        {AnalyticsParameterName::GainCoins,
         std::to_string(GameDataManager::instance().GetCoinByLevel(_levelList, _level)), AnalyticsParameterName::Deaths,
         std::to_string(movement ? movement->amountOfDeaths() : 0), AnalyticsParameterName::Swipes,
         std::to_string(movement ? movement->amountOfSwipes() : 0)});
}

// Listening stops first, because the request sent below uses the same event this room answers and
// would otherwise come straight back to it.
void Room::NextLevel() {
    StopListening();
    if (!_isLoadingLevel) {
        AdvertiseManager::instance().SwipeLevel();
        EventManager::instance().TriggerEvent(EventDefineEnum::ShowHintButton, false);
        AnalyticsManager::instance().LogEvent(AnalyticsEventName::LevelProgression,
                                              {AnalyticsParameterName::LevelsCompleted, gameObject()->Name()});
        EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, _level + 1, true);
        _isLoadingLevel = true;
    }
    EndTheRoom();
}

void Room::EndTheRoom() {
    // The room is on its way out: later requests in this frame are the next room's.
    StopListening();
    if (entrance) entrance->Dispose();
    // The figure is destroyed separately because RoomBuilder creates it without a parent, so it
    // need not go down with the room's object.
    if (_player) eng::Destroy(_player.Get());
    eng::Destroy(gameObject());
}

// The tweens are killed first: the slide-out's completion callback holds this pointer and must not
// fire on a destroyed room.
void Room::OnDestroy() {
    _introTween.Kill();
    _outroTween.Kill();
    StopListening();
    if (EventManager::HasInstance())
        EventManager::instance().RemoveEventListener(EventDefineEnum::GainCoin, this, &Room::OnGainCoin);
}

// Made on first use, also from const calls such as IsAtRest, which is why the field is mutable.
// Making the keeper does not yet fix the slots; the first capture or restore does.
RoomStateKeeper& Room::Keeper() const {
    if (!_keeper) _keeper = std::make_unique<RoomStateKeeper>(const_cast<Room&>(*this));
    return *_keeper;
}

const RestStateLinks& Room::StateLinks() const { return Keeper(); }

bool Room::IsAtRest() const {
    if (_isEntering || _isLoadingLevel || _introTween.IsActive() || _outroTween.IsActive() ||
        _entranceDoorSequence.IsRunning())
        return false;
    return Keeper().IsAtRest();
}

RoomState Room::CaptureState() const { return Keeper().Capture(); }

void Room::RestoreState(const RoomState& state) {
    // Back from a swipe into the exit: the room returns from its slide-out.
    if (_outroTween) {
        // Killed before it completes, since completion leads to NextLevel and the room's
        // destruction.
        _outroTween.Kill();
        transform()->SetPosition(glm::vec3(0.0f));
    }
    Keeper().Restore(state);
}

// Reached several times on the way out, and also by a room destroyed during its entrance wait,
// when the listener was never added.
void Room::StopListening() {
    if (EventManager::HasInstance())
        EventManager::instance().RemoveEventListener(EventDefineEnum::LoadGameByLevel, this, &Room::OnLoadGameByLevel);
}

} // namespace game
