/*
 * Checks, with an engine of its own, that references to an object and its transform stay valid
 * after Destroy until the frame ends, then read as null.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"

using namespace eng;

TEST(Ref, TurnsFalseWhenObjectIsDestroyed) {
    Engine engine(std::make_unique<HeadlessPlatform>());
    GameObject* go = GameObject::Create("Box");
    Ref<GameObject> ref(go);
    Ref<Transform> t(go->transform());
    EXPECT_TRUE(ref);
    Destroy(go);
    EXPECT_TRUE(ref) << "destroy takes effect at the end of the frame";
    engine.Frame(Engine::kFixedStep);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(t);
    EXPECT_EQ(ref.Get(), nullptr);
}
