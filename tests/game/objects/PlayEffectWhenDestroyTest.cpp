#include "game/objects/PlayEffectWhenDestroy.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentFactory.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::DeathReason;
using game::PlayEffectWhenDestroy;

using PlayEffectWhenDestroyTest = testsupport::EngineTest;

TEST_F(PlayEffectWhenDestroyTest, Death_FiresOnlyForItsConfiguredReason) {
    eng::RegisterEngineComponents();
    const struct {
        DeathReason configured;
        DeathReason reason;
        bool fires;
    } cases[] = {
        {DeathReason::Lava, DeathReason::Lava, true},
        {DeathReason::Lava, DeathReason::Normal, false},
        {DeathReason::Normal, DeathReason::Normal, true},
        {DeathReason::Normal, DeathReason::Lava, false},
    };
    for (const auto& c : cases) {
        eng::GameObject* burnFx = eng::GameObject::Create("BurnFx");
        burnFx->SetActive(false);
        auto* effect = eng::GameObject::Create("Coin")->AddComponent<PlayEffectWhenDestroy>();
        effect->_deathReason = c.configured;
        effect->_onDeath.Add(eng::Ref<eng::Object>(burnFx), "SetActive", true);
        effect->Death(c.reason);
        EXPECT_EQ(burnFx->activeSelf(), c.fires)
            << static_cast<int>(c.configured) << " / " << static_cast<int>(c.reason);
    }
}

} // namespace
