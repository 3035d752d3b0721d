#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/level/GameSettingsConfigData.h"
#include "game/level/GameSetttingsPage.h"
#include "game/level/SoundManager.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using game::GameSettingsConfigData;
using game::GameSettingType;
using game::SoundManager;

// The game's settings page and HUD beside the game's sound manager.
class UiSoundsTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        UseCatalogue();
        eng::Instantiate("scene/SoundManager");
        ASSERT_NE(SoundManager::instance(), nullptr);
    }

    // The clips the effect players play now, by name.
    std::vector<std::string> Playing() const {
        std::vector<std::string> names;
        for (const auto& player : SoundManager::instance()->sfxPlayers)
            if (player && player->IsPlaying()) names.push_back(player->clip()->Name());
        return names;
    }

    void Quiet() {
        for (const auto& player : SoundManager::instance()->sfxPlayers) player->Stop();
    }

    eng::Toggle* ToggleOf(eng::GameObject* page, const std::string& row) {
        return page->transform()->Find("Panel/" + row)->gameObject()->GetComponent<eng::Toggle>();
    }

    const std::string toggleClip = eng::Resources::Load<eng::AudioClip>("clip:ui_toggle")->Name();
    const std::string clickClip = eng::Resources::Load<eng::AudioClip>("clip:ui_click")->Name();
};

TEST_F(UiSoundsTest, SettingsToggles_SoundWhenFlipped_AndSwitchingSoundOnIsHeard) {
    GameSettingsConfigData::SaveGameSettings(GameSettingType::Sound, false);
    eng::GameObject* page = Ui("SettingsPage");
    page->GetComponent<game::GameSetttingsPage>()->Initialize();
    EXPECT_TRUE(Playing().empty()) << "showing the stored states is silent";

    // Sound was off: the toggle that turns it on is the first thing heard.
    ToggleOf(page, "Sound")->OnPointerClick({});
    EXPECT_TRUE(GameSettingsConfigData::GetSaveData(GameSettingType::Sound));
    EXPECT_EQ(Playing(), std::vector<std::string>{toggleClip});

    Quiet();
    ToggleOf(page, "Shake")->OnPointerClick({});
    EXPECT_EQ(Playing(), std::vector<std::string>{toggleClip});

    // Turning sound off is not answered by a sound.
    Quiet();
    ToggleOf(page, "Sound")->OnPointerClick({});
    EXPECT_FALSE(GameSettingsConfigData::GetSaveData(GameSettingType::Sound));
    EXPECT_TRUE(Playing().empty());

    // Code setting the value it already has is no change, so no sound.
    GameSettingsConfigData::SaveGameSettings(GameSettingType::Sound, true);
    eng::Toggle* music = ToggleOf(page, "Music");
    music->SetIsOn(music->IsOn());
    EXPECT_TRUE(Playing().empty());
}

TEST_F(UiSoundsTest, HudUndoButton_Clicks) {
    eng::GameObject* hud = Ui("Hud");
    hud->transform()->Find("Undo")->gameObject()->GetComponent<eng::Button>()->Click();
    EXPECT_EQ(Playing(), std::vector<std::string>{clickClip});
}

} // namespace
