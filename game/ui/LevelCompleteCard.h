#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
} // namespace eng

namespace game {

// The card over a room that slides out after its exit: the attempt's swipes against the level's
// par, the coins taken of the level's coins, and a mark when the player matched par.
class LevelCompleteCard : public eng::Component {
    ENG_COMPONENT(LevelCompleteCard)

public:
    void Reflect(eng::FieldVisitor& f) override;

    // `par` 0: the level has not been measured. `totalCoins` 0: no coins to speak of.
    void Show(int swipes, int par, int coins, int totalCoins);
    void Hide();
    bool IsShown() const;

    eng::Ref<eng::Text> swipesText;
    eng::Ref<eng::Text> coinsText;
    eng::Ref<eng::GameObject> parMark;
};

} // namespace game
