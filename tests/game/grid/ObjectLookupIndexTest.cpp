#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/grid/ObjectManager.h"
#include "game/objects/InteractableObject.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

// While a plan holds the registry, lookups answer from an index by cell; these tests hold the
// indexed answers to the plain walk's.
class ObjectLookupIndexTest : public testsupport::EngineTest {
protected:
    ObjectLookupIndexTest() {
        registry = eng::GameObject::Create("Objects")->AddComponent<ObjectManager>();
        floor0 = eng::GameObject::Create("Floor0", registry->transform())->transform();
        floor1 = eng::GameObject::Create("Floor1", registry->transform())->transform();
    }

    InteractableObject* Object(eng::Transform* parent, const std::string& name, glm::vec2 at,
                               PlayerState state = PlayerState::Stop) {
        eng::GameObject* go = eng::GameObject::Create(name, parent);
        // A world position, so objects land on the asked cell even when the registry above them
        // has been moved.
        go->transform()->SetPosition({at, 0.0f});
        auto* object = go->AddComponent<InteractableObject>();
        object->playerState = state;
        return object;
    }

    // The extra cell is a child and follows the object: an offset of (1, 0) on an object at (6.5,
    // 0.5) gives (7.5, 0.5). Setting IsBigger, which makes such cells count, is left to the
    // caller.
    void AddExtra(InteractableObject* big, glm::vec2 offset) {
        eng::GameObject* extra = eng::GameObject::Create("Extra", big->transform());
        extra->transform()->SetLocalPosition({offset, 0.0f});
        big->Positions.emplace_back(extra->transform());
    }

    // GetFloors goes first because GetInteractables reads the floors it has found.
    void Collect() {
        registry->GetFloors();
        registry->GetInteractables();
    }

    std::vector<InteractableObject*> Planned(glm::vec2 pos, int floor) {
        ObjectManager::PlanScope plan(registry);
        return registry->GetObjects(pos, floor);
    }

public:
    // Reached by the table of changes below, through the fixture.
    ObjectManager* registry = nullptr;
    eng::Transform* floor0 = nullptr;
    eng::Transform* floor1 = nullptr;
    eng::Transform* spare = nullptr;
};

TEST_F(ObjectLookupIndexTest, IndexedLookups_AnswerAsTheWalkDoes) {
    // Containers under a moved registry, so positions go through a matrix.
    registry->transform()->SetLocalPosition({0.25f, -0.5f, 0.0f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Object(floor0, "Coin", {1.5f, 0.5f}, PlayerState::Alive);
    Object(floor0, "Fence", {1.5f, 0.5f}, PlayerState::Stuck);
    // On a bucket border, and a hair inside SamePosition's reach of it from both sides.
    Object(floor0, "Border", {3.0f, 2.0f});
    Object(floor0, "JustBelow", {2.999996f, 5.0f});
    Object(floor0, "Far", {3.0e9f, -2.5e9f});
    Object(floor0, "Lost", {nan, 1.0f});
    Object(floor0, "Gone", {inf, 0.5f});
    InteractableObject* big = Object(floor0, "Big", {6.5f, 0.5f});
    big->IsBigger = true;
    AddExtra(big, {1.0f, 0.0f});
    AddExtra(big, {1.0f, 0.0f}); // two extras on one cell: found twice
    AddExtra(big, {0.0f, 0.0f}); // on its own cell: found once, as itself
    InteractableObject* notBig = Object(floor0, "NotBig", {9.5f, 0.5f});
    AddExtra(notBig, {1.0f, 0.0f}); // extra cells count only for a bigger object
    Object(floor1, "Upstairs", {1.5f, 0.5f});
    Collect();

    const std::vector<glm::vec2> queries = {
        {1.5f, 0.5f},      {1.500004f, 0.5f}, {1.50002f, 0.5f}, {3.0f, 2.0f},      {2.999995f, 2.0f},
        {3.000005f, 2.0f}, {2.99999f, 2.0f},  {3.0f, 5.0f},     {2.999991f, 5.0f}, {3.0e9f, -2.5e9f},
        {6.5f, 0.5f},      {7.5f, 0.5f},      {10.5f, 0.5f},    {9.5f, 0.5f},      {nan, 1.0f},
        {inf, 0.5f},       {-inf, 0.5f},      {0.0f, 0.0f},     {100.5f, 100.5f},
    };
    for (const glm::vec2& q : queries)
        for (int floor : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "(" << q.x << ", " << q.y << ") floor " << floor);
            const std::vector<InteractableObject*> walked = registry->GetObjects(q, floor);
            InteractableObject* const chosen = registry->GetObject(q, floor);
            EXPECT_EQ(Planned(q, floor), walked);
            ObjectManager::PlanScope plan(registry);
            EXPECT_EQ(registry->GetObject(q, floor), chosen);
        }
    // The walk itself still answers as the rules say.
    EXPECT_EQ(registry->GetObject({1.5f, 0.5f}, 0)->gameObject()->Name(), "Fence");
    EXPECT_EQ(registry->GetObjects({7.5f, 0.5f}, 0), (std::vector<InteractableObject*>{big, big}));
    EXPECT_EQ(registry->GetObjects({6.5f, 0.5f}, 0), std::vector<InteractableObject*>{big});
    EXPECT_TRUE(registry->GetObjects({10.5f, 0.5f}, 0).empty());
}

TEST_F(ObjectLookupIndexTest, ChangesDuringAndBetweenPlans_AreSeenByTheNextLookup) {
    struct Change {
        const char* name;
        // Applied while the plan that built the index still holds the registry, or after it.
        bool betweenPlans;
        std::function<void(ObjectLookupIndexTest&, InteractableObject&)> apply;
        glm::vec2 at;
        int floor;
        bool found;
    };
    const std::vector<Change> changes = {
        {"moved",
         false,
         [](auto&, auto& o) {
             o.transform()->SetPosition({4.5f, 0.5f, 0.0f});
         },
         {4.5f, 0.5f},
         0,
         true},
        {"container moved",
         false,
         [](auto& t, auto&) {
             t.floor0->SetLocalPosition({1.0f, 0.0f, 0.0f});
         },
         {2.5f, 0.5f},
         0,
         true},
        {"floor changed", false, [](auto&, auto& o) { o.CurrentFloor = 1; }, {1.5f, 0.5f}, 1, true},
        {"deleted", false, [](auto& t, auto& o) { t.registry->DeleteObject(&o); }, {1.5f, 0.5f}, 0, false},
        {"restored without it", false, [](auto& t, auto&) { t.registry->RestoreObjects({}); }, {1.5f, 0.5f}, 0, false},
        {"destroyed",
         false,
         [](auto&, auto& o) { eng::Engine::Current().DestroyImmediate(o.gameObject()); },
         {1.5f, 0.5f},
         0,
         false},
        {"made bigger", false, [](auto&, auto& o) { o.IsBigger = true; }, {2.5f, 0.5f}, 0, true},
        // An extra cell taken over from another object: no transform changes, only the list.
        {"extra cell added",
         true,
         [](auto& t, auto& o) {
             o.IsBigger = true;
             o.Positions.emplace_back(t.spare);
         },
         {3.5f, 0.5f},
         0,
         true},
        {"extra cell dropped", true, [](auto&, auto& o) { o.Positions.clear(); }, {2.5f, 0.5f}, 0, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        ObjectLookupIndexTest& t = *this;
        registry->RestoreObjects({});
        floor0->SetLocalPosition({0.0f, 0.0f, 0.0f});
        InteractableObject* object = Object(floor0, std::string("Crate ") + change.name, {1.5f, 0.5f});
        AddExtra(object, {1.0f, 0.0f});
        spare = eng::GameObject::Create("Spare", floor1)->transform();
        spare->SetPosition({3.5f, 0.5f, 0.0f});
        registry->AddObject(object);

        std::optional<ObjectManager::PlanScope> plan;
        plan.emplace(registry);
        ASSERT_EQ(registry->GetObject({1.5f, 0.5f}, 0), object);
        if (change.betweenPlans) plan.reset();
        change.apply(t, *object);
        if (!plan) plan.emplace(registry);
        EXPECT_EQ(registry->GetObject(change.at, change.floor) != nullptr, change.found);
        plan.reset();
        EXPECT_EQ(registry->GetObject(change.at, change.floor) != nullptr, change.found) << "without a plan";
    }
}

} // namespace
