/*
 * Loads the furthest level reached, then creates copies of the button template under contentParent
 * and keeps references to their LevelSelectButton components. The loaded level is stored and
 * logged, but not applied to the buttons.
 */
#include "game/ui/LevelSelect.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateAsset.h"
#include "engine/storage/SaveFile.h"
#include "game/level/GameDataManager.h"
#include "game/ui/LevelSelectButton.h"

namespace game {

void LevelSelect::Reflect(eng::FieldVisitor& f) {
    f("button", button);
    f("levelAmount", levelAmount);
    f("contentParent", contentParent);
}

void LevelSelect::Start() {
    LoadData();
    if (!button) return;
    for (std::int32_t i = 0; i < levelAmount; ++i) {
        eng::GameObject* copy = eng::Instantiate(*button, contentParent.Get());
        if (!copy) return;
        // A copy without the component stays in the scene but is not listed, so the list can be
        // shorter than levelAmount.
        if (auto* levelButton = copy->GetComponent<LevelSelectButton>()) buttons.emplace_back(levelButton);
    }
}

void LevelSelect::LoadData() {
    const std::string& key = GameDataManager::MaxReachedLevelKey;
    currentLevel = eng::SaveFile::KeyExists(key) ? eng::SaveFile::LoadInt(key, 1) : 1;
    eng::Log::Write(eng::LogLevel::Info, "Loaded " + std::to_string(currentLevel) + " levels");
}

} // namespace game
