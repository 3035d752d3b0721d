/*
 * Puts an inventory and a root on one object, walks the key through refusal, pick-up and use, then
 * checks that the root's static access ends with the object.
 */
#include <gtest/gtest.h>

#include "game/objects/PlayerInventory.h"
#include "game/objects/PlayerRoot.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

class PlayerRootTest : public testsupport::EngineTest {};

TEST_F(PlayerRootTest, HoldsOneKeyAtATimeAndIsReachableWhileItLives) {
    eng::GameObject* figure = eng::GameObject::Create("Player");
    auto* inventory = figure->AddComponent<PlayerInventory>();
    auto* root = figure->AddComponent<PlayerRoot>();
    root->inventory = inventory;
    ASSERT_EQ(PlayerRoot::Instance(), root);
    EXPECT_EQ(PlayerRoot::Instance()->Inventory(), inventory);

    EXPECT_FALSE(inventory->TryToUseKey()) << "no key yet";
    EXPECT_TRUE(inventory->TryToPickKey());
    EXPECT_FALSE(inventory->TryToPickKey()) << "one key at a time";
    EXPECT_TRUE(inventory->TryToUseKey());
    EXPECT_FALSE(inventory->hasKeyNow);

    eng::Destroy(figure);
    // Destroy takes effect during the frame, so Instance is read after one has run.
    Frames(1);
    EXPECT_EQ(PlayerRoot::Instance(), nullptr);
}

} // namespace
