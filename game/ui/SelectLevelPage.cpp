#include "game/ui/SelectLevelPage.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DebugHelper.h"
#include "game/core/EventManager.h"
#include "game/grid/InputController.h"
#include "game/level/GameDataManager.h"
#include "game/level/LevelThemeDatabaseManager.h"
#include "game/ui/LevelSelectButton.h"

namespace game {

void SelectLevelPage::Reflect(eng::FieldVisitor& f) {
    f("button", button);
    f("contentParent", contentParent);
    f("titleText", titleText);
    f("_showPage", _showPage);
    f("_hidePage", _hidePage);
    f("columns", columns);
    f("spacing", spacing);
}

void SelectLevelPage::Initialize(std::int32_t levelAmount) {
    _levelAmount = levelAmount;
    const LevelThemeDatabaseManager& catalogue = LevelThemeDatabaseManager::instance();
    _levelList = catalogue.CurrentListIndex();
    if (eng::Text* title = titleText.Get(); title && catalogue.CurrentList())
        title->SetText(catalogue.CurrentList()->ThemeName());
    if (!button) return;
    const eng::Ref<SelectLevelPage> self(this);
    for (std::int32_t i = 0; i < levelAmount; ++i) {
        eng::GameObject* copy = eng::Instantiate(*button, contentParent.Get());
        if (!copy) return;
        auto* levelButton = copy->GetComponent<LevelSelectButton>();
        if (!levelButton) {
            DebugHelper::Error("the level button template has no LevelSelectButton", gameObject());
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

void SelectLevelPage::Rebuild() {
    for (const auto& levelButton : buttons) {
        if (LevelSelectButton* live = levelButton.Get()) {
            // Out of sight at once: the copy goes only at the end of the frame.
            live->gameObject()->SetActive(false);
            eng::Destroy(live->gameObject());
        }
    }
    buttons.clear();
    Initialize(LevelThemeDatabaseManager::instance().GetAllLevelAmount());
}

void SelectLevelPage::ShowPage() {
    const LevelThemeDatabaseManager& catalogue = LevelThemeDatabaseManager::instance();
    if (catalogue.CurrentListIndex() != _levelList || catalogue.GetAllLevelAmount() != _levelAmount) Rebuild();
    _showPage.Invoke();
    if (!_holdsInput) _gateWhenShown = InputController::CanMove;
    _holdsInput = true;
    InputController::CanMove = false;
    const GameDataManager& progress = GameDataManager::instance();
    const LevelData* playing = catalogue.GetLevelDataByLevel(progress.CurrentLevel());
    for (const auto& ref : buttons) {
        LevelSelectButton* levelButton = ref.Get();
        if (!levelButton) continue;
        const std::int32_t level = levelButton->CurrentLevel();
        const bool isPlaying = playing && playing->Level == level;
        levelButton->SetPlaying(isPlaying);
        // Finished levels stay open, the level being played is open to start again; -1, no
        // record, is no coin collected.
        const std::int32_t coins = progress.GetCoinByLevel(_levelList, level);
        if (progress.IsLevelFinished(_levelList, level) && std::max(coins, 0) >= levelButton->CoinAmount())
            levelButton->SetToCompleted(coins);
        else if (progress.IsLevelFinished(_levelList, level) || isPlaying)
            levelButton->SetToUnlocked(coins);
        else
            levelButton->SetToLocked();
        levelButton->UpdateDate();
    }
}

void SelectLevelPage::HidePage() {
    if (_holdsInput) InputController::CanMove = _gateWhenShown;
    _holdsInput = false;
    _hidePage.Invoke();
}

void SelectLevelPage::ClickLevelButton(std::int32_t level) {
    EventManager::instance().TriggerEvent(EventDefineEnum::LoadGameByLevel, level, true);
    // The load ended whatever held the figure before (a hint's walk): the new level starts free.
    _gateWhenShown = true;
    HidePage();
}

} // namespace game
