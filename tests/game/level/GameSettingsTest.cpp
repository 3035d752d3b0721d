#include "game/level/GameSettingsConfigData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/data/AudioClip.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/level/CameraShakeMgr.h"
#include "game/level/GameDataManager.h"
#include "game/level/GameSettingButtonBase.h"
#include "game/level/GameSettingMenu.h"
#include "game/level/GameSetttingsPage.h"
#include "game/level/SoundManager.h"
#include "game/services/AdvertiseManager.h"
#include "game/services/RemoteManager.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using eng::PlayerPrefs;
using game::GameSettingMenu;
using game::GameSettingsConfigData;
using game::GameSettingType;
using game::GameSetttingsPage;

class GameSettingsTest : public menutest::MenuTest {
protected:
    // The base fixture has to be set up before the menu is built, and the menu is initialized here
    // so that its buttons respond in each test.
    void SetUp() override {
        MenuTest::SetUp();
        menuRoot = Ui("GameMenu");
        menu = menuRoot->GetComponent<GameSettingMenu>();
        menu->Initialize();
    }

    // The lookup has no null checks, so the name must be that of a button directly under TopBar.
    eng::Button* MenuButton(const std::string& name) const {
        return menuRoot->transform()->Find("TopBar/" + name)->gameObject()->GetComponent<eng::Button>();
    }
    // The settings page as the player opens it from the menu.
    GameSetttingsPage* OpenSettings() {
        // Goes through the real button, so opening the page is tested along with whatever a test
        // does on it.
        MenuButton("Settings")->Click();
        return menu->SettingsPage();
    }
    static game::GameSettingButtonBase* Row(GameSetttingsPage* page, GameSettingType type) {
        for (const auto& row : page->settingModuleList)
            if (row->GameSettingType() == type) return row.Get();
        return nullptr;
    }
    // What a restarted program would find: the preference file on disk.
    nlohmann::json PrefsOnDisk() const {
        // The last argument turns exceptions off: text that does not parse gives a discarded value
        // instead of throwing.
        return nlohmann::json::parse(storage_test::ReadBytes(folder / "prefs.json"), nullptr, false);
    }

    eng::GameObject* menuRoot = nullptr;
    GameSettingMenu* menu = nullptr;
};

TEST_F(GameSettingsTest, GetSaveData_ReadsTheStoredText_AnythingButFalseIsOn) {
    const struct {
        std::optional<std::string> stored;
        bool on;
    } cases[] = {
        {std::nullopt, true}, {"True", true},   {"true", true},  {"TRUE", true}, {"False", false}, {"false", false},
        {"FALSE", false},     {"fAlSe", false}, {"maybe", true}, {"", true},     {"0", true},
    };
    for (const auto& c : cases) {
        if (c.stored)
            PlayerPrefs::SetString("Music", *c.stored);
        else
            PlayerPrefs::DeleteKey("Music");
        EXPECT_EQ(GameSettingsConfigData::GetSaveData(GameSettingType::Music), c.on)
            << c.stored.value_or("(never stored)");
    }
    EXPECT_EQ(GameSettingsConfigData::GetFromPref("NeverStored"), "true");

    GameSettingsConfigData::SaveGameSettings(GameSettingType::Sound, false);
    GameSettingsConfigData::SaveGameSettings(GameSettingType::Shake, true);
    EXPECT_EQ(PrefsOnDisk().value("Sound", ""), "False") << "saved at once";
    EXPECT_EQ(PrefsOnDisk().value("Shake", ""), "True");
}

// What is read as on is what the file says from then on; a boolean in any letter case is kept.
TEST_F(GameSettingsTest, AStoredValueThatIsNoBoolean_IsReadAsOn_AndStoredAsTrue) {
    const struct {
        nlohmann::json stored;
        nlohmann::json onDisk;
    } cases[] = {
        {"maybe", "True"},  {"", "True"},     {7, "True"}, {false, "True"}, {nlohmann::json::array(), "True"},
        {"FALSE", "FALSE"}, {"true", "true"},
    };
    for (const auto& c : cases) {
        storage_test::WriteBytes(folder / "prefs.json", nlohmann::json{{"Shake", c.stored}}.dump());
        PlayerPrefs::Reload();
        eng::LogCapture capture;
        GameSettingsConfigData::GetSaveData(GameSettingType::Shake);
        EXPECT_EQ(PrefsOnDisk()["Shake"], c.onDisk) << c.stored;
        EXPECT_EQ(capture.Count("key \"Shake\""), c.stored == c.onDisk ? 0 : 1) << c.stored;
    }
}

// The speed is stored as the other settings are, in its own words: "Fast" or "Normal".
TEST_F(GameSettingsTest, Speed_IsNormalUntilStoredFast_AndItsTextIsReadInAnyLetterCase) {
    const struct {
        nlohmann::json stored; // null: never stored
        bool fast;
        nlohmann::json onDisk;
    } cases[] = {
        {nullptr, false, nullptr},   {"Fast", true, "Fast"},      {"fast", true, "fast"},    {" FAST ", true, " FAST "},
        {"Normal", false, "Normal"}, {"NORMAL", false, "NORMAL"}, {"True", false, "Normal"}, {2, false, "Normal"},
    };
    for (const auto& c : cases) {
        storage_test::WriteBytes(
            folder / "prefs.json",
            (c.stored.is_null() ? nlohmann::json::object() : nlohmann::json{{"Speed", c.stored}}).dump());
        PlayerPrefs::Reload();
        eng::LogCapture capture;
        EXPECT_EQ(GameSettingsConfigData::GetSaveData(GameSettingType::Speed), c.fast) << c.stored;
        EXPECT_EQ(GameSettingsConfigData::GameTimeRate(), c.fast ? 2.0f : 1.0f) << c.stored;
        EXPECT_EQ(PrefsOnDisk().contains("Speed") ? PrefsOnDisk()["Speed"] : nlohmann::json(), c.onDisk) << c.stored;
        EXPECT_EQ(capture.Count("key \"Speed\""), c.stored == c.onDisk ? 0 : 1) << c.stored;
    }

    PlayerPrefs::DeleteKey("Speed");
    game::GameSettingButtonBase* speed = Row(OpenSettings(), GameSettingType::Speed);
    speed->button->OnPointerClick({});
    EXPECT_EQ(speed->titleText->GetText(), "Speed - Fast");
    EXPECT_EQ(PrefsOnDisk().value("Speed", ""), "Fast") << "saved at once";
    EXPECT_EQ(GameSettingsConfigData::GameTimeRate(), 2.0f);
    speed->button->OnPointerClick({});
    EXPECT_EQ(speed->titleText->GetText(), "Speed - Normal");
    EXPECT_EQ(PrefsOnDisk().value("Speed", ""), "Normal");
}

TEST_F(GameSettingsTest, FreshInstall_EverySettingShowsOn_AndThePageIsBuiltOnce) {
    GameSetttingsPage* page = OpenSettings();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->_canvas->enabled());
    ASSERT_EQ(page->settingModuleList.size(), 4u);
    const struct {
        GameSettingType type;
        const char* label;
        bool on;
    } rows[] = {
        {GameSettingType::Sound, "Sound - True", true},
        {GameSettingType::Music, "Music - True", true},
        {GameSettingType::Shake, "Shake - True", true},
        {GameSettingType::Speed, "Speed - Normal", false},
    };
    for (const auto& r : rows) {
        game::GameSettingButtonBase* row = Row(page, r.type);
        ASSERT_NE(row, nullptr) << r.label;
        EXPECT_EQ(row->titleText->GetText(), r.label);
        EXPECT_EQ(row->button->IsOn(), r.on) << r.label;
        EXPECT_EQ(row->currentState, r.on) << r.label;
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound")) << "showing the page stores nothing";
    EXPECT_FALSE(PlayerPrefs::HasKey("Speed"));

    page->transform()->Find("Panel/Close")->gameObject()->GetComponent<eng::Button>()->Click();
    EXPECT_FALSE(page->_canvas->enabled());
    EXPECT_EQ(OpenSettings(), page);
    EXPECT_TRUE(page->_canvas->enabled());
    EXPECT_EQ(menuRoot->transform()->Find("Pages")->childCount(), 1);
}

TEST_F(GameSettingsTest, StoredOff_ShowsOnTheLabelAndOnTheToggle) {
    PlayerPrefs::SetString("Music", "FALSE");
    PlayerPrefs::SetString("Speed", "fast");
    GameSetttingsPage* page = OpenSettings();
    game::GameSettingButtonBase* speed = Row(page, GameSettingType::Speed);
    EXPECT_EQ(speed->titleText->GetText(), "Speed - Fast");
    EXPECT_TRUE(speed->button->IsOn());
    game::GameSettingButtonBase* music = Row(page, GameSettingType::Music);
    EXPECT_EQ(music->titleText->GetText(), "Music - False");
    EXPECT_FALSE(music->button->IsOn());
    EXPECT_FALSE(music->button->graphic->activeSelf()) << "the check mark follows the toggle";
    EXPECT_EQ(PlayerPrefs::GetString("Music"), "FALSE") << "left as stored until the player changes it";
    EXPECT_TRUE(Row(page, GameSettingType::Sound)->button->IsOn());
}

TEST_F(GameSettingsTest, ShakeTurnedOff_StoresFalse_AndTheNextShakeDoesNothing) {
    auto* camera = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
    game::GameSettingButtonBase* shake = Row(OpenSettings(), GameSettingType::Shake);
    // A click flips the toggle, which starts out on because nothing is stored yet. The second
    // click further down turns it on again.
    shake->button->OnPointerClick({});
    EXPECT_EQ(shake->titleText->GetText(), "Shake - False");
    EXPECT_EQ(PrefsOnDisk().value("Shake", ""), "False");
    // The camera has no link to the page; Shake looks at the stored setting when it is called.
    game::CameraShakeMgr::Shake(camera, {1.0f, 0.0f, 0.0f}, 0.5f);
    EXPECT_FALSE(game::CameraShakeMgr::IsShaking(camera));

    shake->button->OnPointerClick({});
    EXPECT_EQ(shake->titleText->GetText(), "Shake - True");
    EXPECT_EQ(PrefsOnDisk().value("Shake", ""), "True");
    game::CameraShakeMgr::Shake(camera, {1.0f, 0.0f, 0.0f}, 0.5f);
    EXPECT_TRUE(game::CameraShakeMgr::IsShaking(camera));
}

// A sound manager as a scene holds it: music at its own volume and two effect players.
struct Speakers {
    explicit Speakers(eng::AudioClip* track) {
        eng::GameObject* go = eng::GameObject::Create("SoundManager");
        // The object stays inactive until the player, the track and the effect sources are
        // assigned, so that the manager starts with everything in place once it is activated.
        go->SetActive(false);
        this->music = go->AddComponent<eng::AudioSource>();
        // A volume other than 1 shows later whether unmuting restores this source's own volume or
        // just full volume.
        this->music->SetVolume(0.6f);
        manager = go->AddComponent<game::SoundManager>();
        manager->bgmPlayer = this->music;
        manager->bgm = track;
        for (int i = 0; i < 2; ++i) {
            effects.push_back(eng::GameObject::Create("Sfx", go->transform())->AddComponent<eng::AudioSource>());
            manager->sfxPlayers.emplace_back(effects.back());
        }
        go->SetActive(true);
    }
    bool AnyEffectPlaying() const {
        for (auto* effect : effects)
            if (effect->IsPlaying()) return true;
        return false;
    }

    eng::AudioSource* music = nullptr;
    game::SoundManager* manager = nullptr;
    std::vector<eng::AudioSource*> effects;
};

TEST_F(GameSettingsTest, SoundAndMusicOff_SilenceAtOnce_AndWhenTheProgramStartsAgain) {
    // Both clips are declared outside the inner block because the speakers built after the restart
    // use them again.
    eng::AudioClip theme("theme", "sounds/theme.wav", 30.0f, false);
    eng::AudioClip blip("blip", "sounds/blip.wav", 5.0f, false);
    {
        Speakers speakers(&theme);
        speakers.manager->PlaySoundEffect(&blip, 1.0f);
        // One second of the 5 s effect has passed, so it is still playing when the sound is
        // switched off. Had it run out, the silence would prove nothing.
        Frames(60);
        GameSetttingsPage* page = OpenSettings();

        Row(page, GameSettingType::Sound)->button->SetIsOn(false);
        EXPECT_FALSE(speakers.AnyEffectPlaying()) << "the effect that played stops";
        speakers.manager->PlaySoundEffect(&blip, 1.0f);
        EXPECT_FALSE(speakers.AnyEffectPlaying()) << "new effects are dropped";

        Row(page, GameSettingType::Music)->button->SetIsOn(false);
        EXPECT_FLOAT_EQ(speakers.music->volume(), 0.0f);
        EXPECT_TRUE(speakers.music->IsPlaying()) << "muted, not stopped";
        Frames(60);
        Row(page, GameSettingType::Music)->button->SetIsOn(true);
        EXPECT_FLOAT_EQ(speakers.music->volume(), 0.6f) << "its own volume again";
        // 60 frames before muting and 60 while muted make 2.0 s: the track's time runs on while it
        // is silent. The tolerance equals three frames.
        EXPECT_NEAR(speakers.music->time(), 2.0f, 0.05f) << "resumed where it was";
        // Leaves the music off, like the sound, so that the restarted program has two stored "off"
        // settings to find.
        Row(page, GameSettingType::Music)->button->SetIsOn(false);
    }

    // The program ends and starts again: the settings come back from the file.
    engine.reset();
    // Runs between the old engine's end and the new one's start, so the new sound manager depends
    // on what was written to the file.
    NewProcess();
    engine = std::make_unique<eng::Engine>(std::make_unique<eng::HeadlessPlatform>());
    Speakers speakers(&theme);
    EXPECT_EQ(game::SoundManager::instance(), speakers.manager);
    EXPECT_TRUE(speakers.music->IsPlaying());
    EXPECT_FLOAT_EQ(speakers.music->volume(), 0.0f);
    speakers.manager->PlaySoundEffect(&blip, 1.0f);
    EXPECT_FALSE(speakers.AnyEffectPlaying());

    // These calls go past the settings page, so the running sound manager must react to the saving
    // itself and not to the toggles.
    GameSettingsConfigData::SaveGameSettings(GameSettingType::Music, true);
    GameSettingsConfigData::SaveGameSettings(GameSettingType::Sound, true);
    EXPECT_FLOAT_EQ(speakers.music->volume(), 0.6f);
    speakers.manager->PlaySoundEffect(&blip, 1.0f);
    EXPECT_TRUE(speakers.AnyEffectPlaying());
}

TEST_F(GameSettingsTest, Restart_RebuildsTheLevelAtOnce_TheInterstitialOnlyPastThePlayTime) {
    // The saved level is 3, which is the number the restart button is expected to load, with false
    // marking it as a restart.
    Saved(3, R"({"CoinsInLevels":[]})");
    ads->results.assign(4, eng::ShowResult::Finished);
    game::RemoteManager::CreateInstance();
    game::AdvertiseManager::CreateInstance();
    menutest::LoadProbe* probe = Probe();

    // 100 s of play are not enough for an interstitial, so the level is just rebuilt.
    game::AdvertiseManager::instance().Update(100.0f);
    MenuButton("Restart")->Click();
    EXPECT_EQ(probe->loads, (std::vector<menutest::LoadProbe::Load>{{3, false}}));
    EXPECT_TRUE(ads->shows.empty());

    // Adds up to 180 s. As 100 s alone showed nothing, the 80 s must have been added to them for
    // the video to appear.
    game::AdvertiseManager::instance().Update(80.0f);
    MenuButton("Restart")->Click();
    EXPECT_EQ(probe->loads.size(), 2u);
    EXPECT_EQ(ads->shows, std::vector<std::string>{"video"});

    // Disposed, the menu's buttons do nothing more.
    menu->Dispose();
    // The button still exists and takes the click, but after disposal it no longer leads to a
    // load, so the count stays at 2.
    MenuButton("Restart")->Click();
    EXPECT_EQ(probe->loads.size(), 2u);
}

} // namespace
