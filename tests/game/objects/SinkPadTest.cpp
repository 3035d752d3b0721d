#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "game/objects/Lava.h"
#include "game/objects/SinkPad.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/ObjectTestSupport.h"

using namespace game;
using testsupport::LevelSketch;

namespace {

class SinkPadTest : public testsupport::PlayerTest {
protected:
    // A pad with a look, placed over the lava cell (x, 0) after the build.
    SinkPad& PlacePad(int x) {
        auto* pad = static_cast<SinkPad*>(room.Place(
            x, 0, 0,
            [](eng::GameObject& o) {
                auto* made = o.AddComponent<SinkPad>();
                // No template fills these fields here, so the factory sets what the plan and the
                // sinking read.
                made->InteractableType = InteractableType::SinkPad;
                made->playerState = PlayerState::Alive;
                made->visual = eng::GameObject::Create("Visual", o.transform());
                return made;
            },
            "Pad"));
        return *pad;
    }
};

TEST_F(SinkPadTest, FigureCrossingThePad_TakesItOutOfTheRegistrySoTheLavaCountsAgain) {
    room.Floor({".~.#"}).Build();
    SinkPad& pad = PlacePad(1);
    Spawn(0, 0);
    auto& interacted = testsupport::EventTally::On(pad.onInteract);
    testsupport::TurnCounter turns;

    const std::vector<PlayerMoveStep> plan = Swipe(Direction::Right);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].ObjectToHit.Get(), &pad) << "the pad covers the lava";
    EXPECT_EQ(plan[0].PlayerState, PlayerState::Alive);

    Seconds(0.55f); // the step onto the pad is done and the pad was hit
    EXPECT_EQ(interacted.count, 1);
    EXPECT_EQ(turns.count(), 0) << "no base hit reaction";
    EXPECT_EQ(room.objects().GetObject(room.Center(1, 0), 0), nullptr);
    EXPECT_TRUE(pad.visual->activeSelf()) << "it still shows while it sinks";

    Seconds(1.0f);
    EXPECT_FALSE(pad.visual->activeSelf());
    EXPECT_EQ(glm::vec2(pad.transform()->position()), room.Center(1, 0)) << "the shake ends where it began";
    EXPECT_EQ(Position(), room.Center(2, 0));

    const std::vector<PlayerMoveStep> back = Swipe(Direction::Left);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back[0].PlayerState, PlayerState::InLava);
    EXPECT_EQ(back[0].ObjectToHit.Get(), &room.LavaOf(0));
}

TEST_F(SinkPadTest, Hide_DestroysThePadAndCollectsTheObjectsAgain) {
    room.Floor({".~."}).Build();
    SinkPad& pad = PlacePad(1);
    eng::Ref<SinkPad> ref(&pad);
    // Sinking, then hidden before its delayed call: the call must die with it.
    pad.Interact({1.0f, 0.0f}, nullptr);
    // The hit has taken the pad out of the registry, so it is put back; otherwise the check that
    // Hide drops it would have nothing to find.
    room.objects().AddObject(&pad);
    pad.Hide();
    engine->RunFrames(1);
    EXPECT_FALSE(ref);
    // Time runs on so that a delayed call still alive would get its chance to reach the destroyed
    // pad.
    Seconds(1.2f);
    for (const auto& object : room.objects().objects()) EXPECT_TRUE(object) << "the collection dropped the pad";
    EXPECT_EQ(room.objects().GetObject(room.Center(1, 0), 0), nullptr);
}

} // namespace
