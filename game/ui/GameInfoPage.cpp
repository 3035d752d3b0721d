#include "game/ui/GameInfoPage.h"

#include <string>

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/level/MoveHistory.h"
#include "game/level/Room.h"
#include "game/ui/LevelCompleteCard.h"
#include "game/ui/RoomBanner.h"
#include "game/ui/UiCoin.h"

namespace game {

void GameInfoPage::Reflect(eng::FieldVisitor& f) {
    f("uiCoin", uiCoin);
    f("levelText", levelText);
    f("parText", parText);
    f("undoButton", undoButton);
    f("levelCard", levelCard);
    f("roomBanner", roomBanner);
}

void GameInfoPage::Initialize() {
    EventManager& bus = EventManager::instance();
    bus.AddEventListener(EventDefineEnum::LoadGameByLevel, this, &GameInfoPage::OnLoadGameByLevel);
    bus.AddEventListener(EventDefineEnum::GainCoin, this, &GameInfoPage::OnGainCoin);
    // The event is static: a HUD destroyed without Dispose must simply no longer be told.
    eng::Ref<GameInfoPage> self(this);
    _historyToken = MoveHistory::OnChanged().AddListener([self](int swipes, int coins) {
        if (self) self->OnAttemptChanged(swipes, coins);
    });
    _exitToken = Room::OnExitReached().AddListener([self] {
        if (self) self->OnExitReached();
    });
    if (eng::Button* button = undoButton.Get())
        _undoToken = button->onClicked.AddListener([] {
            if (MoveHistory* history = MoveHistory::Current()) history->Undo();
        });
}

void GameInfoPage::Dispose() {
    EventManager& bus = EventManager::instance();
    bus.RemoveEventListener(EventDefineEnum::LoadGameByLevel, this, &GameInfoPage::OnLoadGameByLevel);
    bus.RemoveEventListener(EventDefineEnum::GainCoin, this, &GameInfoPage::OnGainCoin);
    MoveHistory::OnChanged().RemoveListener(_historyToken);
    Room::OnExitReached().RemoveListener(_exitToken);
    if (eng::Button* button = undoButton.Get()) button->onClicked.RemoveListener(_undoToken);
    _historyToken = _undoToken = _exitToken = 0;
}

void GameInfoPage::OnLoadGameByLevel(std::int32_t levelIndex, bool isFirstLevel) {
    // The entry's own number: a request past the list's end, or level 0 of a new theme, plays
    // the list's first level, and the HUD names the level actually played.
    const LevelThemeDatabaseManager& catalogue = LevelThemeDatabaseManager::instance();
    const LevelData* entry = catalogue.GetLevelDataByLevel(levelIndex);
    if (eng::Text* text = levelText.Get())
        text->SetText("Level - " + std::to_string(entry ? entry->Level : levelIndex));
    if (UiCoin* coin = uiCoin.Get()) coin->InitCoins(entry ? entry->CoinAmount : 0);
    _par = entry ? entry->Par : 0;
    _swipes = 0;
    ShowPar();
    // The next room has arrived.
    _finished = false;
    if (LevelCompleteCard* card = levelCard.Get()) card->Hide();
    if (RoomBanner* banner = roomBanner.Get())
        banner->OnRoomOpened(catalogue.CurrentList(), entry, levelIndex, isFirstLevel,
                             catalogue.CurrentListIndex() == -1);
}

void GameInfoPage::OnGainCoin() {
    if (UiCoin* coin = uiCoin.Get()) coin->GainACoin();
}

void GameInfoPage::OnAttemptChanged(int swipes, int coins) {
    _swipes = swipes;
    ShowPar();
    // An undone move gives its coins back to the room, and so takes them off the indicator.
    if (UiCoin* coin = uiCoin.Get(); coin && coin->CurrentAmount() != coins) coin->SetCurrentAmount(coins);
    if (RoomBanner* banner = roomBanner.Get(); banner && swipes > 0) banner->OnMoved();
    // The swipe into the exit is counted after the room has started to leave.
    if (_finished) ShowCard();
}

void GameInfoPage::OnExitReached() {
    _finished = true;
    ShowCard();
}

void GameInfoPage::ShowCard() {
    LevelCompleteCard* card = levelCard.Get();
    const UiCoin* coin = uiCoin.Get();
    if (card) card->Show(_swipes, _par, coin ? coin->CurrentAmount() : 0, coin ? coin->Total() : 0);
}

void GameInfoPage::ShowPar() {
    eng::Text* text = parText.Get();
    if (!text) return;
    // Levels not yet measured have no par to show.
    text->SetText(_par > 0 ? std::to_string(_swipes) + " / par " + std::to_string(_par) : std::to_string(_swipes));
}

} // namespace game
