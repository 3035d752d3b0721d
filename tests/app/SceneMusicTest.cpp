/*
 * Walks a session from the title through a level and the end screen and back, and checks after
 * each move which tune is playing. Music reads the tune from the one live sound manager, and Named
 * gives the clip name to compare it with. Start has to succeed before any Step.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Resources.h"
#include "game/level/SoundManager.h"
#include "tests/support/GameFolder.h"

namespace {

class SceneMusicTest : public testsupport::GameFolderTest {
protected:
    // The tune the kept sound manager plays, or "" when none plays.
    static std::string Music() {
        const game::SoundManager* sound = game::SoundManager::instance();
        const eng::AudioSource* player = sound ? sound->bgmPlayer.Get() : nullptr;
        // A missing manager, a missing player, a stopped player and a player without a clip all
        // give "".
        return player && player->IsPlaying() && player->clip() ? player->clip()->Name() : "";
    }

    static std::string Named(const char* clip) { return eng::Resources::Load<eng::AudioClip>(clip)->Name(); }

    void Step(app::GameSession& session, const std::string& step) {
        std::string error;
        // A failed ASSERT leaves only this helper, so the test itself goes on to its next check.
        ASSERT_TRUE(session.Step(step, error)) << step << ": " << error;
    }
};

// The first scene's sound manager stays for the whole run: every scene's own music still plays.
TEST_F(SceneMusicTest, EveryScreenPlaysItsOwnMusic) {
    app::GameSession session;
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    EXPECT_EQ(Music(), Named("clip:music/title"));
    // Kept to compare addresses at the end, which shows that no scene change replaced the manager.
    const game::SoundManager* kept = game::SoundManager::instance();

    Step(session, "tap:Title/TitleScreen/Start");
    EXPECT_EQ(Music(), Named("clip:music/tourist")) << "the tourist levels set their own";

    // The scene is asked for directly rather than by a tap, and the wait step then gives the
    // session time to run it.
    eng::SceneManager::LoadScene("EndScreen");
    Step(session, "wait:0.5");
    EXPECT_EQ(Music(), Named("clip:music/end"));

    Step(session, "tap:End/Home");
    EXPECT_EQ(Music(), Named("clip:music/title"));
    EXPECT_EQ(game::SoundManager::instance(), kept);
}

} // namespace
