#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Sprite.h"
#include "engine/data/Template.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/TilemapRegistration.h"
#include "game/GameRegistration.h"
#include "game/level/Room.h"
#include "game/level/RoomMap.h"
#include "game/objects/Exit.h"
#include "game/objects/Fence.h"
#include "game/objects/MovingBlock.h"
#include "game/objects/Stairs.h"
#include "tests/game/objects/MapRoomFixture.h"

using namespace game;

namespace {

// The test maps with the real templates: which sprite each object shows, and when.
class ObjectLookTest : public testsupport::MapRoomTest {
protected:
    // The name of the sprite on the object's own look.
    static std::string Shown(const InteractableObject& object) { return Shown(*object.visual); }
    // A missing renderer or sprite gives an empty name, so a comparison fails with readable text.
    static std::string Shown(const eng::GameObject& look) {
        const auto* renderer = look.GetComponent<eng::SpriteRenderer>();
        return renderer && renderer->sprite ? renderer->sprite->Name() : "";
    }
};

TEST_F(ObjectLookTest, MapFencesLookLikeTheEdgeTheirPropertyNames) {
    Load("levels/test/fences");
    // Left is the object's name in the map, right the sprite expected straight after loading, with
    // no frame run in between.
    const std::vector<std::pair<std::string, std::string>> fences = {
        {"UpFence", "objects/fence_up"}, {"RightFence", "objects/fence_right"}, {"OpenFence", "objects/fence_post"}};
    for (const auto& [name, sprite] : fences) {
        const auto* fence = Find("Objects/Objects0/" + name)->GetComponent<Fence>();
        ASSERT_NE(fence, nullptr) << name;
        EXPECT_EQ(Shown(*fence), sprite) << name;
    }
}

TEST_F(ObjectLookTest, StairsLookTheWayTheyClimb) {
    struct Case {
        glm::vec2 climb;
        const char* sprite;
    };
    const std::vector<Case> cases = {{{0, 1}, "objects/stairs_up"},
                                     {{0, -1}, "objects/stairs_down"},
                                     {{1, 0}, "objects/stairs_right"},
                                     {{-1, 0}, "objects/stairs_left"}};
    for (const Case& c : cases) {
        auto* stairs = eng::Instantiate("objects/Stairs")->GetComponent<Stairs>();
        stairs->stairDirection = c.climb;
        stairs->Initialize();
        EXPECT_EQ(Shown(*stairs), c.sprite) << c.climb.x << "," << c.climb.y;
    }
}

TEST_F(ObjectLookTest, BlockShowsThePushOnlyWhileItMoves) {
    Load("levels/test/blocks");
    auto& block = *Find("Objects/Objects0/BlockA")->GetComponent<MovingBlock>();
    EXPECT_EQ(Shown(block), "objects/block");
    SpawnFigure(1, 1);
    Swipe(Direction::Right);
    Seconds(0.5f); // the figure's step up to the block
    engine->RunFrames(1);
    ASSERT_TRUE(block.IsMoving());
    EXPECT_EQ(block.animator->currentState(), "Push");
    EXPECT_EQ(Shown(block), "objects/block_push");
    Seconds(0.6f);
    EXPECT_EQ(glm::vec2(block.transform()->position()), Cell(3, 1));
    EXPECT_EQ(Shown(block), "objects/block");
}

TEST_F(ObjectLookTest, ExitShowsTheFigureWalkingOutWhereItStood) {
    Load("levels/test/devices");
    if (!root->GetComponent<Room>()) root->AddComponent<Room>();
    auto& exit = *Find("Objects/Objects0/Exit")->GetComponent<Exit>();
    ASSERT_TRUE(exit.walkOut);
    EXPECT_FALSE(exit.walkOut->activeSelf());
    SpawnFigure(1, 1);
    Swipe(Direction::Right); // over the button, which opens the gate
    Seconds(2.5f);
    Swipe(Direction::Right);
    while (player->gameObject()->activeSelf() && eng::Time::frameCount() < 2000) engine->RunFrames(1);

    ASSERT_TRUE(exit.walkOut->activeSelf());
    const glm::vec3 stood = player->transform()->position();
    EXPECT_EQ(exit.walkOut->transform()->position(), stood);
    const auto* look = exit.walkOut->GetComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(look->sprite);
    EXPECT_EQ(look->sprite->Name(), "player/walk_out");
    EXPECT_EQ(look->CurrentFrame(), 0) << "plays from its first frame";
    Seconds(1.5f);
    EXPECT_EQ(look->CurrentFrame(), static_cast<int>(look->sprite->frames().size()) - 1) << "and stays on its last";
}

} // namespace
