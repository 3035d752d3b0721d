#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SortingGroup.h"
#include "game/level/GameDataManager.h"
#include "game/objects/InteractableObject.h"
#include "tests/game/grid/GridStandIns.h"
#include "tests/game/grid/PlayerFixture.h"

using namespace game;
using testsupport::LevelSketch;

namespace {

class StepExecutionTest : public testsupport::PlayerTest {};

// Remembers every hit, with the arguments and when it came.
class HitRecorder : public InteractableObject {
public:
    struct Hit {
        int frame;
        // Tells which overload was called: true for the one that takes a collectible.
        bool withKey;
        glm::vec2 playerAt;
    };
    // Records first and then calls the base class, so the hit also has its ordinary effect. The
    // figure must not be null, as its position is read.
    void Interact(glm::vec2 direction, PlayerMovement* p) override {
        hits.push_back({eng::Time::frameCount(), false, glm::vec2(p->transform()->position())});
        InteractableObject::Interact(direction, p);
    }
    // Only records. The base class is not called, so a key hit changes nothing on the object and
    // the normal hit can still follow.
    void Interact(glm::vec2 direction, PlayerMovement* p, CollectibleType) override {
        hits.push_back({eng::Time::frameCount(), true, glm::vec2(p->transform()->position())});
        (void)direction;
    }
    std::vector<Hit> hits;
};

LevelSketch::Factory Recorder(PlayerState state, InteractableType type = InteractableType::Normal) {
    // Captures by value, because the factory runs after this function has returned and its
    // parameters are gone.
    return [state, type](eng::GameObject& o) {
        auto* r = o.AddComponent<HitRecorder>();
        r->playerState = state;
        r->InteractableType = type;
        return r;
    };
}

TEST_F(StepExecutionTest, FourSlideStepsTakeTwoSecondsAndEndStill) {
    room.Floor({"....#"}).Build();
    Spawn(0, 0);
    Swipe(Direction::Right);
    const int start = eng::Time::frameCount();
    EXPECT_TRUE(animator->GetBool("isMoving"));
    EXPECT_TRUE(player->trail1->emitting);
    // 1.99 s rounds to 119 frames, one short of the 120 that four steps need, so the figure must
    // still be busy.
    Seconds(1.99f);
    EXPECT_FALSE(player->CanMove);
    while (!player->CanMove && eng::Time::frameCount() - start < 300) engine->RunFrames(1);
    EXPECT_EQ(eng::Time::frameCount() - start, 120) << "4 steps of 0.5 s";
    // Four steps but only three cells: the last step, against the wall, has length zero and still
    // takes its 0.5 s.
    EXPECT_EQ(Position(), room.Center(3, 0));
    EXPECT_FALSE(animator->GetBool("isMoving"));
    // The direction outlasts the move, while isMoving is cleared.
    EXPECT_FLOAT_EQ(animator->GetFloat("xMovement"), 1.0f);
    EXPECT_TRUE(player->playerMoveSteps().empty());
}

TEST_F(StepExecutionTest, ObjectPassedOverIsHitOnArrivalAtItsCellBeforeMovingOn) {
    room.Floor({".C..#"}).Letter('C', Recorder(PlayerState::Alive)).Build();
    Spawn(0, 0);
    Swipe(Direction::Right);
    const int start = eng::Time::frameCount();
    // Three slides and the wall's step take 2 s, so the move has ended and its closing reset has
    // run.
    Seconds(2.5f);
    auto* coin = static_cast<HitRecorder*>(room.Find('C'));
    ASSERT_EQ(coin->hits.size(), 1u);
    EXPECT_EQ(coin->hits[0].frame - start, 30) << "after the first 0.5 s step";
    EXPECT_EQ(coin->hits[0].playerAt, room.Center(1, 0));
    EXPECT_FALSE(coin->IsTriggered()) << "reset at the end of the move";
    EXPECT_EQ(player->MoveFirstStep, 1);
}

TEST_F(StepExecutionTest, KeyDoorGetsOneHitPerCarriedKeyThenItsNormalHit) {
    room.Floor({"..D"}).Letter('D', Recorder(PlayerState::Stop, InteractableType::KeyLockedDoor)).Build();
    Spawn(0, 0);
    player->AddToInventory(CollectibleType::Key);
    // The coin lies between the keys to show that keys are picked by type: both are spent and the
    // coin stays.
    player->AddToInventory(CollectibleType::Coin);
    player->AddToInventory(CollectibleType::Key);
    EXPECT_TRUE(key->activeSelf());
    Swipe(Direction::Right);
    Seconds(1.5f);
    auto* door = static_cast<HitRecorder*>(room.Find('D'));
    // Two hits for the two keys and one normal hit, in that order.
    ASSERT_EQ(door->hits.size(), 3u);
    EXPECT_TRUE(door->hits[0].withKey);
    EXPECT_TRUE(door->hits[1].withKey);
    EXPECT_FALSE(door->hits[2].withKey);
    EXPECT_EQ(player->inventory, (std::vector<CollectibleType>{CollectibleType::Coin}));
    EXPECT_FALSE(key->activeSelf());
}

TEST_F(StepExecutionTest, LavaKillsHidesTheFigureAFrameLaterAndReloadsTheLevelTwoSecondsOn) {
    room.Floor({"..~"}).Build();
    Spawn(0, 0);
    std::vector<std::pair<int, bool>> loads;
    struct Listener {
        static void OnLoad(int level, bool first) { Seen().push_back({level, first}); }
        static std::vector<std::pair<int, bool>>& Seen() {
            static std::vector<std::pair<int, bool>> seen;
            return seen;
        }
    };
    Listener::Seen().clear();
    EventManager::instance().AddEventListener(EventDefineEnum::LoadGameByLevel, &Listener::OnLoad);
    eng::Ref<eng::GameObject> figure(player->gameObject());
    eng::LogCapture log;

    Swipe(Direction::Right);
    Seconds(1.0f); // two slides
    EXPECT_EQ(log.Count("DIIEEE"), 1);
    EXPECT_EQ(GameDataManager::instance().DeathCounts(), 1);
    EXPECT_EQ(player->amountOfDeaths(), 1);
    EXPECT_EQ(player->amountOfSwipes(), 0);
    EXPECT_TRUE(player->playerVisual->activeSelf());
    engine->RunFrames(1);
    EXPECT_FALSE(player->playerVisual->activeSelf());

    EXPECT_TRUE(player->CanMove) << "the move ended as usual";
    Swipe(Direction::Left);
    EXPECT_EQ(player->amountOfSwipes(), 0) << "a dead figure takes no swipe";

    Seconds(1.9f);
    EXPECT_TRUE(Listener::Seen().empty());
    Seconds(0.2f);
    ASSERT_EQ(Listener::Seen().size(), 1u);
    EXPECT_EQ(Listener::Seen()[0], std::make_pair(GameDataManager::instance().CurrentLevel(), false));
    EXPECT_FALSE(figure) << "the figure destroys itself";
    EXPECT_TRUE(ads->shows.empty()) << "one death is below the interstitial threshold";
    EventManager::instance().RemoveEventListener(EventDefineEnum::LoadGameByLevel, &Listener::OnLoad);
}

TEST_F(StepExecutionTest, FallingKeepsTheUpperLayerUntilTheStepEndsPlusOneMoveThenMovesDown) {
    room.Floor({"   ", "..#"}).Floor({".  ", "   "}).Build();
    Spawn(0, 1, 1);
    eng::LogCapture log;
    auto* sorting = player->GetComponent<eng::SortingGroup>();
    EXPECT_EQ(sorting->sortingLayerName, "Interactions1");
    Swipe(Direction::Down); // straight down off floor 1 onto floor 0 at (0, 0)
    EXPECT_EQ(log.Count("There is a floor change!"), 1);
    EXPECT_EQ(player->CurrentFloor(), 0);
    Seconds(1.4f); // the jump, and most of one more move
    EXPECT_EQ(sorting->sortingLayerName, "Interactions1");
    Seconds(0.1f);
    EXPECT_EQ(sorting->sortingLayerName, "Interactions0");
    EXPECT_EQ(player->reflectionSortingGroup->sortingLayerName, "Floor0");
    EXPECT_EQ(player->transform()->parent(), &room.Container(0));
}

TEST_F(StepExecutionTest, JumpStepLastsOneSecondAndTheVisualHops) {
    room.Floor({"   ", "..#"}).Floor({".  ", "   "}).Build();
    Spawn(0, 1, 1);
    Swipe(Direction::Down);
    EXPECT_FALSE(player->trail1->emitting);
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        engine->RunFrames(1);
        highest = std::max(highest, player->playerVisual->transform()->localPosition().y);
    }
    EXPECT_NEAR(highest, 0.4f, 0.02f);
    EXPECT_FLOAT_EQ(player->playerVisual->transform()->localPosition().y, 0.0f);
}

TEST_F(StepExecutionTest, LockToggledDuringAMoveRestartsItUnlessItEndedAgainstAStop) {
    room.Floor({"....#"}).Build();
    Spawn(0, 0);
    Swipe(Direction::Right);
    // Sent after the swipe, so the move is already running and the event can only leave a flag for
    // its end.
    EventManager::instance().TriggerEvent(EventDefineEnum::UpdatePlayerMovementState);
    Seconds(2.1f);
    EXPECT_EQ(player->amountOfSwipes(), 1) << "ended in Stop: no restart";
    EXPECT_TRUE(player->canUpdatePlayerMovementState) << "the flag waits for a later move";
}

TEST_F(StepExecutionTest, LockToggledDuringAMoveThatEndsInLavaLeavesTheDeadFigureWhereItDied) {
    room.Floor({"..~..."}).Build();
    Spawn(0, 0);
    Swipe(Direction::Right);
    EventManager::instance().TriggerEvent(EventDefineEnum::UpdatePlayerMovementState);
    Seconds(1.05f); // two slides, then the death
    ASSERT_TRUE(player->IsDead());
    const glm::vec2 diedAt = Position();
    Seconds(0.8f);
    EXPECT_EQ(player->amountOfSwipes(), 0) << "no restarted move";
    EXPECT_EQ(Position(), diedAt);
}

TEST_F(StepExecutionTest, LockToggledDuringAMoveThatEndsStuckRestartsInTheSameDirection) {
    room.Floor({"..F..#"})
        .Letter('F',
                [](eng::GameObject& o) {
                    auto* fence = o.AddComponent<testsupport::StandInFence>();
                    fence->InteractableType = InteractableType::Fence;
                    fence->playerState = PlayerState::Stuck;
                    return fence;
                })
        .Build();
    Spawn(0, 0);
    auto plan = Swipe(Direction::Right);
    ASSERT_EQ(plan.back().PlayerState, PlayerState::Stuck);
    EventManager::instance().TriggerEvent(EventDefineEnum::UpdatePlayerMovementState);
    // The wait follows the length of the plan, with 3 frames to spare: two steps would give 1.05
    // s, or 63 frames.
    Seconds(static_cast<float>(plan.size()) * 0.5f + 0.05f);
    EXPECT_EQ(player->amountOfSwipes(), 2) << "the figure goes on by itself";
    // The restart uses up the flag, unlike a move that ends in Stop, which leaves it set.
    EXPECT_FALSE(player->canUpdatePlayerMovementState);
}

TEST_F(StepExecutionTest, TurningWithAKeyHidesItsIconForHalfASecond) {
    room.Floor({".#"}).Build();
    Spawn(0, 0);
    player->AddToInventory(CollectibleType::Key);
    player->SetPlayerAnimation({1, 0});
    EXPECT_FALSE(key->activeSelf());
    Seconds(0.25f);
    player->SetPlayerAnimation({0, 1}); // the icon is already hidden: nothing new is scheduled
    Seconds(0.25f);
    EXPECT_TRUE(key->activeSelf()) << "back 0.5 s after the first turn";
}

TEST_F(StepExecutionTest, DrawOrderIsTwelveAboveAnObjectOnTheSameCell) {
    room.Floor({"...", "...", "..."}).Build();
    Spawn(2, 1);
    const glm::vec2 p = Position();
    // A lower position draws in front: one unit down adds 100, one unit to the right adds 10. At
    // (2.5, 1.5) an object would get 25 - 150 = -125 and the figure -113.
    const int objectOrder = static_cast<int>(std::trunc(10.0f * p.x - 100.0f * p.y));
    EXPECT_EQ(player->GetComponent<eng::SortingGroup>()->sortingOrder, objectOrder + 12);
}

} // namespace
