#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/TemplateAsset.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "game/core/EventManager.h"
#include "game/objects/Coins.h"
#include "game/objects/TableObject.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/GameAssets.h"

using namespace game;
using testsupport::LevelSketch;
using testsupport::PlaceTemplate;

namespace {

constexpr glm::vec2 kUp{0, 1}, kLeft{-1, 0}, kRight{1, 0};

// The listener is a plain function without a context, so its count has to be global; the test that
// uses it resets it first.
int g_coins = 0;
void OnGainCoin() { ++g_coins; }

class TableObjectTest : public testsupport::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        testsupport::UseGameAssets();
    }

    // The table template at (x, y), carrying `item` (a template under objects/, or none).
    TableObject* PlaceTable(LevelSketch& sketch, int x, int y, const std::string& item = "Coin", int floor = 0) {
        auto* table = PlaceTemplate<TableObject>(sketch, "Table", x, y, floor);
        // The item is set before the collection below, since initializing the table is what puts a
        // copy of it into the slot.
        if (!item.empty()) table->tableItem = eng::Resources::Load<eng::TemplateAsset>("objects/" + item);
        sketch.objects().GetInteractables();
        return table;
    }
};

TEST_F(TableObjectTest, HitThrowsTheItemAheadOrSidewaysPastWalls) {
    // The table stands at (2, 2) of a 5 x 5 room.
    struct Case {
        const char* what;
        std::vector<glm::ivec2> walls;
        glm::vec2 hit;
        glm::ivec2 landing;
    };
    const std::vector<Case> cases = {
        {"free ahead", {}, kUp, {2, 3}},
        {"wall ahead of a vertical hit: to the right", {{2, 3}}, kUp, {3, 2}},
        {"walls ahead and right: down, to the figure's side", {{2, 3}, {3, 2}}, kUp, {2, 1}},
        {"wall ahead of a horizontal hit: up", {{1, 2}}, kLeft, {2, 3}},
        {"walls ahead and up: ahead anyway, no third try", {{1, 2}, {2, 3}}, kLeft, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows(5, ".....");
        for (glm::ivec2 w : c.walls) rows[4 - w.y][w.x] = '#';
        LevelSketch sketch;
        sketch.Floor(rows).Build();
        TableObject* table = PlaceTable(sketch, 2, 2);
        ASSERT_TRUE(table->currentItem);
        eng::Ref<Coins> coin = table->currentItem->GetComponent<Coins>();

        table->Interact(c.hit, nullptr);
        EXPECT_FALSE(table->currentItem) << "the table is empty for good";
        EXPECT_EQ(coin->transform()->parent(), &sketch.Container(0)) << "back on the floor at once";
        Seconds(1.4f); // the flight, then the settling shake
        EXPECT_EQ(glm::vec2(coin->transform()->position()), sketch.Center(c.landing.x, c.landing.y));
        EXPECT_EQ(sketch.objects().GetObject(sketch.Center(c.landing.x, c.landing.y), 0), coin.Get())
            << "the registry has collected it where it landed";
        eng::Destroy(&sketch.root());
        engine->RunFrames(1);
    }
}

TEST_F(TableObjectTest, OccupiedTargetKeepsTheItemUntilAHitFindsTheCellFree) {
    // The blocker stands at (2, 2), straight ahead of the table at (2, 1). It is an object and not
    // a wall, so the throw is not turned sideways.
    room.Floor({".....", "..B..", ".....", "....."}).Letter('B', LevelSketch::Plain(PlayerState::Stop)).Build();
    TableObject* table = PlaceTable(room, 2, 1);
    eng::GameObject* item = table->currentItem.Get();
    ASSERT_NE(item, nullptr);

    table->Interact(kUp, nullptr);
    EXPECT_EQ(table->currentItem.Get(), item);
    EXPECT_EQ(item->transform()->parent(), table->itemSlot.Get());
    EXPECT_TRUE(table->isShaking) << "the table wobbles all the same";

    eng::Destroy(room.Find('B')->gameObject());
    Seconds(0.5f);
    // The registry still has to forget the destroyed blocker; collecting again frees the cell for
    // the second hit.
    room.objects().GetInteractables();
    table->Interact(kUp, nullptr);
    EXPECT_FALSE(table->currentItem);
    Seconds(1.4f);
    EXPECT_EQ(glm::vec2(item->transform()->position()), room.Center(2, 2));
}

TEST_F(TableObjectTest, HitDuringAWobbleSnapsTheLookBackAndStartsNoSecondOne) {
    room.Floor({"...", "...", "..."}).Build();
    // An empty name leaves the table without an item, so the wobble is all a hit can cause.
    TableObject* table = PlaceTable(room, 1, 1, "");
    eng::Transform* look = table->visual->transform();

    table->Interact(kRight, nullptr);
    EXPECT_TRUE(table->isShaking);
    // A few frames bring the look away from its resting place; without them the snap back could
    // not be seen.
    engine->RunFrames(3);
    EXPECT_GT(look->localPosition().x, 0.0f) << "punched towards the hit";
    table->Interact(kRight, nullptr);
    EXPECT_EQ(look->localPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(table->isShaking);
    // A full wobble time counted from the second hit is enough, because the running wobble began
    // three frames before it.
    Seconds(table->interactionTime);
    EXPECT_FALSE(table->isShaking);
    EXPECT_EQ(look->localPosition(), glm::vec3(0.0f));
    // The wobble moves only the look, so the table keeps its cell.
    EXPECT_EQ(glm::vec2(table->transform()->position()), room.Center(1, 1));
}

TEST_F(TableObjectTest, ItemThrownTowardsLavaBurns) {
    room.Floor({"..~..", ".....", "....."}).Build();
    TableObject* table = PlaceTable(room, 2, 1);
    eng::Ref<Coins> coin = table->currentItem->GetComponent<Coins>();
    // Fetched while the coin exists, because its burn is a child and goes with it.
    auto* burn = coin->transform()->Find("Burn")->gameObject()->GetComponent<eng::ParticleSystem>();

    table->Interact(kUp, nullptr);
    // Just past the landing: the look is hidden and the fire runs, but the coin object has to stay
    // alive to carry the particles.
    Seconds(1.05f);
    ASSERT_TRUE(coin);
    EXPECT_FALSE(coin->visual->activeSelf());
    EXPECT_TRUE(burn->isPlaying());
    Seconds(2.0f);
    EXPECT_FALSE(coin) << "gone 2 s after the burn began";
}

TEST_F(TableObjectTest, ItemDrawsTenInFrontOfItsTableOnTheTablesFloor) {
    room.Floor({"....."}).Floor({"....."}).Build();
    TableObject* table = PlaceTable(room, 2, 0, "Coin", 1);
    ASSERT_TRUE(table->currentItem);
    // Both groups share one layer, so the order decides: -25 + 10 = -15 puts the item in front of
    // its own table.
    const auto* tableGroup = table->GetComponent<eng::SortingGroup>();
    const auto* itemGroup = table->currentItem->GetComponent<eng::SortingGroup>();
    EXPECT_EQ(table->CurrentFloor, 1);
    EXPECT_EQ(tableGroup->sortingLayerName, "Interactions1");
    EXPECT_EQ(tableGroup->sortingOrder, -25);
    EXPECT_EQ(itemGroup->sortingLayerName, "Interactions1");
    EXPECT_EQ(itemGroup->sortingOrder, -15);
    EXPECT_EQ(table->currentItem->GetComponent<Coins>()->CurrentFloor, 1);
}

TEST_F(TableObjectTest, AnItemThatComesToRestOnTheFiguresCell_DrawsInFrontOfTheFigure_AndStaysThere) {
    // The table at (2, 2) with walls above and to its right: hit from below, the coin comes
    // down onto the figure's cell.
    room.Floor({".....", "..#..", "...#.", ".....", "....."}).Build();
    TableObject* table = PlaceTable(room, 2, 2);
    eng::Ref<Coins> coin = table->currentItem->GetComponent<Coins>();
    g_coins = 0;
    TSingleton<EventManager>::instance().AddEventListener(EventDefineEnum::GainCoin, &OnGainCoin);

    Spawn(2, 0);
    Swipe(Direction::Up);
    Seconds(2.5f);
    ASSERT_EQ(Position(), room.Center(2, 1));
    ASSERT_TRUE(coin);
    EXPECT_EQ(glm::vec2(coin->transform()->position()), room.Center(2, 1));
    EXPECT_EQ(g_coins, 0) << "not collected: the figure did not move onto it";
    const auto* coinGroup = coin->GetComponent<eng::SortingGroup>();
    const auto* figureGroup = player->sortingGroup.Get();
    EXPECT_EQ(coinGroup->sortingLayerName, figureGroup->sortingLayerName);
    EXPECT_GT(coinGroup->sortingOrder, figureGroup->sortingOrder);
    TSingleton<EventManager>::instance().RemoveEventListener(EventDefineEnum::GainCoin, &OnGainCoin);
}

TEST_F(TableObjectTest, ItemWithoutCollectibleIsLoggedOnceAndStaysOnTheTable) {
    room.Floor({"...", "...", "..."}).Build();
    // Capturing starts before the table is placed, since the complaint is logged while its item is
    // set up.
    eng::LogCapture capture;
    TableObject* table = PlaceTable(room, 1, 1, "PlayerStart");
    ASSERT_TRUE(table->currentItem);
    ASSERT_EQ(capture.Texts().size(), 1u) << testing::PrintToString(capture.Texts());
    EXPECT_TRUE(capture.Contains(table->gameObject()->Name()));
    EXPECT_TRUE(capture.Contains("PlayerStart"));

    // A hit with an item that cannot be thrown must leave it in the slot and add no failure; the
    // wait outlasts a flight.
    table->Interact(kUp, nullptr);
    Seconds(1.1f);
    EXPECT_TRUE(table->currentItem);
    EXPECT_EQ(table->currentItem->transform()->parent(), table->itemSlot.Get());
}

TEST_F(TableObjectTest, FigureKnocksTheCoinOffAndCollectsItOnTheWayBack) {
    // The table at (2, 2) with a wall behind it: a hit from the left sends the coin up to (2, 3).
    room.Floor({".#...", "....#", "...#.", ".....", "....."}).Build();
    // The wall at (3, 2) is what turns the throw upwards. The figure starts at (0, 2) and is
    // stopped by the table at (1, 2).
    TableObject* table = PlaceTable(room, 2, 2);
    eng::Ref<Coins> coin = table->currentItem->GetComponent<Coins>();
    g_coins = 0;
    TSingleton<EventManager>::instance().AddEventListener(EventDefineEnum::GainCoin, &OnGainCoin);

    Spawn(0, 2);
    Swipe(Direction::Right);
    Seconds(2.4f);
    EXPECT_EQ(Position(), room.Center(1, 2));
    EXPECT_FALSE(table->currentItem);
    EXPECT_EQ(glm::vec2(coin->transform()->position()), room.Center(2, 3));

    // The wall at (1, 4) stops the figure at (1, 3), in the coin's row. The swipe to the right
    // then crosses the coin at (2, 3) and ends at (3, 3), before the wall at (4, 3).
    Swipe(Direction::Up);
    Seconds(1.0f);
    EXPECT_EQ(Position(), room.Center(1, 3));
    Swipe(Direction::Right);
    Seconds(2.0f);
    EXPECT_EQ(Position(), room.Center(3, 3));
    EXPECT_EQ(g_coins, 1);
    EXPECT_FALSE(coin);
    // The event manager is shared beyond this test, so the listener must not stay registered.
    TSingleton<EventManager>::instance().RemoveEventListener(EventDefineEnum::GainCoin, &OnGainCoin);
}

} // namespace
