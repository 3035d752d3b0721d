#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"

namespace eng {
class TemplateAsset;
class Transform;
} // namespace eng

namespace game {

class LevelSelectButton;

// The level-selection page: a button per level of the level list current when it was built.
// Levels below the furthest one reached can be chosen, and count as done once every coin there
// was collected; player movement waits while it is open.
class SelectLevelPage : public eng::Component {
    ENG_COMPONENT(SelectLevelPage)

public:
    void Reflect(eng::FieldVisitor& f) override;

    // Builds `levelAmount` buttons, numbered from 1, in rows of `columns`.
    void Initialize(std::int32_t levelAmount);
    void Dispose();
    // States and coins are worked out afresh at every showing.
    void ShowPage();
    // Public so that the page's own controls can close it.
    void HidePage();

    const std::vector<eng::Ref<LevelSelectButton>>& Buttons() const { return buttons; }
    std::int32_t LevelAmount() const { return _levelAmount; }

    eng::Ref<eng::TemplateAsset> button;
    eng::Ref<eng::Transform> contentParent;
    eng::ConfigurableEvent _showPage;
    eng::ConfigurableEvent _hidePage;
    // The grid the buttons are laid out in, from the top centre of contentParent, in reference units.
    std::int32_t columns = 4;
    glm::vec2 spacing{40.0f, 40.0f};

private:
    void ClickLevelButton(std::int32_t level);
    void LayOut(eng::GameObject& copy, std::int32_t index) const;

    std::vector<eng::Ref<LevelSelectButton>> buttons;
    std::int32_t _levelAmount = 0;
};

} // namespace game
