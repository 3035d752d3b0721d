#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/Solver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "game/GameRegistration.h"
#include "game/grid/GridManager.h"
#include "game/level/Room.h"
#include "tests/support/GameServicesFixture.h"

namespace {

using game::Direction;
using game::RoomState;
using Outcome = app::Solver::Outcome;

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> maps;
    const std::filesystem::path root = std::filesystem::path(TD_ASSET_DIR) / "levels";
    for (const auto& file : std::filesystem::recursive_directory_iterator(root))
        if (file.path().extension() == ".tmj" && file.path().parent_path().filename() != "test")
            maps.push_back(std::filesystem::relative(file.path(), TD_ASSET_DIR).string());
    std::sort(maps.begin(), maps.end());
    return maps;
}

class SwipeDirectionTest : public testsupport::GameServicesTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        game::RegisterGameComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }
};

glm::vec2 FigureAt(app::Solver& solver) {
    const eng::GameObject* figure = solver.room()->player();
    return figure ? glm::vec2(figure->transform()->position()) : glm::vec2(0.0f);
}

// From every rest state near the start, a swipe that ends at rest never leaves the figure
// behind where it started, seen along the swipe.
TEST_P(SwipeDirectionTest, NoSwipeOfAShippedLevel_MovesTheFigureAgainstIt) {
    app::Solver solver;
    std::string error;
    ASSERT_TRUE(solver.Load(std::string(TD_ASSET_DIR) + "/" + GetParam(), error)) << error;
    std::vector<RoomState> states{solver.start()};
    std::vector<glm::vec2> at{FigureAt(solver)};
    for (size_t next = 0; next < states.size() && states.size() < 150; ++next) {
        for (Direction d : {Direction::Up, Direction::Right, Direction::Down, Direction::Left}) {
            RoomState reached;
            if (solver.Expand(states[next], d, reached) != Outcome::Rest) continue;
            const glm::vec2 moved = FigureAt(solver) - at[next];
            const glm::vec2 along = solver.room()->gridManager->GetDirectionVector(d);
            EXPECT_GE(glm::dot(moved, along), -1e-3f)
                << "from (" << at[next].x << ", " << at[next].y << ") swiping " << static_cast<int>(d) << " to ("
                << at[next].x + moved.x << ", " << at[next].y + moved.y << ")";
            if (std::find(states.begin(), states.end(), reached) == states.end()) {
                states.push_back(reached);
                at.push_back(FigureAt(solver));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SwipeDirectionTest, testing::ValuesIn(ShippedLevels()), [](const auto& testCase) {
    std::string name = testCase.param.substr(0, testCase.param.size() - 4);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

} // namespace
