#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/OperationRegistry.h"
#include "game/objects/DelayInteraction.h"
#include "game/objects/InteractableEffect.h"
#include "game/objects/ShakeObject.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

// Has to be a real component, because events name their target by component and operation name and
// not by a callable.
class Tally : public eng::Component {
    ENG_COMPONENT(Tally)

public:
    void Bump() { ++count; }
    int count = 0;
};

class EffectsTest : public testsupport::EngineTest {
protected:
    // Registers the name in the constructor, before any test body adds an event that refers to
    // "Bump".
    EffectsTest() { eng::OperationRegistry::Register<Tally>("Bump", &Tally::Bump); }

    // Seconds of frames at the fixed step.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
};

TEST_F(EffectsTest, HitEffect_TurnsTheRootTowardsTheHit) {
    struct Case {
        const char* name;
        glm::vec2 base;
        bool follow;
        glm::vec2 hit;
        float degrees;
    };
    // Angles turn about the z axis with 0 facing up, so right is -90 and left is 90. In the last
    // case base and hit add up to (1, 1), which is 45 degrees to the right of up. With a fixed
    // base of (1, 0) the size of the angle comes from the base and its sign from the hit, so a hit
    // of (-1, 0) gives 90.
    const std::vector<Case> cases = {
        {"right", {0, 0}, true, {1, 0}, -90},
        {"left", {0, 0}, true, {-1, 0}, 90},
        {"down", {0, 0}, true, {0, -1}, -180},
        {"up", {0, 0}, true, {0, 1}, 0},
        {"zero vector", {0, 0}, false, {1, 0}, 0},
        // The side follows the hit even when the turn leaves the hit out.
        {"fixed base, hit from the left", {1, 0}, false, {-1, 0}, 90},
        {"fixed base, hit from the right", {1, 0}, false, {1, 0}, -90},
        {"base plus hit", {0, 1}, true, {1, 0}, -45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GameObject* go = eng::GameObject::Create("Chest");
        eng::GameObject* root = eng::GameObject::Create("Root", go->transform());
        auto* effect = go->AddComponent<InteractableEffect>();
        effect->_effectRoot = root->transform();
        effect->_effectDirection = c.base;
        effect->_followHitDirection = c.follow;

        effect->HitEffect(c.hit);
        const glm::quat expected = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 0, 1));
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1. This also makes -180 and 180 equal.
        EXPECT_GT(std::abs(glm::dot(root->transform()->rotation(), expected)), 0.99999f);
    }
}

TEST_F(EffectsTest, HitEffect_ANewHitRestartsTheHideDelay) {
    eng::GameObject* go = eng::GameObject::Create("Chest");
    auto* effect = go->AddComponent<InteractableEffect>();
    auto* shown = go->AddComponent<Tally>();
    eng::GameObject* hider = eng::GameObject::Create("Hider");
    auto* hidden = hider->AddComponent<Tally>();
    effect->_onShowEffectEvent.Add(shown, "Bump");
    effect->_onHideEffectEvent.Add(hidden, "Bump");
    effect->_delayHideDuration = 1.0f;

    effect->HitEffect({1, 0}); // no root: only the events
    Seconds(0.6f);
    effect->HitEffect({1, 0});
    Seconds(0.6f); // the first hide would have been due by now
    EXPECT_EQ(shown->count, 2);
    EXPECT_EQ(hidden->count, 0);
    Seconds(0.5f);
    EXPECT_EQ(hidden->count, 1);
}

TEST_F(EffectsTest, HitEffect_DestroyedEffectNeverHides) {
    eng::GameObject* go = eng::GameObject::Create("Chest");
    auto* effect = go->AddComponent<InteractableEffect>();
    // The counter sits on its own object so that it outlives the chest and could still record a
    // late hide.
    auto* hidden = eng::GameObject::Create("Hider")->AddComponent<Tally>();
    effect->_onHideEffectEvent.Add(hidden, "Bump");
    effect->_delayHideDuration = 0.2f;
    effect->HitEffect({0, 1});
    engine->DestroyImmediate(go);
    Seconds(0.5f);
    EXPECT_EQ(hidden->count, 0);
}

TEST_F(EffectsTest, Shake_IgnoresRequestsWhileShakingAndComesToRestAtTheOrigin) {
    eng::GameObject* chest = eng::GameObject::Create("Chest");
    auto* shake = chest->AddComponent<ShakeObject>();
    eng::GameObject* look = eng::GameObject::Create("Visual", chest->transform());
    // Starts away from zero to show where a shake ends: at the local origin, not at the place
    // where the object stood before.
    look->transform()->SetLocalPosition({0.2f, 0.1f, 0.0f});

    shake->Shake({1, 0}, look);
    Frames(3);
    EXPECT_NE(look->transform()->localPosition(), glm::vec3(0.2f, 0.1f, 0.0f));
    shake->Shake({0, 1}, look);
    // One tween after two requests means the second neither added a punch nor stacked on the
    // first.
    EXPECT_EQ(engine->tweens().Count(), 1);
    EXPECT_TRUE(shake->isShaking);

    Seconds(0.6f);
    EXPECT_FALSE(shake->isShaking);
    EXPECT_EQ(look->transform()->localPosition(), glm::vec3(0.0f));
    // Once the first shake is over, a new request is accepted again.
    shake->Shake({0, 1}, look);
    EXPECT_TRUE(shake->isShaking);
}

TEST_F(EffectsTest, Shake_DestroyedShakerStopsItsPunch) {
    eng::GameObject* chest = eng::GameObject::Create("Chest");
    auto* shake = chest->AddComponent<ShakeObject>();
    // Not a child of the chest, so it survives the chest's destruction. The tween therefore has to
    // be stopped by the shaker and cannot vanish along with its target.
    eng::GameObject* look = eng::GameObject::Create("Visual");
    shake->Shake({1, 0}, look);
    engine->DestroyImmediate(chest);
    Frames(2);
    EXPECT_EQ(engine->tweens().Count(), 0);
}

TEST_F(EffectsTest, DelayInteraction_EveryCallFiresOnceAfterItsDelay) {
    eng::GameObject* go = eng::GameObject::Create("Delay");
    auto* delay = go->AddComponent<DelayInteraction>();
    auto* fired = go->AddComponent<Tally>();
    delay->OnDelayedInteract.Add(fired, "Bump");

    // Calls come at 0 s and 0.5 s with the component's default delay. One event by 1.1 s and two
    // by 1.6 s show that the second call neither replaces nor restarts the first.
    delay->Interact();
    Seconds(0.5f);
    delay->Interact();
    EXPECT_EQ(fired->count, 0);
    Seconds(0.6f);
    EXPECT_EQ(fired->count, 1);
    Seconds(0.5f);
    EXPECT_EQ(fired->count, 2);
}

} // namespace
