#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
#include "game/core/EventManager.h"
#include "game/level/RoomMap.h"
#include "game/objects/Coins.h"
#include "game/objects/Fence.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/GameAssets.h"
#include "tests/support/EngineFixture.h"

using namespace game;
using testsupport::LevelSketch;

namespace {

constexpr glm::vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};
// The order up, down, left, right also fixes the columns of the names and of every array in the
// table below, so all of them have to change together.
const std::array<glm::vec2, 4> kDirections = {kUp, kDown, kLeft, kRight};
const std::array<const char*, 4> kDirectionNames = {"up", "down", "left", "right"};

// How CanWalk answers: No refuses with either flag, Yes accepts with either, and First accepts
// only when the second argument is true.
enum class Walk { No, Yes, First };

class FenceTest : public testsupport::EngineTest {
protected:
    // The enum value indexes the name list, so the list has to follow the order of DirectionType.
    // The fence is returned uninitialized, which lets a test set its link or floor before calling
    // Initialize.
    Fence* MakeFence(DirectionType type, glm::vec2 at = {2.5f, 3.5f}) {
        static const char* const names[] = {"UP", "DOWN", "LEFT", "RIGHT", "NONE"};
        eng::GameObject* go = eng::GameObject::Create(std::string("Fence") + names[static_cast<int>(type)]);
        go->transform()->SetPosition({at, 0.0f});
        go->AddComponent<eng::SortingGroup>();
        auto* fence = go->AddComponent<Fence>();
        fence->_directionType = type;
        return fence;
    }
};

TEST_F(FenceTest, AnswersBySideAndDirection) {
    // The fence's own table: for up, down, left, right.
    struct Row {
        DirectionType type;
        glm::ivec2 interactionDir;
        std::array<bool, 4> stopsBefore;
        std::array<bool, 4> handsOn;
        std::array<Walk, 4> canWalk;
    };
    using enum Walk;
    const std::vector<Row> rows = {
        {DirectionType::UP, {0, -1}, {false, true, false, false}, {false, true, false, false}, {No, First, Yes, Yes}},
        {DirectionType::DOWN,
         {0, 1},
         {false, false, false, false},
         {false, false, false, false},
         {First, No, Yes, Yes}},
        {DirectionType::LEFT,
         {1, 0},
         {false, false, false, false},
         {false, false, false, false},
         {Yes, Yes, No, First}},
        {DirectionType::RIGHT,
         {-1, 0},
         {false, false, true, false},
         {false, false, true, false},
         {Yes, Yes, First, No}},
        {DirectionType::NONE, {0, 0}, {false, false, false, false}, {true, true, true, true}, {Yes, Yes, Yes, Yes}},
    };
    eng::GameObject* otherObject = eng::GameObject::Create("Other");
    auto* other = otherObject->AddComponent<InteractableObject>();

    for (const Row& row : rows) {
        Fence* fence = MakeFence(row.type);
        fence->_otherInteractableObject = other;
        EXPECT_EQ(fence->InteractionDir(), glm::ivec2(0, 0)) << "set only when initialized";
        fence->Initialize();
        SCOPED_TRACE(fence->gameObject()->Name());
        EXPECT_EQ(fence->InteractionDir(), row.interactionDir);
        EXPECT_EQ(fence->playerState, PlayerState::Stuck);
        for (size_t i = 0; i < kDirections.size(); ++i) {
            SCOPED_TRACE(kDirectionNames[i]);
            const glm::vec2 d = kDirections[i];
            EXPECT_EQ(fence->CheckFenceDirection(d), row.stopsBefore[i]);
            EXPECT_EQ(fence->GetOtherInteractableObject(d), row.handsOn[i] ? other : nullptr);
            EXPECT_EQ(fence->CanWalk(d, true), row.canWalk[i] != No);
            EXPECT_EQ(fence->CanWalk(d, false), row.canWalk[i] == Yes);
        }
    }
}

TEST_F(FenceTest, GetPlayerMove_IsStuckAndStopsBeforeTheCellOnlyAgainstTheFencedSide) {
    struct Case {
        DirectionType type;
        glm::vec2 dir;
        glm::vec2 target;
    };
    const std::vector<Case> cases = {
        {DirectionType::UP, kDown, {2.5f, 4.5f}},    {DirectionType::UP, kUp, {2.5f, 3.5f}},
        {DirectionType::RIGHT, kLeft, {3.5f, 3.5f}}, {DirectionType::RIGHT, kRight, {2.5f, 3.5f}},
        {DirectionType::DOWN, kUp, {2.5f, 3.5f}},    {DirectionType::LEFT, kRight, {2.5f, 3.5f}},
    };
    for (const Case& c : cases) {
        Fence* fence = MakeFence(c.type);
        fence->Initialize();
        fence->CurrentFloor = 2;
        SCOPED_TRACE(fence->gameObject()->Name());
        eng::LogCapture capture;
        PlayerMoveStep step = fence->GetPlayerMove(c.dir);
        EXPECT_TRUE(capture.Contains("WE hit a fence!"));
        EXPECT_EQ(step.TargetPosition, c.target);
        EXPECT_EQ(step.Direction, c.dir);
        EXPECT_EQ(step.ObjectToHit.Get(), fence);
        EXPECT_EQ(step.PlayerState, PlayerState::Stuck);
        EXPECT_EQ(step.FloorIndex, 2);
        EXPECT_TRUE(step.HasChecked);
        EXPECT_TRUE(fence->IsTriggered());
        fence->Interact(c.dir, nullptr);
        EXPECT_FALSE(fence->IsTriggered()) << "keeps the base hit reaction";
    }
}

TEST_F(FenceTest, DownFenceDrawsTwentyInFrontOfItsCell) {
    for (DirectionType type : {DirectionType::UP, DirectionType::DOWN}) {
        Fence* fence = MakeFence(type);
        // Set before Initialize, which picks the sorting layer from the floor: floor 1 gives
        // "Interactions1".
        fence->CurrentFloor = 1;
        fence->Initialize();
        SCOPED_TRACE(fence->gameObject()->Name());
        const auto* group = fence->GetComponent<eng::SortingGroup>();
        EXPECT_EQ(group->sortingLayerName, "Interactions1");
        // Both fences stand at the same position, so the type alone makes the difference: -305 for
        // DOWN against -325 for UP. The higher order is drawn in front.
        EXPECT_EQ(group->sortingOrder, type == DirectionType::DOWN ? -325 + 20 : -325);
    }
}

// A figure meeting a fence in a column (x = 0, walls at y = 0 and 5) or a row (y = 0, walls at
// x = 0 and 6), the fence in the middle; where does the swipe end?
struct WalkCase {
    const char* what;
    DirectionType type;
    bool row;
    int start; // along the column or the row
    Direction swipe;
    int end;
};

// GoogleTest finds this by argument type and uses it in failure texts; without it the case would
// be printed as raw bytes.
void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.what; }

class FenceWalkTest : public testsupport::PlayerTest, public ::testing::WithParamInterface<WalkCase> {
protected:
    // Turns the one number of a case into a cell: 3 means (3, 0) in a row and (0, 3) in a column.
    glm::ivec2 Cell(int along) const { return GetParam().row ? glm::ivec2(along, 0) : glm::ivec2(0, along); }
};

// Captures the type by value, because the factory is called later, when the room is built.
LevelSketch::Factory FenceOf(DirectionType type) {
    return [type](eng::GameObject& o) {
        auto* fence = o.AddComponent<Fence>();
        fence->_directionType = type;
        fence->InteractableType = InteractableType::Fence;
        return fence;
    };
}

TEST_P(FenceWalkTest, SwipeEndsWhereTheFenceLetsIt) {
    const WalkCase& c = GetParam();
    // The column is written from the top down, so its 'F' is at y = 2 with free cells at 1, 3 and
    // 4. In the row the 'F' is at x = 3.
    if (c.row)
        room.Floor({"#..F..#"});
    else
        room.Floor({"#", ".", ".", "F", ".", "#"});
    room.Letter('F', FenceOf(c.type)).Build();
    const glm::ivec2 start = Cell(c.start);
    Spawn(start.x, start.y);
    Swipe(c.swipe);
    Seconds(4.0f);
    // Checked first, since the position means nothing while the figure is still on its way.
    ASSERT_TRUE(player->CanMove);
    const glm::ivec2 end = Cell(c.end);
    EXPECT_EQ(Position(), room.Center(end.x, end.y));
}

// Each case gives type, row or column, start, swipe and end. For the first, the figure starts at y
// = 4, the UP fence is at 2, and it stops at 3. In a DOWN fence's cell a swipe up goes from 2 to
// 4, just below the wall at 5. Where start and end are equal, the fence did not let the figure
// leave.
INSTANTIATE_TEST_SUITE_P(
    Fences, FenceWalkTest,
    ::testing::Values(
        WalkCase{"UP fence met going down stops the figure on the cell above", DirectionType::UP, false, 4,
                 Direction::Down, 3},
        WalkCase{"UP fence met going up stops it inside", DirectionType::UP, false, 1, Direction::Up, 2},
        WalkCase{"in an UP fence's cell the figure may leave downwards", DirectionType::UP, false, 2, Direction::Down,
                 1},
        WalkCase{"in an UP fence's cell the figure cannot leave upwards", DirectionType::UP, false, 2, Direction::Up,
                 2},
        WalkCase{"an UP fence lets a sideways move through", DirectionType::UP, true, 1, Direction::Right, 5},
        WalkCase{"DOWN fence met going down lets the figure in, then holds it", DirectionType::DOWN, false, 4,
                 Direction::Down, 2},
        WalkCase{"DOWN fence met going up lets the figure in, then holds it", DirectionType::DOWN, false, 1,
                 Direction::Up, 2},
        WalkCase{"in a DOWN fence's cell the figure may leave upwards", DirectionType::DOWN, false, 2, Direction::Up,
                 4},
        WalkCase{"RIGHT fence met going left stops the figure on the cell to its right", DirectionType::RIGHT, true, 5,
                 Direction::Left, 4},
        WalkCase{"RIGHT fence met going right stops it inside", DirectionType::RIGHT, true, 1, Direction::Right, 3},
        WalkCase{"in a RIGHT fence's cell the figure may leave to the left", DirectionType::RIGHT, true, 3,
                 Direction::Left, 1},
        WalkCase{"LEFT fence met going right lets the figure in, then holds it", DirectionType::LEFT, true, 1,
                 Direction::Right, 3},
        WalkCase{"LEFT fence met going left lets the figure in, then holds it", DirectionType::LEFT, true, 5,
                 Direction::Left, 3},
        WalkCase{"a LEFT fence lets a vertical move through", DirectionType::LEFT, false, 4, Direction::Down, 1}));

// Global because the listener is a plain function without access to a fixture.
int g_coins = 0;
void OnGainCoin() { ++g_coins; }

class FenceLinkTest : public testsupport::PlayerTest {};

TEST_F(FenceLinkTest, NoneFenceHandsTheCellOnToItsLinkedCoin) {
    room.Floor({"#.F..#"}).Letter('F', FenceOf(DirectionType::NONE)).Build();
    auto* fence = static_cast<Fence*>(room.Find('F'));
    auto* coin = static_cast<Coins*>(room.Place(
        2, 0, 0,
        [](eng::GameObject& o) {
            auto* c = o.AddComponent<Coins>();
            c->playerState = PlayerState::Alive;
            return c;
        },
        "Coin"));
    fence->_otherInteractableObject = coin;
    eng::Ref<Coins> coinRef(coin);
    g_coins = 0;
    TSingleton<EventManager>::instance().AddEventListener(EventDefineEnum::GainCoin, &OnGainCoin);

    Spawn(1, 0);
    const std::vector<PlayerMoveStep> plan = Swipe(Direction::Right);
    ASSERT_GE(plan.size(), 2u);
    EXPECT_EQ(plan[0].ObjectToHit.Get(), fence);
    EXPECT_EQ(plan[1].ObjectToHit.Get(), coin) << "the fence hands its cell on";
    Seconds(3.0f);
    EXPECT_EQ(Position(), room.Center(4, 0)) << "neither stops the figure";
    EXPECT_EQ(g_coins, 1);
    EXPECT_FALSE(coinRef);
    TSingleton<EventManager>::instance().RemoveEventListener(EventDefineEnum::GainCoin, &OnGainCoin);
}

class FencesMapTest : public testsupport::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        testsupport::UseGameAssets();
    }
    glm::vec2 Cell(int x, int y) const { return {x + 0.5f, y + 0.5f}; }
};

TEST_F(FencesMapTest, FiguresWayThroughTheFencesOfTheMap) {
    // Starts before the load and stays active to the end, so the last check covers loading, the
    // first frame and all the moves.
    eng::LogCapture loading;
    eng::GameObject* map = RoomMap::Load("levels/test/fences");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(loading.Texts(), std::vector<std::string>{}) << "the map fits the templates";
    player = testsupport::SpawnOnMap(*map, "Objects/Objects0/PlayerStart#1");
    ASSERT_NE(player, nullptr);
    engine->RunFrames(1);

    auto* up = testsupport::InRoom(*map, "Objects/Objects0/UpFence")->GetComponent<Fence>();
    auto* open = testsupport::InRoom(*map, "Objects/Objects0/OpenFence")->GetComponent<Fence>();
    // Held as a Ref because the second move collects the coin and the test then asks whether it is
    // gone.
    eng::Ref<Coins> coin = testsupport::InRoom(*map, "Objects/Objects0/FenceCoin")->GetComponent<Coins>();
    ASSERT_TRUE(up && open && coin);
    EXPECT_EQ(up->_directionType, DirectionType::UP);
    EXPECT_EQ(open->_directionType, DirectionType::NONE);
    // Nothing in this test sets the link, so it has to come from the loaded map.
    EXPECT_EQ(open->_otherInteractableObject.Get(), coin.Get());
    g_coins = 0;
    TSingleton<EventManager>::instance().AddEventListener(EventDefineEnum::GainCoin, &OnGainCoin);

    struct Move {
        Direction swipe;
        glm::ivec2 end;
        const char* why;
    };
    // The moves form one path, each starting where the one before ended. The RIGHT fence shows
    // both its sides: entered while going right, it holds the figure in its cell at (3, 1), and
    // the swipe back to the left leaves freely.
    const std::vector<Move> moves = {
        {Direction::Down, {2, 4}, "held above the UP fence"},
        {Direction::Left, {1, 4}, "into the open fence's cell, collecting its coin"},
        {Direction::Down, {1, 1}, "out of the open fence, down to the wall"},
        {Direction::Right, {3, 1}, "into the RIGHT fence's cell, held at its edge"},
        {Direction::Left, {1, 1}, "out again through the open side"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.why);
        Swipe(m.swipe);
        Seconds(3.0f);
        ASSERT_TRUE(player->CanMove);
        EXPECT_EQ(Position(), Cell(m.end.x, m.end.y));
    }
    // Asks for problems and not for an empty log, because a fence writes a line of its own
    // whenever it plans a move.
    EXPECT_EQ(testsupport::Problems(loading), std::vector<std::string>{}) << "templates wired to what exists";
    EXPECT_EQ(g_coins, 1);
    EXPECT_FALSE(coin);
    TSingleton<EventManager>::instance().RemoveEventListener(EventDefineEnum::GainCoin, &OnGainCoin);
}

} // namespace
