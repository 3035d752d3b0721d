#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Text;
} // namespace eng

namespace game {

class LevelCompleteCard;
class RoomBanner;
class UiCoin;

// The in-game HUD: the level being played, the coins of this attempt, its swipes beside the
// level's par, the undo button, and the card that tells how the level went while its room
// slides out, kept up to date between Initialize and Dispose.
class GameInfoPage : public eng::Component {
    ENG_COMPONENT(GameInfoPage)

public:
    void Reflect(eng::FieldVisitor& f) override;

    void Initialize();
    void Dispose();

    eng::Ref<UiCoin> uiCoin;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Text> parText;
    eng::Ref<eng::Button> undoButton;
    eng::Ref<LevelCompleteCard> levelCard;
    eng::Ref<RoomBanner> roomBanner;

private:
    void OnLoadGameByLevel(std::int32_t levelIndex, bool isFirstLevel);
    void OnGainCoin();
    void OnAttemptChanged(int swipes, int coins);
    void ShowPar();
    void OnExitReached();
    void ShowCard();

    std::int32_t _par = 0;
    int _swipes = 0;
    int _undoToken = 0;
    int _historyToken = 0;
    int _exitToken = 0;
    bool _finished = false; // this level's exit was reached: its card is up
};

} // namespace game
