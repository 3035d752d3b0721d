#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class TemplateAsset;
class Transform;
} // namespace eng

namespace game {

class LevelSelectButton;

// A plain level list: creates its buttons when the scene starts and leaves them uninitialised.
class LevelSelect : public eng::Component {
    ENG_COMPONENT(LevelSelect)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void Start() override;

    // The furthest level reached from the save file, 1 without one.
    void LoadData();

    eng::Ref<eng::TemplateAsset> button;
    std::int32_t levelAmount = 6;
    eng::Ref<eng::Transform> contentParent;
    std::vector<eng::Ref<LevelSelectButton>> buttons;
    std::int32_t currentLevel = 0;
};

} // namespace game
