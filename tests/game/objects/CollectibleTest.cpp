#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/EventManager.h"
#include "game/level/RoomMap.h"
#include "game/objects/Coins.h"
#include "game/objects/Key.h"
#include "game/objects/TableObject.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/GameAssets.h"

using namespace game;
using testsupport::LevelSketch;
using testsupport::PlaceTemplate;

namespace {

// Remembers where the figure was when each coin came in.
std::vector<glm::vec2> g_coinsAt;
PlayerMovement* g_player = nullptr;
void OnGainCoin() { g_coinsAt.push_back(g_player ? glm::vec2(g_player->transform()->position()) : glm::vec2(-1.0f)); }

class CollectibleTest : public testsupport::PlayerTest {
protected:
    // The list and the figure pointer outlive a single fixture, so both are reset here before the
    // listener can add to them.
    void SetUp() override {
        PlayerTest::SetUp();
        testsupport::UseGameAssets();
        g_coinsAt.clear();
        g_player = nullptr;
        TSingleton<EventManager>::instance().AddEventListener(EventDefineEnum::GainCoin, &OnGainCoin);
    }
    void TearDown() override {
        // Takes the same event and function as the registration, and runs before the base fixture
        // is torn down.
        TSingleton<EventManager>::instance().RemoveEventListener(EventDefineEnum::GainCoin, &OnGainCoin);
        PlayerTest::TearDown();
    }

    template <class T = Collectible>
    T* Place(const std::string& name, int x, int y, int floor = 0) {
        T* made = PlaceTemplate<T>(room, name, x, y, floor);
        // The room is already built when the item is placed, so the registry is refreshed to take
        // it in.
        room.objects().GetInteractables();
        return made;
    }

    // Needs a living item with a "Burn" child that carries a particle system; neither lookup is
    // checked for null.
    static bool Burning(const Collectible& c) {
        return c.transform()->Find("Burn")->gameObject()->GetComponent<eng::ParticleSystem>()->isPlaying();
    }
};

TEST_F(CollectibleTest, FigurePassingOverCollectsTheCoinAndTheKeyOnTheirCells) {
    room.Floor({".....#"}).Build();
    eng::Ref<Coins> coin = Place<Coins>("Coin", 2, 0);
    eng::Ref<Key> keyItem = Place<Key>("Key", 3, 0);
    g_player = &Spawn(0, 0);

    Swipe(Direction::Right);
    Seconds(3.1f); // five steps, then the key icon's half second behind the last turn
    EXPECT_EQ(Position(), room.Center(4, 0));
    EXPECT_EQ(g_coinsAt, std::vector<glm::vec2>{room.Center(2, 0)}) << "hit on arrival at its cell";
    EXPECT_EQ(player->inventory, std::vector<CollectibleType>{CollectibleType::Key});
    EXPECT_TRUE(key->activeSelf()) << "the figure shows the key it carries";
    EXPECT_FALSE(coin);
    EXPECT_FALSE(keyItem);
}

TEST_F(CollectibleTest, ThrowOntoTheFigureIsPickedUp) {
    for (const char* kind : {"Coin", "Key"}) {
        SCOPED_TRACE(kind);
        LevelSketch sketch;
        sketch.Floor({".....#"}).Build();
        // The item starts at (3, 0) and the figure stands at (1, 0), so the offset of -2 in the
        // throw lands exactly on it.
        auto* made = PlaceTemplate<Collectible>(sketch, kind, 3, 0);
        sketch.objects().GetInteractables();
        eng::Ref<Collectible> item(made);
        eng::GameObject* figure = eng::GameObject::Create("Figure");
        figure->transform()->SetPosition(glm::vec3(sketch.Center(1, 0), 0.0f));
        auto* hitter = figure->AddComponent<PlayerMovement>();
        // Belongs to a child of the item, so it may be used only while the item still exists.
        auto* sparkle = made->transform()->Find("Sparkle")->gameObject()->GetComponent<eng::ParticleSystem>();
        g_coinsAt.clear();

        engine->RunFrames(1);
        const float delay = made->Move({-2.0f, 0.0f}, 0.0f, &sketch.Container(0), true, hitter, false);
        // About 0.967 s, two sixtieths short of the one-second flight. The item itself outlives
        // this delay: it is still there after 0.98 s and gone by 1.03 s.
        EXPECT_NEAR(delay, 1.0f - 2.0f / 60.0f, 1e-5f) << "just short of the landing";
        Seconds(0.98f);
        EXPECT_TRUE(item) << "still flying";
        EXPECT_FALSE(sparkle->isPlaying());
        Seconds(0.05f);
        EXPECT_FALSE(item);
        if (std::string(kind) == "Coin") {
            EXPECT_EQ(g_coinsAt.size(), 1u);
            EXPECT_TRUE(hitter->inventory.empty());
        } else {
            EXPECT_TRUE(g_coinsAt.empty());
            EXPECT_EQ(hitter->inventory, std::vector<CollectibleType>{CollectibleType::Key});
        }
        // Taken when the item has gone but its entry still counts; the entry is dropped within the
        // next 0.15 s.
        const size_t registered = sketch.objects().objects().size();
        Seconds(0.15f);
        EXPECT_EQ(sketch.objects().objects().size(), registered - 1) << "the registry forgets it";
        // The sketch and the figure are local to this loop and not the fixture's room and player,
        // so each round destroys its own.
        eng::Destroy(&sketch.root());
        eng::Destroy(figure);
        engine->RunFrames(1);
    }
}

TEST_F(CollectibleTest, ThrowNeverLandsInLavaByAccidentButBurnsWhenThrownIntoIt) {
    // The coin at (2, 0) is thrown one cell right.
    struct Case {
        const char* what;
        std::string row;
        bool inLava;
        int landingX;
        bool burns;
    };
    const std::vector<Case> cases = {
        {"lava at the landing: to the other side", "...~.", false, 1, false},
        {"thrown into lava with lava at the landing: the other side, burning", "...~.", true, 1, true},
        {"thrown into lava: it burns wherever it lands", ".....", true, 3, true},
        {"plain throw", ".....", false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSketch sketch;
        sketch.Floor({c.row}).Build();
        eng::Ref<Collectible> coin = PlaceTemplate<Collectible>(sketch, "Coin", 2, 0);
        sketch.objects().GetInteractables();

        coin->Move({1.0f, 0.0f}, 0.0f, &sketch.Container(0), false, nullptr, c.inLava);
        Seconds(1.4f); // the flight, then the settling shake
        ASSERT_TRUE(coin);
        EXPECT_EQ(glm::vec2(coin->transform()->position()), sketch.Center(c.landingX, 0));
        EXPECT_EQ(coin->visual->activeSelf(), !c.burns);
        EXPECT_EQ(Burning(*coin), c.burns);
        Seconds(1.7f);
        EXPECT_EQ(static_cast<bool>(coin), !c.burns) << "a burning one is gone 2 s after its landing";
        eng::Destroy(&sketch.root());
        engine->RunFrames(1);
    }
}

TEST_F(CollectibleTest, ThrowOffTheFloorDropsToTheFloorBelow) {
    // The first Floor call makes floor 0 and the second floor 1, whose gap at x = 2 is where the
    // key thrown from x = 1 comes down.
    room.Floor({"...."}).Floor({".. ."}).Build();
    auto* thrown = Place<Key>("Key", 1, 0, 1);
    ASSERT_EQ(thrown->CurrentFloor, 1);

    thrown->Move({1.0f, 0.0f}, 0.0f, &room.Container(1), false, nullptr, false);
    Seconds(1.4f);
    EXPECT_EQ(thrown->transform()->parent(), &room.Container(0));
    EXPECT_EQ(thrown->CurrentFloor, 0);
    EXPECT_EQ(room.objects().GetObject(room.Center(2, 0, 0), 0), thrown) << "collected on floor 0";
}

TEST_F(CollectibleTest, ThrowOffFloorZeroStaysOnFloorZeroAndSaysWhere) {
    // The gap at x = 3 is the landing cell, and there is no floor below to catch the coin. It
    // keeps its container, and the log names the cell.
    room.Floor({"... ."}).Build();
    auto* coin = Place<Coins>("Coin", 2, 0);

    eng::LogCapture capture;
    coin->Move({1.0f, 0.0f}, 0.0f, &room.Container(0), false, nullptr, false);
    Seconds(1.1f);
    EXPECT_TRUE(capture.Contains("(3, 0)")) << testing::PrintToString(capture.Texts());
    EXPECT_EQ(coin->transform()->parent(), &room.Container(0));
    // Refreshing the registry once more must not move the coin to another floor.
    room.objects().GetInteractables();
    EXPECT_EQ(coin->CurrentFloor, 0);
}

// Adds nothing to the fixture; it only gives the tests on a loaded map a suite name of their own.
class CollectiblesMapTest : public CollectibleTest {};

TEST_F(CollectiblesMapTest, FigureKnocksCollectsAndBurnsTheItemsOfTheMap) {
    eng::LogCapture loading;
    eng::GameObject* map = RoomMap::Load("levels/test/collectibles");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(loading.Texts(), std::vector<std::string>{}) << "the map fits the templates";
    player = g_player = testsupport::SpawnOnMap(*map, "Objects/Objects0/PlayerStart#1");
    ASSERT_NE(player, nullptr);
    engine->RunFrames(1);

    auto* coinTable = testsupport::InRoom(*map, "Objects/Objects0/CoinTable")->GetComponent<TableObject>();
    auto* lavaTable = testsupport::InRoom(*map, "Objects/Objects0/LavaTable")->GetComponent<TableObject>();
    ASSERT_TRUE(coinTable && lavaTable);
    ASSERT_TRUE(coinTable->currentItem && lavaTable->currentItem);
    eng::Ref<Coins> thrownCoin = coinTable->currentItem->GetComponent<Coins>();
    eng::Ref<Key> burntKey = lavaTable->currentItem->GetComponent<Key>();
    ASSERT_TRUE(thrownCoin && burntKey);

    // Against the table from the left: the inner wall behind it sends the coin up to (3, 4).
    Swipe(Direction::Right);
    Seconds(2.5f);
    EXPECT_EQ(Position(), glm::vec2(2.5f, 3.5f));
    EXPECT_EQ(glm::vec2(thrownCoin->transform()->position()), glm::vec2(3.5f, 4.5f));

    // Along the top row over the thrown coin, the lying coin and the key.
    Swipe(Direction::Up);
    Seconds(1.5f);
    Swipe(Direction::Right);
    Seconds(3.5f);
    EXPECT_EQ(Position(), glm::vec2(6.5f, 4.5f));
    EXPECT_FALSE(thrownCoin);
    EXPECT_EQ(g_coinsAt.size(), 2u);
    EXPECT_EQ(player->inventory, std::vector<CollectibleType>{CollectibleType::Key});

    // Down onto the second table: its key is knocked towards the lava and burns.
    Swipe(Direction::Down);
    Seconds(1.0f);
    EXPECT_EQ(Position(), glm::vec2(6.5f, 3.5f));
    EXPECT_FALSE(lavaTable->currentItem);
    Seconds(1.1f);
    ASSERT_TRUE(burntKey);
    EXPECT_TRUE(Burning(*burntKey));
    Seconds(2.0f);
    EXPECT_FALSE(burntKey);
    EXPECT_EQ(player->inventory.size(), 1u) << "a burnt key is nobody's";
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(testsupport::Problems(loading), std::vector<std::string>{}) << "templates wired to what exists";
}

// Both rooms come from the same map, so their objects have the same names and paths. A grid search
// that started at the shared parent could return the other room's grid; each table must get the
// one in its own room.
TEST_F(CollectiblesMapTest, ObjectsOfAMapFindTheirOwnRoomsGridWhileTwoRoomsShareAParent) {
    eng::GameObject* level = eng::GameObject::Create("Level");
    eng::GameObject* oldRoom = RoomMap::Load("levels/test/collectibles", level->transform());
    eng::GameObject* newRoom = RoomMap::Load("levels/test/collectibles", level->transform());
    ASSERT_TRUE(oldRoom && newRoom);
    for (eng::GameObject* built : {oldRoom, newRoom}) {
        const auto* table = testsupport::InRoom(*built, "Objects/Objects0/CoinTable")->GetComponent<TableObject>();
        EXPECT_EQ(GridManager::OfRoom(*table), testsupport::InRoom(*built, "Grid")->GetComponent<GridManager>());
    }
}

} // namespace
