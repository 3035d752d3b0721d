#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/level/Room.h"
#include "game/objects/Exit.h"
#include "game/objects/InteractableEffect.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/ObjectTestSupport.h"

using namespace game;
using testsupport::EventTally;

namespace {

// Lives outside the fixture because the listener is a plain function with no fixture to write to.
// SetUp empties it, as it lasts from one test to the next.
std::vector<std::pair<int, bool>>& Loads() {
    static std::vector<std::pair<int, bool>> loads;
    return loads;
}
void OnLoad(int level, bool isFirst) { Loads().emplace_back(level, isFirst); }

class ExitTest : public testsupport::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Loads().clear();
        EventManager::instance().AddEventListener(EventDefineEnum::LoadGameByLevel, &OnLoad);
        room.Letter('E', [this](eng::GameObject& o) {
            auto* exit = o.AddComponent<Exit>();
            eng::GameObject* fx = eng::GameObject::Create("Fx", o.transform());
            effectShown = &EventTally::On(fx->AddComponent<InteractableEffect>()->_onShowEffectEvent, "Shown");
            return exit;
        });
    }
    void TearDown() override {
        // The event manager is shared by all tests, so the listener is removed with the same
        // function pointer that was added.
        EventManager::instance().RemoveEventListener(EventDefineEnum::LoadGameByLevel, &OnLoad);
        PlayerTest::TearDown();
    }

    EventTally* effectShown = nullptr;
};

TEST_F(ExitTest, HitInARoom_EndsTheLevelWithoutATurnOrAnEffect) {
    room.Floor({".E"}).Build();
    Room* level = room.root().AddComponent<Room>();
    Spawn(0, 0); // the exit finds its room before its first frame
    auto& exit = *static_cast<Exit*>(room.Find('E'));
    EXPECT_EQ(exit.room.Get(), level);
    const int number = level->level();
    testsupport::TurnCounter turns;

    Swipe(Direction::Right);
    Seconds(0.6f);
    EXPECT_FALSE(player->gameObject()->activeSelf()) << "the figure went through the exit";
    EXPECT_EQ(turns.count(), 0);
    EXPECT_EQ(effectShown->count, 0);
    EXPECT_GT(level->transform()->position().y, 0.0f) << "the room slides out";
    EXPECT_TRUE(Loads().empty());

    Seconds(2.0f); // the slide-out; then the room asks for the next level and goes
    EXPECT_EQ(Loads(), (std::vector<std::pair<int, bool>>{{number + 1, true}}));
}

TEST_F(ExitTest, OutsideARoom_LogsAndStillTakesTheFigure) {
    room.Floor({".E"}).Build();
    eng::LogCapture log;
    Spawn(0, 0);
    EXPECT_EQ(log.Count("Exit is in the wrong transform"), 1);

    Swipe(Direction::Right);
    Seconds(0.6f);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    // Together with the 0.6 s before it, this is longer than the other test needs for its load
    // request, so an empty list means that none was sent.
    Seconds(2.5f);
    EXPECT_TRUE(Loads().empty());
}

} // namespace
