#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class TemplateAsset;
class Transform;
} // namespace eng

namespace game {

class GameSetttingsPage;

// The in-game menu: restart the level, open the level selection, open the settings page (built
// on first use), go back to the title, and quit where the platform lets a game quit. Its other
// buttons are wired in data.
class GameSettingMenu : public eng::Component {
    ENG_COMPONENT(GameSettingMenu)

public:
    void Reflect(eng::FieldVisitor& f) override;
    // The buttons' listeners point at this menu: they go with it.
    void OnDestroy() override { Dispose(); }

    void Initialize();
    void Dispose();
    void OnPauseGameButton();
    // Does nothing while restarting is not allowed (CanRestart).
    void OnClickRestartButton();
    void OnClickSettingButton();
    void OnClickBackHomeButton();
    void OnClickCloseGameButton();
    // Not while a page is up, nor while the room slides in or out: a room leaving through its
    // exit would be called back and the finished level played again.
    bool CanRestart() const;

    // None until the settings were first opened.
    GameSetttingsPage* SettingsPage() const { return _gameSetting.Get(); }

    eng::Ref<eng::Button> _restartButton;
    eng::Ref<eng::Button> _pauseGameButton;
    eng::Ref<eng::Button> _closeGameButton;
    eng::Ref<eng::Button> _backToGameButton;
    eng::Ref<eng::Button> _backHomeMenuButton;
    eng::Ref<eng::Button> _settingButton;
    eng::Ref<eng::TemplateAsset> _settingPage;
    eng::Ref<eng::Transform> _pageRoot;

private:
    eng::Ref<GameSetttingsPage> _gameSetting;
    int _pauseToken = 0;
    int _restartToken = 0;
    int _settingToken = 0;
    int _backHomeToken = 0;
    int _closeGameToken = 0;
};

} // namespace game
