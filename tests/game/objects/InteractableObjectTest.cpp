#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/OperationRegistry.h"
#include "engine/render/SortingGroup.h"
#include "game/core/EventManager.h"
#include "game/grid/PlayerMovement.h"
#include "game/objects/InteractableEffect.h"
#include "game/objects/InteractableObject.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

// Counts the calls a configurable event makes to it.
class CallCounter : public eng::Component {
    ENG_COMPONENT(CallCounter)

public:
    void Bump() { ++count; }
    int count = 0;
};

// The turn listener is a plain function with nowhere of its own to keep a count, so the count is
// global and is set back to 0 for a new test.
int g_turns = 0;
void OnTurn() { ++g_turns; }

// Opens the protected draw-order entry for the table below.
class OrderedObject : public InteractableObject {
public:
    using InteractableObject::InitializeOrder;
};

class InteractableObjectTest : public testsupport::EngineTest {
protected:
    // googletest builds a fresh fixture per test, so this setup runs anew for the next one. Bump
    // is registered under its name because the events below refer to it by that text.
    InteractableObjectTest() {
        eng::OperationRegistry::Register<CallCounter>("Bump", &CallCounter::Bump);
        g_turns = 0;
        TSingleton<EventManager>::instance().AddEventListener(EventDefineEnum::GameUpdateTurn, &OnTurn);
    }
    ~InteractableObjectTest() override {
        // EventManager is a singleton and outlives the fixture. A listener left behind would still
        // be there when the next test adds its own, and one turn could then count as two.
        TSingleton<EventManager>::instance().RemoveEventListener(EventDefineEnum::GameUpdateTurn, &OnTurn);
    }

    // Builds the object without calling Initialize, so a test can set fields, groups and children
    // first and then initialize it or not. The default Stop state makes it an obstacle.
    template <class T = InteractableObject>
    T* Make(const std::string& name, glm::vec2 at, PlayerState state = PlayerState::Stop) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetPosition({at, 0.0f});
        T* object = go->AddComponent<T>();
        object->playerState = state;
        return object;
    }

    // An effect child whose show event bumps a counter.
    CallCounter* AddEffect(InteractableObject& object) {
        eng::GameObject* fx = eng::GameObject::Create("Fx", object.transform());
        auto* effect = fx->AddComponent<InteractableEffect>();
        auto* shown = fx->AddComponent<CallCounter>();
        effect->_onShowEffectEvent.Add(shown, "Bump");
        return shown;
    }
};

// Alive is the one state here that lets the figure onto the object's own cell. The other four give
// the cell one step back, object position minus direction: for Stuck with direction (0, -1) that
// is (2.5, 3.5) - (0, -1) = (2.5, 4.5).
TEST_F(InteractableObjectTest, GetPlayerMove_StopsBeforeTheObjectUnlessItIsWalkable) {
    struct Case {
        PlayerState state;
        glm::vec2 dir;
        glm::vec2 target;
    };
    const std::vector<Case> cases = {
        {PlayerState::Alive, {1, 0}, {2.5f, 3.5f}},     {PlayerState::Stop, {1, 0}, {1.5f, 3.5f}},
        {PlayerState::Stuck, {0, -1}, {2.5f, 4.5f}},    {PlayerState::InLava, {-1, 0}, {3.5f, 3.5f}},
        {PlayerState::InPitFall, {0, 1}, {2.5f, 2.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.state));
        InteractableObject* object = Make("Thing", {2.5f, 3.5f}, c.state);
        // The step has to carry these two values on from the object, which the checks on MoveType
        // and FloorIndex confirm.
        object->moveType = MoveType::Jump;
        object->CurrentFloor = 2;
        // A capture made anew in each pass keeps the message of an earlier case from satisfying
        // the check below.
        eng::LogCapture log;

        const PlayerMoveStep step = object->GetPlayerMove(c.dir);
        EXPECT_EQ(step.TargetPosition, c.target);
        EXPECT_EQ(step.Direction, c.dir);
        EXPECT_EQ(step.ObjectToHit.Get(), object);
        EXPECT_EQ(step.PlayerState, c.state);
        EXPECT_EQ(step.MoveType, MoveType::Jump);
        EXPECT_EQ(step.FloorIndex, 2);
        EXPECT_TRUE(step.HasChecked);
        EXPECT_TRUE(object->IsTriggered());
        EXPECT_TRUE(log.Contains("We are getting a playermove from Thing"));
    }
}

TEST_F(InteractableObjectTest, HitReaction_RaisesTheTurnRunsTheEventClearsTheFlagAndShowsTheEffect) {
    for (int form = 2; form <= 3; ++form) {
        SCOPED_TRACE(form);
        g_turns = 0;
        InteractableObject* object = Make("Thing", {0.5f, 0.5f});
        auto* wired = object->gameObject()->AddComponent<CallCounter>();
        object->onInteract.Add(wired, "Bump");
        CallCounter* shown = AddEffect(*object);
        object->Initialize();
        object->GetPlayerMove({1, 0});
        auto* player = eng::GameObject::Create("Player")->AddComponent<PlayerMovement>();
        player->MoveFirstStep = 0;

        if (form == 2)
            object->Interact({1, 0}, player);
        else
            object->Interact({1, 0}, player, CollectibleType::Key);
        EXPECT_EQ(player->MoveFirstStep, 1); // the next plan starts a cell ahead
        EXPECT_EQ(g_turns, 1);
        EXPECT_EQ(wired->count, 1);
        EXPECT_FALSE(object->IsTriggered());
        EXPECT_EQ(shown->count, 1);
    }
}

TEST_F(InteractableObjectTest, RestInteractable_ClearsTheTriggeredFlag) {
    InteractableObject* object = Make("Thing", {0.5f, 0.5f});
    object->GetPlayerMove({0, 1});
    object->RestInteractable();
    EXPECT_FALSE(object->IsTriggered());
    // Resetting is not a hit: the flag goes, but no turn is spent.
    EXPECT_EQ(g_turns, 0);
}

// The rows fit x * 10 - y * 100 + offset, cut to an integer. (2.5, 3.5) gives 25 - 350 = -325, and
// (1, 0) with offset 5.5 gives 15.5, cut to 15. At x = -0.05 the value is -0.5, which has to
// become 0, where rounding down would give -1.
TEST_F(InteractableObjectTest, DrawOrder_TruncatesTowardsZeroOnTheFloorsLayer) {
    struct Case {
        glm::vec2 at;
        float offset;
        int order;
    };
    const std::vector<Case> cases = {
        {{2, 3}, 0, -280}, {{0.05f, 0}, 0, 0}, {{-0.05f, 0}, 0, 0}, {{2.5f, 3.5f}, 0, -325}, {{1, 0}, 5.5f, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        auto* object = Make<OrderedObject>("Thing", c.at);
        object->CurrentFloor = 1;
        auto* group = object->gameObject()->AddComponent<eng::SortingGroup>();
        // Initialize is not called here, so the group it would find is assigned by hand.
        object->sortingGroup = group;
        object->InitializeOrder(c.offset);
        EXPECT_EQ(group->sortingOrder, c.order);
        EXPECT_EQ(group->sortingLayerName, "Interactions1");
    }
}

// sortingGroup is left unassigned: Initialize has to find the group on the object's own game
// object, then give it the order for (2, 3), 20 - 300 = -280, and the layer of floor 0.
TEST_F(InteractableObjectTest, Initialize_FindsItsOwnDrawOrderGroup) {
    InteractableObject* object = Make("Thing", {2, 3});
    auto* group = object->gameObject()->AddComponent<eng::SortingGroup>();
    object->Initialize();
    EXPECT_TRUE(object->IsInitialize());
    EXPECT_EQ(object->sortingGroup.Get(), group);
    EXPECT_EQ(group->sortingOrder, -280);
    EXPECT_EQ(group->sortingLayerName, "Interactions0");
}

TEST_F(InteractableObjectTest, Reflection_TakesTheFloorLayerOrIsHidden) {
    for (bool hasReflection : {true, false}) {
        SCOPED_TRACE(hasReflection);
        InteractableObject* object = Make("Thing", {0, 0});
        object->CurrentFloor = 1;
        eng::GameObject* mirror = eng::GameObject::Create("Reflection", object->transform());
        auto* reflection = mirror->AddComponent<eng::SortingGroup>();
        // A marker value: SetSortOrder(7) must leave the reflection's own order alone, so 42 is
        // expected in both passes.
        reflection->sortingOrder = 42;
        object->reflectionSort = reflection;
        object->hasReflection = hasReflection;

        object->SetSortOrder(7);
        EXPECT_EQ(mirror->activeSelf(), hasReflection);
        // A shown reflection moves to the layer of floor 1, while a hidden one keeps the layer it
        // was created with.
        EXPECT_EQ(reflection->sortingLayerName, hasReflection ? "Floor1" : "Default");
        EXPECT_EQ(reflection->sortingOrder, 42);
    }
}

TEST_F(InteractableObjectTest, RotationDependentObject_HidesItsReflectionOnlyWhenTurned) {
    for (float degrees : {0.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        InteractableObject* object = Make("Thing", {0, 0});
        object->isRotationDependent = true;
        // The rotation is set before Initialize, which decides whether the reflection shows. A
        // quarter turn about z is the turned case.
        object->transform()->SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
        eng::GameObject* mirror = eng::GameObject::Create("Reflection", object->transform());
        object->reflectionSort = mirror->AddComponent<eng::SortingGroup>();
        object->Initialize();
        EXPECT_EQ(mirror->activeSelf(), degrees == 0.0f);
    }
}

TEST_F(InteractableObjectTest, WallKind_TakesNoDrawOrderAndNoEffect) {
    InteractableObject* wall = Make("Wall0", {2, 3});
    // The kind is set before Initialize because it opts the object out of sorting. Neither
    // Initialize nor the explicit SetSortOrder(9) may touch the group, which keeps order 0 and
    // layer Default.
    wall->InteractableType = InteractableType::Wall;
    auto* group = wall->gameObject()->AddComponent<eng::SortingGroup>();
    CallCounter* shown = AddEffect(*wall);
    wall->Initialize();
    wall->SetSortOrder(9);
    EXPECT_EQ(group->sortingOrder, 0);
    EXPECT_EQ(group->sortingLayerName, "Default");

    // A wall accepts a null player. Its effect stays unshown, yet the hit still costs one turn.
    wall->Interact({1, 0}, nullptr);
    EXPECT_EQ(shown->count, 0);
    EXPECT_EQ(g_turns, 1);
}

TEST_F(InteractableObjectTest, TextForm_IsNameAndKind) {
    InteractableObject* object = Make("Crate", {0, 0});
    object->InteractableType = InteractableType::PushableBlock;
    std::ostringstream out;
    // The kind is written as its enumerator name, not as a number.
    out << *object;
    EXPECT_EQ(out.str(), "Crate (PushableBlock)");
}

} // namespace
