#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"
#include "game/level/RoomState.h"

namespace game {

class EntranceDoor;
class GridManager;
class ObjectManager;
class RoomStateKeeper;

// The root of a level. Once the level manager has built it, the room runs its own life: it
// collects its objects, places the camera, slides in, lets the figure in through its entrance
// door, answers requests for another level, slides out after the exit and asks for the next
// level, then destroys itself and its figure.
class Room : public eng::Component {
    ENG_COMPONENT(Room)

public:
    Room();
    ~Room() override;

    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;
    void OnDestroy() override;

    // Template settings.
    float entranceDelay = 1.0f; // seconds from the end of the slide-in to the spawn
    float entranceDur = 1.0f;   // seconds the door stays open and the walk-in lasts
    eng::Ref<EntranceDoor> entrance;
    eng::Ref<game::ObjectManager> objectManager;
    eng::Ref<game::GridManager> gridManager;
    glm::vec2 introDirection{0.0f, 1.0f};
    float introDuration = 2.0f;
    float introDistance = 18.0f;
    glm::vec2 outroDirection{0.0f, 1.0f};

    // Called once by the level manager right after it built the room.
    void Initiliaze(bool isFirstLevel, std::int32_t level, bool canShowHint);
    void GetInteractables();
    // The entrance: the wait (with the slide-in when entered anew), then listening and the spawn.
    eng::Routine PlaySequence(float entranceDuration);
    // Once: the figure comes in through the entrance door.
    void SpawnPlayer();
    void PlayActiveState(bool active);
    // Starts the slide-in; its duration in seconds.
    float LevelIntro();
    // Starts the slide-out (once) and reports the level's statistics.
    void LevelOutro();
    // The figure reached the exit: the attempt is finished and its coins booked.
    void EndLevel();
    // Told when a room's figure reaches its exit, as the room starts to slide out.
    static eng::UiEvent<>& OnExitReached();
    // The slide-out is over.
    void NextLevel();
    void EndTheRoom();
    // introDuration at the player's speed: the slide-in and the slide-out.
    float SlideDuration() const;

    std::int32_t level() const { return _level; }
    // The level list the room belongs to, as progress names it (-1: the tourist levels).
    std::int32_t levelList() const { return _levelList; }
    void SetLevelList(std::int32_t list) { _levelList = list; }
    // The spawned figure, or none.
    eng::GameObject* player() const { return _player.Get(); }
    // Another level has been asked for: by this room after its exit, or from outside.
    bool isLoadingLevel() const { return _isLoadingLevel; }
    // The figure reached the exit and the room is sliding out.
    bool hasReachedExit() const { return _outroTween.IsActive() && !_isLoadingLevel; }
    // Initialised and not yet let the figure in: it does not hear load requests meanwhile.
    bool isEntering() const { return _isEntering; }
    // Sliding out, after its exit or for another level.
    bool isLeaving() const { return _isLoadingLevel || _outroTween.IsActive(); }
    // Sliding in, waiting to let the figure in, or sliding out.
    bool isMoving() const { return _isEntering || _introTween.IsActive() || isLeaving(); }
    // A figure built for this room without its entrance (tools, tests): the room keeps it.
    void AdoptPlayer(eng::GameObject* player) { _player = player; }

    // Rest states, for undo and the solver. At rest: no routine, tween or effect that changes
    // play is running and the figure can move. The first capture or restore fixes the room's
    // objects as the slots of every state, so make it on a fresh room of the map.
    bool IsAtRest() const;
    RoomState CaptureState() const;
    // Exact: a capture right after gives `state` again. Plays no event, effect or sound.
    void RestoreState(const RoomState& state);
    // Coins taken since the room was built (or as the last restored state had it).
    int coinsTaken() const { return _coinsTaken; }
    void SetCoinsTaken(int coins) { _coinsTaken = coins; }
    // Which object of a state's slots each scene object is (a slot survives every restore).
    const RestStateLinks& StateLinks() const;

private:
    void OnLoadGameByLevel(std::int32_t level, bool isFirst);
    void OnGainCoin() { ++_coinsTaken; }
    RoomStateKeeper& Keeper() const;
    void StopListening();

    glm::vec3 _cameraOffsetPosition{0.0f};
    std::int32_t _level = 0;
    std::int32_t _levelList = 0;
    eng::Ref<eng::GameObject> _player;
    bool _isSpawningPlayer = true;
    bool _isLoadingLevel = false;
    eng::Tween _introTween;
    eng::Tween _outroTween;
    bool _canShowHint = false;
    bool _isFirstLevel = false;
    bool _isEntering = false;
    eng::RoutineHandle _entranceDoorSequence;
    int _coinsTaken = 0;
    mutable std::unique_ptr<RoomStateKeeper> _keeper;
};

} // namespace game
