#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ConfigurableEvent.h"

namespace eng {
class TemplateAsset;
class Text;
class Transform;
} // namespace eng

namespace game {

class LevelSelectButton;

// The level-selection page: a button per level of the level list being played, under the list's
// name. Levels finished in that list can be chosen, and count as done once every coin there was
// collected; the level being played is marked. Player movement waits while it is open.
class SelectLevelPage : public eng::Component {
    ENG_COMPONENT(SelectLevelPage)

public:
    void Reflect(eng::FieldVisitor& f) override;

    // Builds `levelAmount` buttons for the current level list, numbered from 1, in rows of `columns`.
    void Initialize(std::int32_t levelAmount);
    void Dispose();
    // Built anew when the list changed since; states and coins are worked out afresh every time.
    void ShowPage();
    // Public so that the page's own controls can close it. The input gate goes back to what it
    // was when the page opened: a hint's walk still holds the figure.
    void HidePage();

    const std::vector<eng::Ref<LevelSelectButton>>& Buttons() const { return buttons; }
    std::int32_t LevelAmount() const { return _levelAmount; }
    // The list the buttons were built for, as progress names it (-1: the tourist levels).
    std::int32_t LevelList() const { return _levelList; }

    eng::Ref<eng::TemplateAsset> button;
    eng::Ref<eng::Transform> contentParent;
    // Shows the list's name; optional.
    eng::Ref<eng::Text> titleText;
    eng::ConfigurableEvent _showPage;
    eng::ConfigurableEvent _hidePage;
    // The grid the buttons are laid out in, from the top centre of contentParent, in reference units.
    std::int32_t columns = 4;
    glm::vec2 spacing{40.0f, 40.0f};

private:
    void ClickLevelButton(std::int32_t level);
    void LayOut(eng::GameObject& copy, std::int32_t index) const;

    void Rebuild();

    std::vector<eng::Ref<LevelSelectButton>> buttons;
    std::int32_t _levelAmount = 0;
    std::int32_t _levelList = 0;
    bool _holdsInput = false;
    bool _gateWhenShown = true;
};

} // namespace game
