#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/objects/InteractableObject.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

// Counts through the virtual hook; the base version still runs first, so the object really becomes
// initialized.
class CountingObject : public InteractableObject {
public:
    void Initialize() override {
        InteractableObject::Initialize();
        ++initializations;
    }
    int initializations = 0;
};

// Opens the object's own grid reference to the tests, so they can see which grid collection gave
// it.
class GridAwareObject : public InteractableObject {
public:
    GridManager* grid() const { return _gridManager.Get(); }
};

class ObjectManagerTest : public testsupport::EngineTest {
protected:
    ObjectManagerTest() { registry = eng::GameObject::Create("Objects")->AddComponent<ObjectManager>(); }

    // Direct children of the registry become floors in the order they are created here, so the
    // first one is floor 0.
    eng::Transform* Container(const std::string& name) {
        return eng::GameObject::Create(name, registry->transform())->transform();
    }

    template <class T = InteractableObject>
    T* Object(eng::Transform* parent, const std::string& name, glm::vec2 at, PlayerState state = PlayerState::Stop) {
        eng::GameObject* go = eng::GameObject::Create(name, parent);
        go->transform()->SetPosition({at, 0.0f});
        T* object = go->AddComponent<T>();
        object->playerState = state;
        return object;
    }

    void Collect() {
        registry->GetFloors();
        registry->GetInteractables();
    }

    // Names come in registration order. Each reference is dereferenced, so call this only while
    // the registered objects are alive.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& ref : registry->objects()) names.push_back(ref->gameObject()->Name());
        return names;
    }

    ObjectManager* registry = nullptr;
};

// Floors are walked forwards and the children of each backwards, which gives B and A from floor 0
// and then C from floor 1.
TEST_F(ObjectManagerTest, TwoContainers_AreFloorsAndTheirObjectsRegisterLastChildFirst) {
    eng::Transform* floor0 = Container("Floor0");
    eng::Transform* floor1 = Container("Floor1");
    Object(floor0, "A", {0.5f, 0.5f});
    Object(floor0, "B", {1.5f, 0.5f});
    InteractableObject* c = Object(floor1, "C", {0.5f, 0.5f});
    // A wrong number on purpose: collection must overwrite it with the index of the container.
    c->CurrentFloor = 7;
    Collect();

    EXPECT_EQ(registry->floors().size(), 2u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(c->CurrentFloor, 1);
    EXPECT_EQ(registry->GetObject({0.5f, 0.5f}, 1), c);
    EXPECT_EQ(registry->GetObject({0.5f, 0.5f}, 0)->gameObject()->Name(), "A");
}

// With three children the registry itself counts as the only floor, so the objects hang directly
// below it and get floor 0, whatever number they held before.
TEST_F(ObjectManagerTest, ThreeChildren_AreTheObjectsOfAOneFloorLevel) {
    std::vector<InteractableObject*> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(Object(registry->transform(), "O" + std::to_string(i), {i + 0.5f, 0.5f}));
    made[2]->CurrentFloor = 3;
    Collect();

    ASSERT_EQ(registry->floors().size(), 1u);
    EXPECT_EQ(registry->floors()[0].Get(), registry->transform());
    EXPECT_EQ(Names(), (std::vector<std::string>{"O2", "O1", "O0"}));
    for (InteractableObject* object : made) EXPECT_EQ(object->CurrentFloor, 0);
}

TEST_F(ObjectManagerTest, Collection_TakesOnlyDirectChildrenWithAnObjectOrTheContainerItself) {
    eng::Transform* floor0 = Container("Floor0");
    eng::Transform* floor1 = Container("Floor1");
    InteractableObject* outer = Object(floor0, "Outer", {0.5f, 0.5f});
    // Nested lies two levels below the container, and Decoration has no object component, so
    // neither is registered.
    Object(outer->transform(), "Nested", {0.5f, 0.5f});
    eng::GameObject::Create("Decoration", floor0);
    // A container that is an object itself stands for its floor; its children are not looked at.
    InteractableObject* self = floor1->gameObject()->AddComponent<InteractableObject>();
    Object(floor1, "UnderSelf", {2.5f, 0.5f});
    Collect();

    EXPECT_EQ(Names(), (std::vector<std::string>{"Outer", "Floor1"}));
    EXPECT_EQ(self->CurrentFloor, 1);
}

TEST_F(ObjectManagerTest, Collection_InitializesEachObjectOnce) {
    eng::Transform* floor0 = Container("Floor0");
    auto* object = Object<CountingObject>(floor0, "Counted", {0.5f, 0.5f});
    Collect();
    // The second scan meets the object again, and Initialize must not run a second time.
    registry->GetInteractables();
    EXPECT_TRUE(object->IsInitialize());
    EXPECT_EQ(object->initializations, 1);
}

TEST_F(ObjectManagerTest, Collection_GivesEachObjectTheGridOfItsOwnRoom) {
    // Two rooms share a parent, each with its grid beside its registry; in the second, a grid
    // inside the objects' container is nearer to them than the room's.
    eng::GameObject* level = eng::GameObject::Create("Level");
    std::vector<GridAwareObject*> objects;
    std::vector<GridManager*> expected;
    for (bool innerGrid : {false, true}) {
        eng::GameObject* room = eng::GameObject::Create("Room", level->transform());
        auto* roomGrid = eng::GameObject::Create("Grid", room->transform())->AddComponent<GridManager>();
        auto* rooms = eng::GameObject::Create("Objects", room->transform())->AddComponent<ObjectManager>();
        eng::Transform* floor = eng::GameObject::Create("Floor0", rooms->transform())->transform();
        GridManager* nearest = roomGrid;
        if (innerGrid) nearest = eng::GameObject::Create("Inner", floor)->AddComponent<GridManager>();
        for (int i = 0; i < 3; ++i) {
            objects.push_back(Object<GridAwareObject>(floor, "Crate" + std::to_string(i), {i + 0.5f, 0.5f}));
            expected.push_back(nearest);
        }
        rooms->GetFloors();
        rooms->GetInteractables();
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->grid(), expected[i]) << i;
        // The grid set during collection and the one a fresh search finds must be the same.
        EXPECT_EQ(objects[i]->grid(), GridManager::OfRoom(*objects[i])) << i;
    }
}

TEST_F(ObjectManagerTest, NoContainers_WarnsAndRegistersNothing) {
    eng::LogCapture log;
    // GetFloors is not called and the registry has no children, so the floor list is empty when
    // the scan starts.
    registry->GetInteractables();
    EXPECT_TRUE(log.Contains("We have no floors in the objec tmanager!"));
    EXPECT_TRUE(registry->objects().empty());
}

TEST_F(ObjectManagerTest, GetObject_PrefersStopOrStuckThenTheFirstRegistered) {
    eng::Transform* floor0 = Container("Floor0");
    struct Case {
        const char* name;
        PlayerState first;  // the earlier child: registered second
        PlayerState second; // the later child: registered first
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"coin and fence", PlayerState::Stuck, PlayerState::Alive, "early"},
        {"fence and coin", PlayerState::Alive, PlayerState::Stuck, "late"},
        {"two alive", PlayerState::Alive, PlayerState::Alive, "late"},
        {"stop and stuck", PlayerState::Stop, PlayerState::Stuck, "late"},
    };
    float x = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object(floor0, "early", {x, 0.5f}, c.first);
        Object(floor0, "late", {x, 0.5f}, c.second);
        Collect();
        EXPECT_EQ(registry->GetObjects({x, 0.5f}, 0).size(), 2u);
        EXPECT_EQ(registry->GetObject({x, 0.5f}, 0)->gameObject()->Name(), c.expected);
        x += 1.0f;
    }
    EXPECT_EQ(registry->GetObject({x, 0.5f}, 0), nullptr);
    EXPECT_TRUE(registry->GetObjects({x, 0.5f}, 0).empty());
}

TEST_F(ObjectManagerTest, GetObject_ComparesPositionsWithinATenThousandthOfACell) {
    eng::Transform* floor0 = Container("Floor0");
    InteractableObject* object = Object(floor0, "A", {2.5f, 0.5f});
    Collect();
    struct Case {
        glm::vec2 pos;
        bool found;
    };
    const std::vector<Case> cases = {
        {{2.5f, 0.5f}, true},    {{2.500009f, 0.5f}, true},      {{2.5f, 0.499991f}, true},
        {{2.501f, 0.5f}, false}, {{2.5f, 0.5f - 0.001f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << ", " << c.pos.y);
        EXPECT_EQ(registry->GetObject(c.pos, 0), c.found ? object : nullptr);
    }
    EXPECT_EQ(registry->GetObject({2.5f, 0.5f}, 1), nullptr);
}

TEST_F(ObjectManagerTest, BiggerObject_IsFoundAtItsExtraCellsOnItsOwnFloorOnly) {
    eng::Transform* floor0 = Container("Floor0");
    Container("Floor1");
    InteractableObject* big = Object(floor0, "Big", {1.5f, 0.5f});
    big->IsBigger = true;
    for (float dx : {1.0f, 2.0f}) {
        eng::GameObject* extra = eng::GameObject::Create("Extra", big->transform());
        extra->transform()->SetLocalPosition({dx, 0.0f, 0.0f});
        big->Positions.emplace_back(extra->transform());
    }
    big->Positions.emplace_back(); // an empty slot is skipped
    Collect();

    EXPECT_EQ(registry->GetObject({2.5f, 0.5f}, 0), big);
    EXPECT_EQ(registry->GetObject({3.5f, 0.5f}, 0), big);
    EXPECT_EQ(registry->GetObject({3.5f, 0.5f}, 1), nullptr);
    EXPECT_EQ(registry->GetObject({4.5f, 0.5f}, 0), nullptr);
    big->IsBigger = false;
    EXPECT_EQ(registry->GetObject({2.5f, 0.5f}, 0), nullptr);
}

TEST_F(ObjectManagerTest, GetObjects_LogsEachMatchAsTheRegistrySeesIt) {
    eng::Transform* floor0 = Container("Floor0");
    Object(floor0, "A", {0.5f, 0.5f});
    Collect();
    eng::LogCapture log;
    registry->GetObject({0.5f, 0.5f}, 0);
    EXPECT_TRUE(log.Contains("In the object manager i get floor 0and I check the objectsfloor 0"));
}

TEST_F(ObjectManagerTest, AddAndDeleteObject_ChangeOnlyTheList) {
    eng::Transform* floor0 = Container("Floor0");
    InteractableObject* object = Object(floor0, "A", {0.5f, 0.5f});
    registry->AddObject(object);
    // Adding twice makes two entries and each delete removes one of them, so the object is still
    // found after the first delete. Neither call destroys the object itself.
    registry->AddObject(object);
    registry->DeleteObject(object);
    EXPECT_EQ(registry->objects().size(), 1u);
    EXPECT_EQ(registry->GetObject({0.5f, 0.5f}, 0), object);
    registry->DeleteObject(object);
    EXPECT_EQ(registry->GetObject({0.5f, 0.5f}, 0), nullptr);
}

TEST_F(ObjectManagerTest, DestroyedObject_IsSkipped) {
    eng::Transform* floor0 = Container("Floor0");
    InteractableObject* gone = Object(floor0, "Gone", {0.5f, 0.5f});
    InteractableObject* stays = Object(floor0, "Stays", {0.5f, 0.5f}, PlayerState::Alive);
    Collect();
    // No new collection follows. Gone is in Stop and would be preferred to an Alive object, so
    // getting the other one back shows that the destroyed object no longer counts.
    engine->DestroyImmediate(gone->gameObject());
    EXPECT_EQ(registry->GetObject({0.5f, 0.5f}, 0), stays);
}

TEST_F(ObjectManagerTest, GetFloorTransformByIndex_IsNoneOutsideTheContainers) {
    eng::Transform* floor0 = Container("Floor0");
    eng::Transform* floor1 = Container("Floor1");
    Collect();
    EXPECT_EQ(registry->GetFloorTransformByIndex(0), floor0);
    EXPECT_EQ(registry->GetFloorTransformByIndex(1), floor1);
    EXPECT_EQ(registry->GetFloorTransformByIndex(2), nullptr);
    EXPECT_EQ(registry->GetFloorTransformByIndex(-1), nullptr);
}

TEST_F(ObjectManagerTest, Refresh_RunsEveryPendingCollectionOnRealTime) {
    eng::Transform* floor0 = Container("Floor0");
    eng::Transform* floor1 = Container("Floor1");
    InteractableObject* object = Object(floor0, "Mover", {0.5f, 0.5f});
    Collect();

    registry->Refresh(0.5f);
    registry->Refresh(0.1f);
    object->transform()->SetParent(floor1);
    Frames(12); // 0.2 s: the later call has run
    EXPECT_EQ(object->CurrentFloor, 1);

    object->transform()->SetParent(floor0);
    Frames(24); // 0.6 s: the earlier call was not cancelled
    EXPECT_EQ(object->CurrentFloor, 0);
}

TEST_F(ObjectManagerTest, DestroyedRegistry_TakesItsPendingRefreshesWithIt) {
    eng::Transform* floor0 = Container("Floor0");
    Object(floor0, "A", {0.5f, 0.5f});
    Collect();
    registry->Refresh(0.0f);
    registry->Refresh(0.0f);
    engine->DestroyImmediate(registry->gameObject());
    Frames(3);
    // The count is the engine's, not the registry's, so zero means that neither request is left
    // behind.
    EXPECT_EQ(engine->tweens().Count(), 0);
}

TEST_F(ObjectManagerTest, FlipObject_MirrorsLocalPositionsAndEmptiesTheRegistry) {
    eng::Transform* floor0 = Container("Floor0");
    InteractableObject* object = Object(floor0, "A", {2.0f, 1.0f});
    object->transform()->SetLocalPosition({2.0f, 1.0f, 0.25f});

    // The first flip changes only y, from 1.0 to 3.5; the second starts from that result and
    // changes only x, from 2.0 to -2.0. The depth of 0.25 survives both.
    registry->FlipObject(false);
    EXPECT_EQ(object->transform()->localPosition(), glm::vec3(2.0f, 3.5f, 0.25f));
    EXPECT_TRUE(registry->objects().empty());
    EXPECT_TRUE(registry->floors().empty());

    registry->FlipObject(true);
    EXPECT_EQ(object->transform()->localPosition(), glm::vec3(-2.0f, 3.5f, 0.25f));
    // The object stands at this very place, but the flip emptied the registry, so there is nothing
    // to find.
    EXPECT_EQ(registry->GetObject({-2.0f, 3.5f}, 0), nullptr);
}

TEST_F(ObjectManagerTest, SortInteractableLayer_GivesEveryObjectADrawOrder) {
    Container("Floor0");
    eng::Transform* floor1 = Container("Floor1");
    InteractableObject* bare = Object(floor1, "Bare", {2.5f, 3.5f});
    InteractableObject* grouped = Object(floor1, "Grouped", {-0.05f, 0.0f});
    auto* existing = grouped->gameObject()->AddComponent<eng::SortingGroup>();

    registry->SortInteractableLayer();
    auto* added = bare->gameObject()->GetComponent<eng::SortingGroup>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->sortingLayerName, "Interactions1");
    EXPECT_EQ(added->sortingOrder, -325);
    EXPECT_EQ(grouped->gameObject()->GetComponent<eng::SortingGroup>(), existing);
    EXPECT_EQ(existing->sortingOrder, 0); // -0.5 truncates towards zero
    EXPECT_TRUE(registry->objects().empty());
}

} // namespace
