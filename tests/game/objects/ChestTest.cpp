#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Sprite.h"
#include "engine/data/TemplateAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/Chest.h"
#include "game/objects/Key.h"
#include "game/objects/ShakeObject.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/GameAssets.h"
#include "tests/game/objects/ObjectTestSupport.h"

using namespace game;
using testsupport::EventTally;
using testsupport::LevelSketch;

namespace {

// A chest in the middle of an open room, holding the real key template.
class ChestTest : public testsupport::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        testsupport::UseGameAssets();
        treasure = eng::Resources::Load<eng::TemplateAsset>("objects/Key");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test starts
        // with a missing template.
        ASSERT_NE(treasure, nullptr);
    }

    // The returned factory reads treasure and the sprites when the room is built, not when ChestAt
    // is called. It captures the fixture by pointer and must not outlive it.
    LevelSketch::Factory ChestAt(bool withShake = true) {
        return [this, withShake](eng::GameObject& o) {
            if (withShake) o.AddComponent<ShakeObject>();
            auto* chest = o.AddComponent<Chest>();
            chest->visual = eng::GameObject::Create("Visual", o.transform());
            chest->mySpriteRenderer = chest->visual->AddComponent<eng::SpriteRenderer>();
            chest->treasureSlot = eng::GameObject::Create("Slot", o.transform())->transform();
            chest->treasure = treasure;
            chest->openChest = openSprite.get();
            chest->closedChest = closedSprite.get();
            return chest;
        };
    }

    // Rows are listed from the top while y counts upwards, so the chest stands at (2, 2) and the
    // cell below it is (2, 1). The unchecked cast relies on the factory making a Chest.
    Chest& BuildRoom(LevelSketch::Factory chest) {
        room.Floor({".....", ".....", "..C..", ".....", "....."}).Letter('C', std::move(chest)).Build();
        return *static_cast<Chest*>(room.Find('C'));
    }

    void SwipeAndSettle(Direction d) {
        Swipe(d);
        // The limit of 600 frames lets a figure that never becomes free fail the later checks
        // instead of hanging the run.
        for (int i = 0; i < 600 && !player->CanMove; ++i) engine->RunFrames(1);
    }

    // Counts texts equal to the whole string, so a longer line that merely contains "True" does
    // not count.
    static int Lines(const eng::LogCapture& log, const std::string& text) {
        const auto texts = log.Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }

    // Chests take over this pointer as they are built; null gives a chest without treasure.
    eng::TemplateAsset* treasure = nullptr;
    // The fixture owns both sprites and the chests get raw pointers, so the tests can tell the
    // looks apart by address.
    std::unique_ptr<eng::Sprite> openSprite = std::make_unique<eng::Sprite>("chest_open", "", glm::ivec2(0), true);
    std::unique_ptr<eng::Sprite> closedSprite = std::make_unique<eng::Sprite>("chest_closed", "", glm::ivec2(0), true);
};

TEST_F(ChestTest, FirstHitThrowsTheTreasureDownOntoTheFigureOnlyFromBelow) {
    struct Case {
        const char* side;
        glm::ivec2 start;
        Direction swipe;
        bool pickedUp;
    };
    const Case cases[] = {
        {"below", {2, 0}, Direction::Up, true},
        {"left", {0, 2}, Direction::Right, false},
        {"above", {2, 4}, Direction::Down, false},
        {"right", {4, 2}, Direction::Left, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        room = LevelSketch();
        Chest& chest = BuildRoom(ChestAt());
        EventTally& opened = EventTally::On(chest.onOpenChest, "Opened");
        Spawn(c.start.x, c.start.y);
        eng::LogCapture log;

        SwipeAndSettle(c.swipe);
        EXPECT_EQ(opened.count, 1);
        EXPECT_EQ(chest.mySpriteRenderer->sprite.Get(), openSprite.get());
        EXPECT_EQ(Lines(log, c.pickedUp ? "True" : "False"), 1);
        Seconds(1.5f); // the throw takes a second

        const glm::vec2 below = room.Center(2, 1);
        auto* thrown = dynamic_cast<Key*>(room.objects().GetObject(below, 0));
        if (c.pickedUp) {
            EXPECT_EQ(Position(), below);
            EXPECT_EQ(player->inventory, std::vector<CollectibleType>{CollectibleType::Key});
            EXPECT_EQ(thrown, nullptr) << "collected at once";
        } else {
            EXPECT_TRUE(player->inventory.empty());
            ASSERT_NE(thrown, nullptr) << "it lies below the chest";
            EXPECT_EQ(glm::vec2(thrown->transform()->position()), below);
            EXPECT_EQ(thrown->transform()->parent(), &room.Container(0)) << "the chest's container";
            EXPECT_TRUE(thrown->gameObject()->activeInHierarchy());
        }
        eng::Destroy(player->gameObject());
        eng::Destroy(&room.root());
        engine->RunFrames(1);
    }
}

TEST_F(ChestTest, OnAnUpperFloorTheThrowAvoidsThatFloorsLava) {
    room.Floor({".....", ".....", ".....", ".....", "....."});
    // With the chest at (2, 2), the lava lies at (2, 1), where the treasure would normally land.
    // Floor 0 has no lava, so only a check against floor 1 sends the key up to (2, 3).
    room.Floor({".....", ".....", "..C..", "..~..", "....."}).Letter('C', ChestAt()).Build();
    Spawn(0, 2, 1);
    SwipeAndSettle(Direction::Right);
    Seconds(1.5f);
    auto* thrown = dynamic_cast<Key*>(room.objects().GetObject(room.Center(2, 3, 1), 1));
    ASSERT_NE(thrown, nullptr) << "thrown the other way, off floor 1's lava";
    EXPECT_EQ(thrown->CurrentFloor, 1);
    EXPECT_EQ(thrown->transform()->parent(), &room.Container(1));
}

TEST_F(ChestTest, ATreasureThrownBackOntoTheFigureOffLava_DrawsInFrontOfIt) {
    room.Floor({".....", ".....", "..C..", "..~..", "....."}).Letter('C', ChestAt()).Build();
    Spawn(2, 4);
    SwipeAndSettle(Direction::Down);
    Seconds(1.5f);
    ASSERT_EQ(Position(), room.Center(2, 3));
    auto* thrown = dynamic_cast<Key*>(room.objects().GetObject(room.Center(2, 3), 0));
    ASSERT_NE(thrown, nullptr) << "thrown the other way, onto the figure's cell";
    EXPECT_TRUE(player->inventory.empty());
    EXPECT_EQ(thrown->sortingGroup->sortingLayerName, player->sortingGroup->sortingLayerName);
    EXPECT_GT(thrown->sortingGroup->sortingOrder, player->sortingGroup->sortingOrder);
}

TEST_F(ChestTest, SecondHitClosesAndShakesButReleasesNothing) {
    Chest& chest = BuildRoom(ChestAt());
    EventTally& closed = EventTally::On(chest.onCloseChest, "Closed");
    Spawn(0, 2);
    SwipeAndSettle(Direction::Right);
    Seconds(1.5f);
    const size_t registered = room.objects().objects().size();

    SwipeAndSettle(Direction::Right); // against the chest again
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(chest.mySpriteRenderer->sprite.Get(), closedSprite.get());
    engine->RunFrames(5);
    EXPECT_NE(chest.visual->transform()->localPosition(), glm::vec3(0.0f)) << "shaking";
    Seconds(1.5f);
    EXPECT_EQ(chest.visual->transform()->localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(room.objects().objects().size(), registered);
    EXPECT_EQ(chest.transform()->childCount(), 2) << "only its look and its slot";
}

TEST_F(ChestTest, MissingTreasureOrShakeIsLoggedOnceAndSkipped) {
    struct Case {
        const char* what;
        const char* treasureName; // null: none
        bool withShake;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"neither",
         nullptr,
         false,
         {"Chest has no ShakeObject (object 'C_2_2')", "Chest has no treasure (object 'C_2_2')"}},
        {"not a collectible", "fx/Dust", true, {"Chest treasure is not a Collectible (object 'C_2_2')"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        treasure = c.treasureName ? eng::Resources::Load<eng::TemplateAsset>(c.treasureName) : nullptr;
        room = LevelSketch();
        eng::LogCapture log;
        Chest& chest = BuildRoom(ChestAt(c.withShake));
        EXPECT_EQ(log.Texts(), c.lines);
        EventTally& opened = EventTally::On(chest.onOpenChest, "Opened");
        Spawn(0, 2);

        SwipeAndSettle(Direction::Right);
        Seconds(1.5f);
        EXPECT_EQ(opened.count, 1) << "the chest still opens";
        EXPECT_EQ(chest.mySpriteRenderer->sprite.Get(), openSprite.get());
        EXPECT_EQ(room.objects().GetObject(room.Center(2, 1), 0), nullptr) << "nothing thrown";
        eng::Destroy(player->gameObject());
        eng::Destroy(&room.root());
        engine->RunFrames(1);
    }
}

} // namespace
