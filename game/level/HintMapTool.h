#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/level/LevelData.h"

namespace game {

class HintManager;

// Developer tool: builds one level of a theme with its hint path, to check the path by eye.
class HintMapTool : public eng::Component {
    ENG_COMPONENT(HintMapTool)

public:
    void Reflect(eng::FieldVisitor& f) override;

    // Builds level _levelIndex of theme _themeIndex under _levelRoot and prepares its hint: the
    // catalogue's, else _hintData.
    void LoadGameByLevel();
    void SetTheme(std::int32_t themeIndex);
    // Removes the built level and the hint objects at once.
    void Clean();
    // Removes the built level one child per frame.
    eng::Routine CleanData();

    std::int32_t _themeIndex = 0;
    std::int32_t _levelIndex = 0;
    // A hint data asset ("hints/caves1"), for levels whose entry has none.
    std::string _hintData;
    eng::Ref<HintManager> _hintManager;
    eng::Ref<eng::Transform> _levelRoot;
    eng::Ref<eng::GameObject> _currentLevel;
    LevelData data;
};

} // namespace game
