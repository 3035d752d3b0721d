#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/ui/UIManagerAbstract.h"

namespace eng {
class TweenAnimation;
} // namespace eng

namespace game {

class GameInfoPage;
class GameSettingMenu;
class SelectLevelPage;

// The game scene's interface: the in-game menu, the HUD and the level-selection page, which
// opens when the menu asks for it on the event bus.
class GameUIManager : public UIManagerAbstract {
    ENG_COMPONENT(GameUIManager)

public:
    void Reflect(eng::FieldVisitor& f) override;

    // After the level manager's: the page is built for the level list it selected.
    void Initialize() override;
    void UpdateLogic(float deltaTime) override;
    void Dispose() override;

    std::int32_t TotalLevelAmount() const { return _totalLevelAmount; }

    eng::Ref<eng::TweenAnimation> topMenuAnim;
    eng::Ref<GameSettingMenu> _gameSettingMenu;
    eng::Ref<GameInfoPage> _gameInfoPage;
    eng::Ref<SelectLevelPage> _selectLevelPage;

private:
    void OnOpenSelectLevelPage();

    std::int32_t _totalLevelAmount = 0;
};

} // namespace game
