#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Animator.h"
#include "game/objects/WallTorch.h"
#include "tests/game/grid/PlayerFixture.h"
#include "tests/game/objects/ObjectTestSupport.h"

using namespace game;
using testsupport::EventTally;

namespace {

class WallTorchTest : public testsupport::PlayerTest {
protected:
    static eng::Animator* MakeAnimator(eng::GameObject& on) {
        auto* animator = on.AddComponent<eng::Animator>();
        // Starts true to agree with the first rows, which expect the torch to be on before
        // anything has toggled it.
        animator->parameters = {"isOn:bool=true"};
        animator->Rebuild();
        return animator;
    }
};

TEST_F(WallTorchTest, OnlyHitsFromItsDirectionToggle_EveryHitGetsTheBaseReaction) {
    room.Floor({".W"}).Letter('W', [](eng::GameObject& o) {
        auto* torch = o.AddComponent<WallTorch>();
        torch->animator = MakeAnimator(*eng::GameObject::Create("Visual", o.transform()));
        torch->reflectionAnimator = MakeAnimator(*eng::GameObject::Create("Reflection", o.transform()));
        return torch;
    });
    room.Build();
    auto& torch = *static_cast<WallTorch*>(room.Find('W'));
    Spawn(0, 0);
    auto& turnedOn = EventTally::On(torch.onTurnOn, "On");
    auto& turnedOff = EventTally::On(torch.onTurnOff, "Off");
    testsupport::TurnCounter turns;

    struct Hit {
        glm::vec2 dir;
        bool on; // afterwards
    };
    const std::vector<Hit> hits = {
        {{1, 0}, true},  {{0, -1}, true}, {{-1, 0}, true}, // other directions: no toggle
        {{0, 1}, false}, {{0, 1}, true},                   // the sensitive one
    };
    int offs = 0;
    int ons = 0;
    for (size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(i);
        const Hit& h = hits[i];
        const bool before = torch.isOn;
        player->MoveFirstStep = 0;
        torch.Interact(h.dir, player);
        if (torch.isOn != before) ++(torch.isOn ? ons : offs);
        EXPECT_EQ(torch.isOn, h.on);
        EXPECT_EQ(torch.animator->GetBool("isOn"), h.on);
        EXPECT_EQ(torch.reflectionAnimator->GetBool("isOn"), h.on);
        EXPECT_EQ(turnedOn.count, ons);
        EXPECT_EQ(turnedOff.count, offs);
        EXPECT_EQ(turns.count(), static_cast<int>(i) + 1);
        EXPECT_EQ(player->MoveFirstStep, 1);
    }
    EXPECT_EQ(offs, 1);
    EXPECT_EQ(ons, 1);
}

} // namespace
