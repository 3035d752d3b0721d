/*
 * Builds the grid of level buttons and refreshes it from the player's progress each time it opens.
 * Initialize must come before ShowPage, which otherwise has no buttons to update. A press goes
 * from the button through its callback to ClickLevelButton, which raises LoadGameByLevel and
 * closes the page. ShowPage and HidePage share InputController::CanMove: the first turns it off
 * and the second turns it on again.
 */
#include "game/ui/SelectLevelPage.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DebugHelper.h"
#include "game/core/EventManager.h"
#include "game/grid/InputController.h"
#include "game/level/GameDataManager.h"
#include "game/ui/LevelSelectButton.h"

namespace game {

void SelectLevelPage::Reflect(eng::FieldVisitor& f) {
    f("button", button);
    f("contentParent", contentParent);
    f("_showPage", _showPage);
    f("_hidePage", _hidePage);
    f("columns", columns);
    f("spacing", spacing);
}

void SelectLevelPage::Initialize(std::int32_t levelAmount) {
    _levelAmount = levelAmount;
    if (!button) return;
    // Weak, so a button pressed after the page has gone does nothing.
    const eng::Ref<SelectLevelPage> self(this);
    for (std::int32_t i = 0; i < levelAmount; ++i) {
        eng::GameObject* copy = eng::Instantiate(*button, contentParent.Get());
        if (!copy) return;
        auto* levelButton = copy->GetComponent<LevelSelectButton>();
        if (!levelButton) {
            DebugHelper::Error("the level button template has no LevelSelectButton", gameObject());
            // Every copy comes from the same template, so this one is removed and building stops.
            eng::Destroy(copy);
            return;
        }
        // Named by its level, so a path finds the button of a level.
        copy->SetName(std::to_string(i + 1));
        LayOut(*copy, i);
        buttons.emplace_back(levelButton);
        levelButton->Initialize(i + 1, [self](std::int32_t level) {
            if (SelectLevelPage* page = self.Get()) page->ClickLevelButton(level);
        });
    }
}

void SelectLevelPage::LayOut(eng::GameObject& copy, std::int32_t index) const {
    auto* rect = copy.GetComponent<eng::RectTransform>();
    if (!rect) return;
    // At least 1, since the column count is a divisor below.
    const std::int32_t perRow = std::max(1, columns);
    const std::int32_t column = index % perRow;
    const std::int32_t row = index / perRow;
    const glm::vec2 step = rect->sizeDelta + spacing;
    // Anchors and pivot at the top centre make the position below an offset from the parent's top
    // centre, where a negative y goes down.
    rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.5f, 1.0f);
    // Four columns sit at -1.5, -0.5, 0.5 and 1.5 steps, centred on the parent. Index 5 is column
    // 1 of row 1: half a step left and one step down. A short last row still starts at the left.
    rect->SetAnchoredPosition({(static_cast<float>(column) - static_cast<float>(perRow - 1) * 0.5f) * step.x,
                               -static_cast<float>(row) * step.y});
}

void SelectLevelPage::Dispose() {
    for (const auto& levelButton : buttons)
        if (LevelSelectButton* live = levelButton.Get()) eng::Destroy(live);
}

void SelectLevelPage::ShowPage() {
    _showPage.Invoke();
    InputController::CanMove = false;
    const GameDataManager& progress = GameDataManager::instance();
    for (const auto& ref : buttons) {
        LevelSelectButton* levelButton = ref.Get();
        if (!levelButton) continue;
        // Strictly below: the furthest level reached is itself still locked.
        if (levelButton->CurrentLevel() < progress.MaxReachedLevel()) {
            // Done: passed with nothing left to collect there (-1, no record, is none collected).
            const std::int32_t coins = progress.GetCoinByLevelIndex(levelButton->CurrentLevel());
            // For a level with three coins, a record of 2 gives unlocked and 3 gives completed.
            // Raising -1 to 0 lets a level that holds no coins count as completed without a
            // record.
            if (std::max(coins, 0) >= levelButton->CoinAmount())
                levelButton->SetToCompleted(coins);
            else
                levelButton->SetToUnlocked(coins);
        } else {
            levelButton->SetToLocked();
        }
        levelButton->UpdateDate();
    }
}

void SelectLevelPage::HidePage() {
    InputController::CanMove = true;
    _hidePage.Invoke();
}

void SelectLevelPage::ClickLevelButton(std::int32_t level) {
    EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, level, true);
    // Comes after the event, so movement is turned back on only once the load has been requested.
    HidePage();
}

} // namespace game
