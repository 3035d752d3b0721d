#include "game/ui/GameInfoPage.h"

#include <string>

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/ui/UiCoin.h"

namespace game {

void GameInfoPage::Reflect(eng::FieldVisitor& f) {
    f("uiCoin", uiCoin);
    f("levelText", levelText);
}

void GameInfoPage::Initialize() {
    EventManager& bus = EventManager::instance();
    bus.AddEventListener(EventDefineEnum::LoadGameByLevel, this, &GameInfoPage::OnLoadGameByLevel);
    bus.AddEventListener(EventDefineEnum::GainCoin, this, &GameInfoPage::OnGainCoin);
}

void GameInfoPage::Dispose() {
    EventManager& bus = EventManager::instance();
    bus.RemoveEventListener(EventDefineEnum::LoadGameByLevel, this, &GameInfoPage::OnLoadGameByLevel);
    bus.RemoveEventListener(EventDefineEnum::GainCoin, this, &GameInfoPage::OnGainCoin);
}

void GameInfoPage::OnLoadGameByLevel(std::int32_t levelIndex, bool /*isFirstLevel*/) {
    // The entry's own number: a request past the list's end, or level 0 of a new theme, plays
    // the list's first level, and the HUD names the level actually played.
    const LevelData* entry = LevelThemeDatabaseManager::instance().GetLevelDataByLevel(levelIndex);
    if (eng::Text* text = levelText.Get())
        text->SetText("Level - " + std::to_string(entry ? entry->Level : levelIndex));
    if (UiCoin* coin = uiCoin.Get()) coin->InitCoins(entry ? entry->CoinAmount : 0);
}

void GameInfoPage::OnGainCoin() {
    if (UiCoin* coin = uiCoin.Get()) coin->GainACoin();
}

} // namespace game
