#include "game/level/SoundManager.h"

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Blueprint.h"
#include "engine/data/ComponentFactory.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "game/level/InvokeSound.h"
#include "game/level/LevelRegistration.h"
#include "game/level/MusicMgr.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::AudioClip;
using eng::AudioSource;
using game::InvokeSound;
using game::SoundManager;

// The length is in seconds and decides when a player falls idle: 0.3 s is over after 18 frames at
// 60 per second. The test keeps the clip and hands out plain pointers, so it must outlive its
// playing.
std::unique_ptr<AudioClip> Clip(const std::string& name, float length) {
    return std::make_unique<AudioClip>(name, "sounds/" + name + ".wav", length, false);
}

// A sound manager with a music player and three effect players, built inactive and then woken,
// as a scene would: its fields are set before it wakes.
class SoundManagerTest : public testsupport::EngineTest {
protected:
    SoundManager* Build(AudioClip* music, int effectPlayers = 3) {
        eng::GameObject* go = eng::GameObject::Create("SoundManager");
        go->SetActive(false);
        musicPlayer = go->AddComponent<AudioSource>();
        auto* manager = go->AddComponent<SoundManager>();
        manager->bgmPlayer = musicPlayer;
        manager->bgm = music;
        effects.clear();
        for (int i = 0; i < effectPlayers; ++i) {
            effects.push_back(
                eng::GameObject::Create("Sfx" + std::to_string(i), go->transform())->AddComponent<AudioSource>());
            manager->sfxPlayers.emplace_back(effects.back());
        }
        go->SetActive(true);
        return manager;
    }

    std::unique_ptr<AudioClip> theme = Clip("theme", 30.0f);
    std::unique_ptr<AudioClip> blip = Clip("blip", 0.3f);
    std::unique_ptr<AudioClip> long1 = Clip("long", 10.0f);
    AudioSource* musicPlayer = nullptr;
    std::vector<AudioSource*> effects;
};

TEST_F(SoundManagerTest, Awake_BecomesTheInstance_LoopsItsMusicAndSurvivesSceneLoads) {
    SoundManager* manager = Build(theme.get());
    EXPECT_EQ(SoundManager::instance(), manager);
    EXPECT_EQ(manager->gameObject()->scene(), &engine->persistentScene());
    EXPECT_EQ(musicPlayer->clip(), theme.get());
    EXPECT_TRUE(musicPlayer->loop());
    // 2400 frames at 60 per second make the 40 s.
    Frames(60 * 40);
    EXPECT_TRUE(musicPlayer->IsPlaying()) << "40 s into a 30 s clip: it loops";
}

TEST_F(SoundManagerTest, FromTemplate_PlayersAndMusicAreWiredBeforeItWakes) {
    // The asset root is shared by the whole process. It is saved here and put back at the end so
    // that later tests find their own assets.
    const std::filesystem::path oldRoot = eng::Resources::Root();
    eng::Resources::SetRoot(TD_TEST_DATA_DIR);
    // The template names its components by type, so both sets have to be registered before it is
    // instantiated.
    eng::RegisterEngineComponents();
    game::RegisterLevelComponents();
    const auto json = nlohmann::json::parse(R"({
        "name": "SoundManager",
        "components": [{"type": "SoundManager", "fields": {
            "bgmPlayer": "Music:AudioSource", "bgm": "clip:beep", "sfxPlayers": ["Sfx0:AudioSource", "Sfx1:AudioSource"]}}],
        "children": [
            {"name": "Music", "components": [{"type": "AudioSource", "fields": {"volume": 0.6}}]},
            {"name": "Sfx0", "components": [{"type": "AudioSource"}]},
            {"name": "Sfx1", "components": [{"type": "AudioSource"}]}
        ]})");
    std::string error;
    auto blueprint = eng::Blueprint::ParseTemplate(json, "templates/SoundManager.json", error);
    ASSERT_NE(blueprint, nullptr) << error;
    eng::LogCapture log;
    eng::GameObject* root = eng::Instantiate(*blueprint);
    ASSERT_NE(root, nullptr);
    // Nothing may be logged while the references to the child players and the clip are being
    // resolved.
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Texts());

    auto* manager = root->GetComponent<SoundManager>();
    ASSERT_EQ(manager->sfxPlayers.size(), 2u);
    EXPECT_TRUE(manager->sfxPlayers[1]);
    AudioSource* music = manager->bgmPlayer.Get();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_EQ(music->clip()->Name(), "beep");
    EXPECT_FLOAT_EQ(music->volume(), 0.6f);
    // One second is twice the clip's length, so the player can still be running just because it
    // loops.
    Frames(60);
    EXPECT_TRUE(music->IsPlaying()) << "a 0.5 s clip played as looping music";
    eng::Resources::SetRoot(oldRoot);
}

// The end screen and a return to the title bring their own manager: it goes, its music stays.
TEST_F(SoundManagerTest, Awake_LaterManager_HandsItsMusicToTheFirstAndRemovesItself) {
    SoundManager* first = Build(theme.get());
    // Saved because the next Build points musicPlayer at the second manager's player.
    AudioSource* firstMusic = musicPlayer;
    auto end = Clip("end", 5.0f);
    SoundManager* second = Build(end.get());
    // The second manager's object still exists here and goes by the end of the next frame; the
    // reference then turns false.
    eng::Ref<eng::GameObject> secondObject = second->gameObject();
    EXPECT_EQ(SoundManager::instance(), first);
    EXPECT_FALSE(musicPlayer->IsPlaying()) << "its own player stays silent";
    EXPECT_EQ(firstMusic->clip(), end.get());
    EXPECT_TRUE(firstMusic->IsPlaying());
    EXPECT_TRUE(firstMusic->loop());
    Frames(1);
    EXPECT_FALSE(secondObject);

    // A scene without music of its own (the game scene: its themes set the music) changes nothing.
    Frames(60);
    // No frame runs between this reading and the comparisons below, so the time has to match: a
    // restart would put it back to zero.
    const float playedFor = firstMusic->time();
    EXPECT_GT(playedFor, 0.5f);
    Build(nullptr);
    EXPECT_EQ(firstMusic->clip(), end.get());
    EXPECT_FLOAT_EQ(firstMusic->time(), playedFor);
    // Nor does one bringing the tune that already plays: it is not started over.
    Build(end.get());
    EXPECT_FLOAT_EQ(firstMusic->time(), playedFor);
    Frames(1);
    EXPECT_EQ(SoundManager::instance(), first);
}

// A direct request starts the tune over even if it is already playing, whereas a later manager
// bringing the same tune leaves it running.
TEST_F(SoundManagerTest, PlayBackGroundMusic_SameClipAgain_RestartsFromTheBeginning) {
    SoundManager* manager = Build(theme.get());
    Frames(90);
    // 90 frames are 1.5 s.
    EXPECT_NEAR(musicPlayer->time(), 1.5f, 0.02f);
    manager->PlayBackGroundMusic(theme.get());
    EXPECT_FLOAT_EQ(musicPlayer->time(), 0.0f);
    EXPECT_TRUE(musicPlayer->IsPlaying());

    manager->PlayBackGroundMusic(nullptr);
    EXPECT_EQ(musicPlayer->clip(), theme.get()) << "no clip changes nothing";
    EXPECT_TRUE(musicPlayer->IsPlaying());
}

TEST_F(SoundManagerTest, PlaySoundEffect_GoesToTheFirstIdlePlayerOrIsDropped) {
    const struct {
        std::array<bool, 3> busy;
        int expected; // -1: dropped
    } cases[] = {
        {{false, false, false}, 0}, {{true, false, false}, 1}, {{true, true, false}, 2},
        {{false, true, true}, 0},   {{true, true, true}, -1},
    };
    SoundManager* manager = Build(nullptr);
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) {
            effects[i]->Stop();
            effects[i]->SetClip(long1.get());
            if (c.busy[i]) effects[i]->Play();
        }
        manager->PlaySoundEffect(blip.get(), 0.25f);
        for (int i = 0; i < 3; ++i) {
            const bool chosen = i == c.expected;
            EXPECT_EQ(effects[i]->clip(), chosen ? blip.get() : long1.get())
                << "case " << c.expected << ", player " << i;
            EXPECT_EQ(effects[i]->IsPlaying(), c.busy[i] || chosen) << "case " << c.expected << ", player " << i;
            if (chosen) {
                EXPECT_FLOAT_EQ(effects[i]->volume(), 0.25f);
            }
        }
    }
}

TEST_F(SoundManagerTest, PlaySoundEffect_PlayerIdleAgainOnceItsClipHasEnded) {
    SoundManager* manager = Build(nullptr, 1);
    manager->PlaySoundEffect(blip.get(), 1.0f);
    auto other = Clip("other", 0.3f);
    manager->PlaySoundEffect(other.get(), 1.0f);
    EXPECT_EQ(effects[0]->clip(), blip.get()) << "busy: dropped";
    // 20 frames are about 0.33 s, just past the 18 the clip lasts.
    Frames(20);
    manager->PlaySoundEffect(other.get(), 1.0f);
    EXPECT_EQ(effects[0]->clip(), other.get()) << "a 0.3 s clip has ended after 20 frames";
}

TEST_F(SoundManagerTest, InvokeSound_OneClip_AlwaysPlaysThatClip) {
    Build(nullptr, 1);
    auto* invoke = eng::GameObject::Create("Player")->AddComponent<InvokeSound>();
    invoke->audioClips.emplace_back(blip.get());
    invoke->volume = 0.5f;
    // The clip is picked at random, so one call would prove little; twenty would show a pick
    // outside the one-entry list.
    for (int i = 0; i < 20; ++i) {
        invoke->Invoke();
        EXPECT_EQ(effects[0]->clip(), blip.get());
        EXPECT_TRUE(effects[0]->IsPlaying());
        EXPECT_FLOAT_EQ(effects[0]->volume(), 0.5f);
        // There is a single effect player, and if it were still busy the next sound would be
        // dropped.
        effects[0]->Stop();
    }
}

TEST_F(SoundManagerTest, InvokeSound_FourClips_EachCanBeChosen) {
    // A fixed seed makes the draws the same on each run.
    eng::Random::InitState(11);
    Build(nullptr, 1);
    auto* invoke = eng::GameObject::Create("Player")->AddComponent<InvokeSound>();
    std::vector<std::unique_ptr<AudioClip>> clips;
    for (int i = 0; i < 4; ++i) {
        clips.push_back(Clip("slide" + std::to_string(i), 0.2f));
        invoke->audioClips.emplace_back(clips.back().get());
    }
    std::set<AudioClip*> chosen;
    // With 200 draws from four clips, missing one by chance is practically impossible. Three
    // distinct clips would point to a range that stops one short, and a null to one that goes too
    // far.
    for (int i = 0; i < 200; ++i) {
        invoke->Invoke();
        chosen.insert(effects[0]->clip());
        effects[0]->Stop();
    }
    EXPECT_EQ(chosen.size(), 4u);
    EXPECT_FALSE(chosen.contains(nullptr));
}

// The same empty list is tried twice. Without a manager the call ends quietly; with one it logs a
// single warning and leaves the players silent.
TEST_F(SoundManagerTest, InvokeSound_EmptyList_WarnsOnlyWhenThereIsASoundManager) {
    auto* invoke = eng::GameObject::Create("Player")->AddComponent<InvokeSound>();
    eng::LogCapture log;
    invoke->Invoke();
    EXPECT_FALSE(log.Contains("No sound added")) << "without a sound manager nothing happens";

    Build(nullptr);
    invoke->Invoke();
    ASSERT_EQ(log.Count("No sound added"), 1);
    for (const auto& line : log.Lines())
        if (line.text == "No sound added") {
            EXPECT_EQ(line.level, eng::LogLevel::Warn);
        }
    for (AudioSource* player : effects) EXPECT_FALSE(player->IsPlaying());
}

// The instance is created on first use and placed in the persistent scene. Neither StopMusic nor
// DestroyMusicMgr removes it, so asking again returns the same object.
TEST_F(SoundManagerTest, MusicMgr_Instance_IsCreatedOnceAndKeptAcrossScenes) {
    game::MusicMgr* music = game::MusicMgr::Instance();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject()->scene(), &engine->persistentScene());
    EXPECT_EQ(game::MusicMgr::Instance(), music);
    EXPECT_EQ(music->bgMusic, INT32_MIN);
    music->StopMusic();
    music->DestroyMusicMgr();
    EXPECT_EQ(game::MusicMgr::Instance(), music) << "the calls do nothing";
}

} // namespace
