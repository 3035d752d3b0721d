#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/level/GameSettingType.h"

namespace eng {
class Canvas;
} // namespace eng

namespace game {

class GameSettingButtonBase;

// The settings page: one toggle per setting, each change stored at once. Its canvas shows it.
class GameSetttingsPage : public eng::Component {
    ENG_COMPONENT(GameSetttingsPage)

public:
    void Reflect(eng::FieldVisitor& f) override;
    void OnDestroy() override;

    // Every toggle, control and label, shows the stored setting and stores its changes.
    void Initialize();
    void Show();
    // Bound to the page's close control in data.
    void Hide();
    void ChangeGameSettingTo(GameSettingType gameSetting, bool enable);
    void OnSettingStateChangedHandler(GameSettingType settingType, bool enable);

    eng::UiEvent<GameSettingType, bool> OnGameSettingIsChanged;
    std::vector<eng::Ref<GameSettingButtonBase>> settingModuleList;
    eng::Ref<eng::Canvas> _canvas;

private:
    struct Attached {
        eng::Ref<GameSettingButtonBase> toggle;
        int token;
    };
    std::vector<Attached> _attached;
    bool _holdsInput = false;   // shown, and so holding the input gate
    bool _gateWhenShown = true; // the gate as Show found it
};

} // namespace game
