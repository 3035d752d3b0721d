#include "app/ModelScene.h"

#include <string>

#include <gtest/gtest.h>

#include "app/ModelCheck.h"
#include "app/Solver.h"
#include "engine/data/Resources.h"
#include "game/GameRegistration.h"
#include "game/level/Room.h"
#include "game/objects/Exit.h"
#include "game/objects/SwitchButton.h"
#include "tests/support/GameServicesFixture.h"

namespace {

class ModelSceneTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        game::RegisterGameComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }
    static std::string Asset(const char* relative) { return std::string(TD_ASSET_DIR) + "/" + relative; }
};

// A switch wired to more than its own looks would change the room in a way the model does not
// play: such a room is left to the scene's own search rather than modelled wrong.
TEST_F(ModelSceneTest, AnObjectWiredBeyondItsOwnParts_IsNotModelled_ItsOwnLooksAre) {
    app::Solver scene;
    std::string error;
    ASSERT_TRUE(scene.Load(Asset("levels/test/devices.tmj"), error)) << error;
    app::ModelScene bridge;
    ASSERT_TRUE(bridge.Build(*scene.room(), *scene.figure(), error)) << error;

    auto* button = scene.room()->GetComponentInChildren<game::SwitchButton>(true);
    auto* exit = scene.room()->GetComponentInChildren<game::Exit>(true);
    ASSERT_TRUE(button && exit);
    button->_unlockEvent.Add(eng::Ref<eng::Object>(exit->gameObject()), "SetActive", false);
    app::ModelScene wired;
    EXPECT_FALSE(wired.Build(*scene.room(), *scene.figure(), error));
    EXPECT_NE(error.find("does not follow"), std::string::npos) << error;
}

// The model's whole graph of a room with a pushed block, a sink pad and lava agrees with the
// scene's, and a mismatch would be reported with the swipes that lead to it.
TEST_F(ModelSceneTest, EveryRestOfABlocksRoom_IsTheSceneOfTheSameSwipes) {
    const app::ModelCheckResult r = app::CheckModel(Asset("levels/test/blocks.tmj"), 100000);
    EXPECT_TRUE(r.agreed) << r.error;
    EXPECT_FALSE(r.limited);
    EXPECT_GT(r.states, 1);
    EXPECT_EQ(r.comparisons + r.leftTheRoom, 4 * r.states);
}

} // namespace
