#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/level/LevelManagerAbstract.h"

namespace eng {
class GameObject;
class Light2D;
class TemplateAsset;
class Transform;
} // namespace eng

namespace game {

class HintManager;
class Room;

// The level flow: resumes the saved level, builds each requested room, moves on to the next
// theme when a list is done and to the end screen after the last theme, and plays hints.
class GameLevelManger : public LevelManagerAbstract {
    ENG_COMPONENT(GameLevelManger)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void OnDestroy() override;

    void Initialize() override;
    void UpdateLogic(float dt) override;
    void StartLevelScene() override;
    void Dispose() override;

    eng::Ref<eng::Transform> _levelRoot;
    bool _skipTourist = false;
    eng::Ref<HintManager> _hintManager;

    std::int32_t themeIndex() const { return _themeIndex; }
    std::int32_t totalLevelAmount() const { return _totalLevelAmount; }
    Room* currentRoom() const { return _currentRoom.Get(); }
    eng::Light2D* currentLight() const { return _currentLight.Get(); }

private:
    void OnLoadGameByLevel(std::int32_t levelIndex, bool isFirstLevel);
    void OnShowHintPlayerMove();
    void EndHint();
    void SetTheme(std::int32_t themeIndex);
    void CarryOverFinishedLevels();
    // The light as a sibling of this manager, replacing the one there is.
    void PlaceLight(eng::TemplateAsset& light);
    void StopListening();

    std::int32_t _themeIndex = 0;
    std::int32_t _loadLevel = 1;
    eng::Ref<eng::GameObject> _currentLevel;
    std::int32_t _totalLevelAmount = 0;
    eng::Ref<eng::Light2D> _currentLight;
    eng::Ref<Room> _currentRoom;
    bool _initialized = false;
    bool _isPlayingHint = false;
};

} // namespace game
