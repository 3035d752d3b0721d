#include "game/ui/LevelSelectButton.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Extension.h"
#include "game/level/LevelThemeDatabaseManager.h"

namespace game {

void LevelSelectButton::Reflect(eng::FieldVisitor& f) {
    f.Enum("levelState", levelState, kLevelStateNames);
    f("lockedColor", lockedColor);
    f("unlockedColor", unlockedColor);
    f("completedColor", completedColor);
    f("lockedSprite", lockedSprite);
    f("unlockedSprite", unlockedSprite);
    f("completedSprite", completedSprite);
    f("buttonText", buttonText);
    f("buttonImage", buttonImage);
    f("coins", coins);
    f("disabledColor", disabledColor);
    f("enabledColor", enabledColor);
    f("playingMarker", playingMarker);
}

void LevelSelectButton::Initialize(std::int32_t level, std::function<void(std::int32_t)> clickButtonCallback) {
    _currentLevel = level;
    if (eng::Text* text = buttonText.Get()) text->SetText(std::to_string(level));
    _clickButtonCallback = std::move(clickButtonCallback);
    const LevelData* entry = LevelThemeDatabaseManager::instance().GetLevelDataByLevel(level);
    // Kept as a copy, so CoinAmount does not depend on the catalogue's pointer staying valid.
    _levelData = entry ? std::optional<LevelData>(*entry) : std::nullopt;
    const std::int32_t coinAmount = CoinAmount();
    // With five icons and a level of three coins, icons 0 to 2 are shown and 3 and 4 hidden. An
    // unset icon is skipped but still uses up its index.
    for (std::size_t i = 0; i < coins.size(); ++i)
        if (eng::Image* icon = coins[i].Get())
            Extension::CustomSetActive(icon->gameObject(), static_cast<std::int32_t>(i) < coinAmount);
}

void LevelSelectButton::LoadLevel() {
    eng::Log::Write(eng::LogLevel::Info, "Pressing button");
    // Without a callback, as before Initialize, the press is dropped too.
    if (levelState != LevelState::locked && _clickButtonCallback) _clickButtonCallback(_currentLevel);
}

void LevelSelectButton::UpdateDate() {
    eng::Image* image = buttonImage.Get();
    if (!image) return;
    eng::Sprite* picture = nullptr;
    switch (levelState) {
    case LevelState::locked: image->color = lockedColor, picture = lockedSprite.Get(); break;
    case LevelState::unlocked: image->color = unlockedColor, picture = unlockedSprite.Get(); break;
    case LevelState::completed: image->color = completedColor, picture = completedSprite.Get(); break;
    }
    // An unset picture leaves the current sprite in place, while the colour has already changed.
    if (picture) image->sprite = picture;
}

void LevelSelectButton::SetToLocked() { levelState = LevelState::locked; }

void LevelSelectButton::SetToUnlocked(std::int32_t coinsCollected) {
    levelState = LevelState::unlocked;
    SetCoins(coinsCollected);
}

void LevelSelectButton::SetToCompleted(std::int32_t coinsCollected) {
    levelState = LevelState::completed;
    SetCoins(coinsCollected);
}

void LevelSelectButton::SetPlaying(bool playing) {
    _isPlaying = playing;
    Extension::CustomSetActive(playingMarker.Get(), playing);
}

void LevelSelectButton::SetCoins(std::int32_t amount) {
    // Only the number of collected coins is known, not which ones, so icons fill from the first.
    // An amount of 2 gives icons 0 and 1 enabledColor and the rest disabledColor; 0 and -1 light
    // none.
    for (std::size_t i = 0; i < coins.size(); ++i)
        if (eng::Image* icon = coins[i].Get())
            icon->color = static_cast<std::int32_t>(i) < amount ? enabledColor : disabledColor;
}

} // namespace game
