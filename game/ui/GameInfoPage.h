#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
} // namespace eng

namespace game {

class UiCoin;

// The in-game HUD: the level being played and the coins of this attempt, kept up to date from
// the event bus between Initialize and Dispose.
class GameInfoPage : public eng::Component {
    ENG_COMPONENT(GameInfoPage)

public:
    void Reflect(eng::FieldVisitor& f) override;

    void Initialize();
    void Dispose();

    eng::Ref<UiCoin> uiCoin;
    eng::Ref<eng::Text> levelText;

private:
    void OnLoadGameByLevel(std::int32_t levelIndex, bool isFirstLevel);
    void OnGainCoin();
};

} // namespace game
