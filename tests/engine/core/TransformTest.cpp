#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

class TransformTest : public testsupport::EngineTest {};

// Rotations leave small rounding errors, so each axis is compared with a tolerance.
void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST_F(TransformTest, WorldPositionFollowsParentMoveRotationAndScale) {
    Transform* parent = GameObject::Create("P")->transform();
    Transform* child = GameObject::Create("C", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    parent->SetLocalPosition({10, 5, 0});
    ExpectNear(child->position(), {11, 5, 0});
    parent->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    ExpectNear(child->position(), {10, 6, 0});
    parent->SetLocalRotation(glm::quat(1, 0, 0, 0));
    parent->SetLocalScale({-1, 1, 1}); // a mirrored room
    ExpectNear(child->position(), {9, 5, 0});
    child->SetPosition({7, 5, 0});
    ExpectNear(child->localPosition(), {3, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalAsAsked) {
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    Transform* c = GameObject::Create("C")->transform();
    a->SetLocalPosition({5, 0, 0});
    c->SetLocalPosition({1, 2, 0});
    b->SetLocalPosition({1, 2, 0});

    // Keeping the world position means a new local one: 1 - 5 = -4 on x.
    c->SetParent(a, true);
    ExpectNear(c->position(), {1, 2, 0});
    ExpectNear(c->localPosition(), {-4, 2, 0});
    // Here the local position stays, so the world position moves by the parent's 5.
    b->SetParent(a, false);
    ExpectNear(b->localPosition(), {1, 2, 0});
    ExpectNear(b->position(), {6, 2, 0});
    EXPECT_EQ(engine->activeScene().rootCount(), 1);

    c->SetParent(nullptr, true);
    ExpectNear(c->position(), {1, 2, 0});
    // A detached transform becomes a root of the scene again, beside A.
    EXPECT_EQ(engine->activeScene().rootCount(), 2);
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    Transform* p = GameObject::Create("P")->transform();
    Transform* a = GameObject::Create("A", p)->transform();
    Transform* b = GameObject::Create("B", p)->transform();
    Transform* c = GameObject::Create("C", p)->transform();
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    // Moving C to the front pushes A and B back by one.
    c->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(p->GetChild(1), a);
    EXPECT_EQ(p->GetChild(2), b);
    EXPECT_EQ(p->GetChild(3), nullptr);
}

TEST_F(TransformTest, ReparentingUnderItsOwnChildIsRefused) {
    LogCapture log;
    Transform* p = GameObject::Create("P")->transform();
    Transform* c = GameObject::Create("C", p)->transform();
    // Would make a loop of the two, so the call changes nothing and logs one message.
    p->SetParent(c);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(c->parent(), p);
    EXPECT_EQ(log.Count("own descendant"), 1);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* c = GameObject::Create("C");
    c->transform()->SetParent(off->transform());
    // The object's own flag is untouched; only its state in the hierarchy follows the parent.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
}

} // namespace
