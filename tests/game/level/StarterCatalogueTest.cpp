// The catalogue the game ships: every entry's room loads cleanly, holds the coins its entry
// announces, and every hint path runs from the room's start to its exit along straight slides.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/level/LevelThemeDatabase.h"
#include "game/level/Room.h"
#include "game/level/RoomBuilder.h"
#include "game/objects/Coins.h"
#include "game/objects/Exit.h"
#include "tests/game/objects/GameAssets.h"
#include "tests/support/GameServicesFixture.h"

namespace {

class StarterCatalogueTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        testsupport::UseGameAssets();
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::HeadlessPlatform>());
    }
    void TearDown() override {
        engine.reset();
        GameServicesTest::TearDown();
    }

    // Each level list with the name the test reports it by.
    std::vector<std::pair<std::string, const game::LevelDatabase*>> Lists(const game::LevelThemeDatabase& catalogue) {
        std::vector<std::pair<std::string, const game::LevelDatabase*>> lists = {
            {"tourist", &catalogue.TouristLevelDatabase()}};
        for (size_t i = 0; i < catalogue.LevelDatabase().size(); ++i)
            lists.emplace_back("theme " + std::to_string(i), &catalogue.LevelDatabase()[i]);
        return lists;
    }

    std::unique_ptr<eng::Engine> engine;
};

// Tables and chests place their coins in the room as it is set up, so each coin is one component.
int CoinsIn(const eng::GameObject& room) {
    std::vector<game::Coins*> coins;
    room.GetComponentsInChildren(coins, true);
    return static_cast<int>(coins.size());
}

TEST_F(StarterCatalogueTest, EveryRoomLoadsCleanly_AndHoldsTheCoinsItsEntryAnnounces) {
    eng::LogCapture capture;
    const auto catalogue = game::LevelThemeDatabase::Load("LevelThemeDatabase");
    ASSERT_TRUE(catalogue);
    // A tourist list and at least two themes: the last one is only reached from a saved theme.
    ASSERT_FALSE(catalogue->TouristLevelDatabase().LevelData().empty());
    ASSERT_GE(catalogue->LevelDatabase().size(), 2u);
    int hints = 0;
    for (const auto& [name, list] : Lists(*catalogue)) {
        for (const game::LevelData& entry : list->LevelData()) {
            SCOPED_TRACE(name + " level " + std::to_string(entry.Level) + " (" + entry.LevelTemplate + ")");
            std::string error;
            game::Room* room = game::RoomBuilder::Build(entry.LevelTemplate, nullptr, error);
            ASSERT_TRUE(room) << error;
            room->GetInteractables();
            EXPECT_EQ(CoinsIn(*room->gameObject()), entry.CoinAmount);
            EXPECT_TRUE(room->GetComponentInChildren<game::Exit>(true));
            const auto start = game::RoomBuilder::FindStart(*room);
            ASSERT_TRUE(start);

            if (entry.HintData) {
                ++hints;
                const std::vector<glm::vec3>& path = entry.HintData->HintPosition();
                ASSERT_GE(path.size(), 2u);
                EXPECT_EQ(glm::vec2(path.front()), glm::vec2(start->point->position()))
                    << "starts where the figure does";
                // Two equal stops are a pause: a swipe that bumps a door, chest, block or the exit.
                for (size_t i = 1; i < path.size(); ++i)
                    EXPECT_TRUE(path[i].x == path[i - 1].x || path[i].y == path[i - 1].y)
                        << "segment " << i << " is a slide";
                // The last slide ends on the exit, or in front of an exit set in the wall; a last
                // pause bumps into one beside the figure.
                const glm::vec2 exit(room->GetComponentInChildren<game::Exit>(true)->transform()->position());
                const glm::vec2 last = glm::vec2(path.back()) - glm::vec2(path[path.size() - 2]);
                const glm::vec2 end(path.back());
                const glm::vec2 apart = glm::abs(exit - end);
                EXPECT_TRUE(end == exit ||
                            (last != glm::vec2(0.0f) ? end + glm::sign(last) == exit : apart.x + apart.y == 1.0f))
                    << "ends at (" << end.x << ", " << end.y << "), the exit is at (" << exit.x << ", " << exit.y
                    << ")";
            }
            eng::Engine::Current().DestroyImmediate(room->gameObject());
        }
    }
    EXPECT_GE(hints, 2);
    EXPECT_TRUE(testsupport::Problems(capture).empty()) << testsupport::Problems(capture).front();
}

} // namespace
