#include "game/level/RoomState.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Solver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "game/GameRegistration.h"
#include "game/grid/ObjectManager.h"
#include "game/level/Room.h"
#include "game/objects/InteractableObject.h"
#include "tests/support/GameServicesFixture.h"

namespace {

using game::Direction;
using game::RoomState;
using Outcome = app::Solver::Outcome;

class RoomStateTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        game::RegisterGameComponents();
        eng::Resources::SetRoot(TD_ASSET_DIR);
    }
};

// Where two states part, for the failure message.
std::string Difference(const RoomState& a, const RoomState& b) {
    const auto& x = a.words();
    const auto& y = b.words();
    size_t i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
    std::string text = "sizes " + std::to_string(x.size()) + "/" + std::to_string(y.size()) +
                       ", first difference at word " + std::to_string(i) + ":";
    for (size_t k = i; k < i + 6 && k < x.size(); ++k) text += " " + std::to_string(x[k]);
    text += " vs";
    for (size_t k = i; k < i + 6 && k < y.size(); ++k) text += " " + std::to_string(y[k]);
    return text;
}

struct Edge {
    int from;
    Direction direction;
    Outcome outcome;
    int to; // -1 unless the swipe ended at rest
};

// Every map with something of its own to keep: pushed and sunk blocks, taken coins and keys,
// chests and tables that throw, doors of every kind, buttons, switches and torches, fences,
// stairs and the floor below, lava deaths and the exit.
// What tools and tests see of the objects, apart from the state's own words: a restore must
// bring back the flags and the look too (an open door looks open).
std::vector<std::string> Sight(game::Room& room) {
    std::vector<std::string> seen;
    std::vector<game::InteractableObject*> objects;
    room.objectManager->gameObject()->GetComponentsInChildren<game::InteractableObject>(objects, true);
    for (game::InteractableObject* o : objects) {
        const glm::vec3 p = o->transform()->position();
        std::string line = o->gameObject()->Name() + " " + std::string(o->TypeName()) + " at " + std::to_string(p.x) +
                           "," + std::to_string(p.y) + " floor " + std::to_string(o->CurrentFloor) +
                           (o->gameObject()->activeInHierarchy() ? " shown" : " hidden");
        game::InteractableObject::StateFlags flags;
        o->GetStateFlags(flags);
        for (const auto& [name, on] : flags) line += " " + name + "=" + (on ? "1" : "0");
        std::vector<eng::Transform*> parts{o->transform()};
        while (!parts.empty()) {
            eng::Transform* t = parts.back();
            parts.pop_back();
            line += t->gameObject()->activeSelf() ? "+" : "-";
            for (int c = 0; c < t->childCount(); ++c) parts.push_back(t->GetChild(c));
        }
        seen.push_back(std::move(line));
    }
    std::sort(seen.begin(), seen.end());
    return seen;
}

// Every map there is, the test rooms and each level: a new kind of object shows up here first.
std::vector<std::string> AllMaps() {
    std::vector<std::string> maps;
    const std::filesystem::path root = std::filesystem::path(TD_ASSET_DIR) / "levels";
    for (const auto& file : std::filesystem::recursive_directory_iterator(root))
        if (file.path().extension() == ".tmj")
            maps.push_back(std::filesystem::relative(file.path(), TD_ASSET_DIR).string());
    std::sort(maps.begin(), maps.end());
    return maps;
}

void WalkFirstStates(const std::string& map) {
    app::Solver solver;
    std::string error;
    ASSERT_TRUE(solver.Load(std::string(TD_ASSET_DIR) + "/" + map, error)) << error;

    // A breadth-first walk of the first states, each swipe from a restored state.
    std::vector<RoomState> states{solver.start()};
    std::vector<std::vector<std::string>> sights{Sight(*solver.room())};
    std::vector<Edge> edges;
    for (size_t next = 0; next < states.size() && states.size() < 100; ++next) {
        for (Direction d : {Direction::Up, Direction::Right, Direction::Down, Direction::Left}) {
            RoomState reached;
            const Outcome outcome = solver.Expand(states[next], d, reached);
            ASSERT_NE(outcome, Outcome::Stuck);
            int to = -1;
            if (outcome == Outcome::Rest) {
                for (size_t i = 0; i < states.size() && to < 0; ++i)
                    if (states[i] == reached) to = static_cast<int>(i);
                if (to < 0) {
                    to = static_cast<int>(states.size());
                    states.push_back(reached);
                    sights.push_back(Sight(*solver.room()));
                }
            }
            edges.push_back({static_cast<int>(next), d, outcome, to});
        }
    }

    // The same swipes again, from the last state first: each restore starts from wherever
    // the previous swipe left the room.
    for (auto edge = edges.rbegin(); edge != edges.rend(); ++edge) {
        RoomState reached;
        const Outcome outcome = solver.Expand(states[edge->from], edge->direction, reached);
        ASSERT_EQ(outcome, edge->outcome) << "from state " << edge->from << " swiping " << int(edge->direction);
        if (outcome == Outcome::Rest) {
            ASSERT_TRUE(reached == states[edge->to])
                << "from state " << edge->from << " swiping " << int(edge->direction) << ": "
                << Difference(reached, states[edge->to]);
            EXPECT_EQ(reached.Hash(), states[edge->to].Hash());
        }
    }
    EXPECT_GT(states.size(), 1u) << "the map offers no move at all";

    // Restore and capture with no frame between is exact, and looks as it did.
    for (size_t i = states.size(); i-- > 0;) {
        solver.room()->RestoreState(states[i]);
        const RoomState again = solver.room()->CaptureState();
        ASSERT_TRUE(again == states[i]) << "state " << i << ": " << Difference(again, states[i]);
        EXPECT_EQ(Sight(*solver.room()), sights[i]) << "state " << i;
        EXPECT_TRUE(solver.room()->IsAtRest());
    }
}

class RoomStateOfMap : public RoomStateTest, public testing::WithParamInterface<std::string> {};

TEST_P(RoomStateOfMap, EveryRestoredStateCapturesEquallyAndSwipesOnAsTheFirstTime) { WalkFirstStates(GetParam()); }

// One case a map, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(Levels, RoomStateOfMap, testing::ValuesIn(AllMaps()), [](const auto& testCase) {
    std::string name = testCase.param.substr(0, testCase.param.size() - 4);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

} // namespace
