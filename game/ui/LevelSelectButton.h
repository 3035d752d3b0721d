#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Color.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Sprite.h"
#include "game/level/LevelData.h"

namespace eng {
class GameObject;
class Image;
class Text;
} // namespace eng

namespace game {

enum class LevelState : std::int32_t {
    locked = 0,
    unlocked = 1,
    completed = 2,
};

inline constexpr eng::EnumName<LevelState> kLevelStateNames[] = {
    {LevelState::locked, "locked"}, {LevelState::unlocked, "unlocked"}, {LevelState::completed, "completed"}};

// One level of the level-selection page: its number, its state as a colour and a picture (a
// padlock, a tick: colour alone must not tell the states apart), an icon per coin of the level
// coloured by whether it was collected, and a mark on the level being played.
class LevelSelectButton : public eng::Component {
    ENG_COMPONENT(LevelSelectButton)

public:
    void Reflect(eng::FieldVisitor& f) override;

    // Shows the number and as many coin icons as the level holds.
    void Initialize(std::int32_t level, std::function<void(std::int32_t)> clickButtonCallback);
    // Bound to the button's click in data. A locked level ignores the press, apart from the log.
    void LoadLevel();
    // Colours the button for its state and shows the state's picture, where one is set.
    void UpdateDate();
    // The coin colours stay as they are.
    void SetToLocked();
    // A level without a coin record (-1) shows every icon as not collected.
    void SetToUnlocked(std::int32_t coinsCollected);
    void SetToCompleted(std::int32_t coinsCollected);
    // Marks the level being played.
    void SetPlaying(bool playing);
    bool IsPlaying() const { return _isPlaying; }

    std::int32_t CurrentLevel() const { return _currentLevel; }
    // The coins the level holds (0 without a catalogue entry).
    std::int32_t CoinAmount() const { return _levelData ? _levelData->CoinAmount : 0; }

    LevelState levelState = LevelState::locked;
    eng::Color lockedColor;
    eng::Color unlockedColor;
    eng::Color completedColor;
    eng::Ref<eng::Sprite> lockedSprite;
    eng::Ref<eng::Sprite> unlockedSprite;
    eng::Ref<eng::Sprite> completedSprite;
    eng::Ref<eng::Text> buttonText;
    eng::Ref<eng::Image> buttonImage;
    std::vector<eng::Ref<eng::Image>> coins;
    eng::Color disabledColor;
    eng::Color enabledColor;
    // Shown on the level being played; optional.
    eng::Ref<eng::GameObject> playingMarker;

private:
    void SetCoins(std::int32_t amount);

    std::int32_t _currentLevel = 0;
    bool _isPlaying = false;
    std::function<void(std::int32_t)> _clickButtonCallback;
    // None when the catalogue has no level list.
    std::optional<LevelData> _levelData;
};

} // namespace game
