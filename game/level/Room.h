#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace game {

class EntranceDoor;
class GridManager;
class ObjectManager;

// The root of a level. Once the level manager has built it, the room runs its own life: it
// collects its objects, places the camera, slides in, lets the figure in through its entrance
// door, answers requests for another level, slides out after the exit and asks for the next
// level, then destroys itself and its figure.
class Room : public eng::Component {
    ENG_COMPONENT(Room)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void OnDestroy() override;

    // Template settings.
    float entranceDelay = 1.0f;  // seconds from the end of the slide-in to the spawn
    float entranceDur = 1.0f;    // seconds the door stays open and the walk-in lasts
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
    // The figure reached the exit.
    void EndLevel();
    // The slide-out is over.
    void NextLevel();
    void EndTheRoom();

    std::int32_t level() const { return _level; }
    // The spawned figure, or none.
    eng::GameObject* player() const { return _player.Get(); }
    // Another level has been asked for: by this room after its exit, or from outside.
    bool isLoadingLevel() const { return _isLoadingLevel; }
    // Initialised and not yet let the figure in: it does not hear load requests meanwhile.
    bool isEntering() const { return _isEntering; }

private:
    void OnLoadGameByLevel(std::int32_t level, bool isFirst);
    void StopListening();

    glm::vec3 _cameraOffsetPosition{0.0f};
    std::int32_t _level = 0;
    eng::Ref<eng::GameObject> _player;
    bool _isSpawningPlayer = true;
    bool _isLoadingLevel = false;
    eng::Tween _introTween;
    eng::Tween _outroTween;
    bool _canShowHint = false;
    bool _isFirstLevel = false;
    bool _isEntering = false;
};

} // namespace game
